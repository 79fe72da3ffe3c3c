# Precompiled headers for every C++ target of the project, shared through small donor targets so
# that each precompiled header is built once per build: the standard library alone, with Qt Core
# or with Qt Quick and what it brings, with GoogleTest, and with both; and for the QML modules,
# what the QML compiler's C++ includes. A target takes the donor that matches what it links, so no
# target sees headers (and their macros, such as qApp) of a library it does not link. Clang refuses a header
# built with other values of the same macro, another code model or other thread support: donors
# and users are all position-independent and built with -pthread, and no donor links Qt6::Test
# (its macros carry each target's folder): the donor of Qt Test's headers takes its include folders
# only, and a macro the header was built without may differ between its users.
# VESK_PCH=OFF builds without them, which also checks that every file includes what it uses. It is
# the default under ccache: ccache cannot reuse a compilation that reads a precompiled header.
set(vesk_pch_default ON)
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(vesk_pch_default OFF)
endif()
option(VESK_PCH "Precompiled headers shared between the project's targets" ${vesk_pch_default})

set(VESK_PCH_STD_HEADERS
  <algorithm> <array> <atomic> <chrono> <cstdint> <filesystem> <fstream> <functional> <iostream>
  <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string> <string_view> <thread>
  <utility> <vector>)
set(VESK_PCH_QT_CORE_HEADERS
  <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QObject> <QtCore/QPointer>
  <QtCore/QString> <QtCore/QTimer> <QtCore/QUrl> <QtCore/QVariant>)
set(VESK_PCH_QT_QUICK_HEADERS
  ${VESK_PCH_QT_CORE_HEADERS} <QtGui/QGuiApplication> <QtQml/QQmlComponent> <QtQml/QQmlEngine>
  <QtQuick/QQuickItem> <QtQuick/QQuickWindow>)
set(VESK_PCH_QT_QUICK_LIBS Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick)
# What the QML compiler's generated C++ includes: most of its build time is these headers.
set(VESK_PCH_QML_CACHE_HEADERS
  <type_traits> <QtCore/qdatetime.h> <QtCore/qobject.h> <QtCore/qstring.h> <QtCore/qstringlist.h>
  <QtCore/qurl.h> <QtCore/qvariant.h> <QtQml/qjsengine.h> <QtQml/qjsprimitivevalue.h>
  <QtQml/qjsvalue.h> <QtQml/qqmlcomponent.h> <QtQml/qqmlcontext.h> <QtQml/qqmlengine.h>
  <QtQml/qqmlprivate.h>)
set(VESK_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)
# What nearly every window test includes besides: close to a second of compile time a file.
set(VESK_PCH_QT_TEST_HEADERS <QtTest/QTest> <QtTest/QSignalSpy>)
set(VESK_PCH_TEST_LIBS GTest::gtest GTest::gmock Threads::Threads)

# Sets <out> to TRUE when <target> links, directly or through other targets, a library whose
# name matches <pattern>.
function(_vesk_links_matching out target pattern)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    set(links "")
    get_target_property(type ${current} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "${pattern}")
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
      list(APPEND pending ${link})
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(_vesk_add_pch_donor name)
  cmake_parse_arguments(D "" "" "HEADERS;LIBS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Precompiled header donor.\n")
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE ${D_LIBS})
  target_compile_options(${name} PRIVATE -pthread)
  target_precompile_headers(${name} PRIVATE ${D_HEADERS})
endfunction()

# True when <target> compiles C++ files of the project's own (not only generated ones).
function(_vesk_compiles_own_cxx out target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "^\\$<")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} generated)
      if(NOT generated)
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Gives each C++ target of the project the donor's precompiled header that matches its links.
# Called once, after every folder was added. Fuzz targets (compiled with their own flags) and
# targets marked VESK_NO_PCH keep compiling without one.
function(vesk_precompile_headers)
  if(NOT VESK_PCH)
    return()
  endif()
  _vesk_add_pch_donor(vesk_pch_qml_cache HEADERS ${VESK_PCH_QML_CACHE_HEADERS} LIBS Qt6::Qml)
  _vesk_add_pch_donor(vesk_pch_std HEADERS ${VESK_PCH_STD_HEADERS})
  _vesk_add_pch_donor(vesk_pch_qt_core HEADERS ${VESK_PCH_STD_HEADERS} ${VESK_PCH_QT_CORE_HEADERS}
                      LIBS Qt6::Core)
  _vesk_add_pch_donor(vesk_pch_qt_quick HEADERS ${VESK_PCH_STD_HEADERS} ${VESK_PCH_QT_QUICK_HEADERS}
                      LIBS ${VESK_PCH_QT_QUICK_LIBS})
  _vesk_add_pch_donor(vesk_pch_test HEADERS ${VESK_PCH_STD_HEADERS} ${VESK_PCH_TEST_HEADERS}
                      LIBS ${VESK_PCH_TEST_LIBS})
  _vesk_add_pch_donor(vesk_pch_test_qt_core
                      HEADERS ${VESK_PCH_STD_HEADERS} ${VESK_PCH_QT_CORE_HEADERS} ${VESK_PCH_TEST_HEADERS}
                      LIBS Qt6::Core ${VESK_PCH_TEST_LIBS})
  _vesk_add_pch_donor(vesk_pch_test_qt_quick
                      HEADERS ${VESK_PCH_STD_HEADERS} ${VESK_PCH_QT_QUICK_HEADERS} ${VESK_PCH_TEST_HEADERS}
                      LIBS ${VESK_PCH_QT_QUICK_LIBS} ${VESK_PCH_TEST_LIBS})
  _vesk_add_pch_donor(vesk_pch_test_qt_quick_testlib
                      HEADERS ${VESK_PCH_STD_HEADERS} ${VESK_PCH_QT_QUICK_HEADERS} ${VESK_PCH_TEST_HEADERS}
                              ${VESK_PCH_QT_TEST_HEADERS}
                      LIBS ${VESK_PCH_QT_QUICK_LIBS} ${VESK_PCH_TEST_LIBS})
  target_include_directories(vesk_pch_test_qt_quick_testlib
                             PRIVATE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(vesk_pch_test_qt_quick_testlib PRIVATE QT_TESTLIB_LIB)
  vesk_targets_under(targets ${PROJECT_SOURCE_DIR})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(opted_out ${target} VESK_NO_PCH)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR target MATCHES "^vesk_pch_" OR opted_out)
      continue()
    endif()
    get_target_property(qml_module ${target} QT_QML_MODULE_URI)
    _vesk_compiles_own_cxx(own_cxx ${target})
    if(NOT own_cxx AND NOT qml_module)
      continue()
    endif()
    _vesk_links_matching(uses_qt ${target} "^Qt6::")
    _vesk_links_matching(uses_gtest ${target} "^GTest::")
    # Qt Quick brings Gui and Qml; a target without it gets the Qt Core headers only.
    set(qt_part core)
    if(uses_qt)
      _vesk_links_matching(uses_quick ${target} "^Qt6::Quick$")
      if(uses_quick)
        set(qt_part quick)
      endif()
    endif()
    set(donor vesk_pch_std)
    if(qml_module AND NOT own_cxx)
      set(donor vesk_pch_qml_cache)
    elseif(uses_qt AND uses_gtest)
      set(donor vesk_pch_test_qt_${qt_part})
      if(qt_part STREQUAL "quick")
        _vesk_links_matching(uses_qt_test ${target} "^Qt6::Test$")
        if(uses_qt_test)
          set(donor vesk_pch_test_qt_quick_testlib)
        endif()
      endif()
    elseif(uses_gtest)
      set(donor vesk_pch_test)
    elseif(uses_qt)
      set(donor vesk_pch_qt_${qt_part})
    endif()
    # Executables default to -fPIE, which a header built for a library cannot serve; -pthread,
    # which some libraries ask of their users, is part of the header too.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_compile_options(${target} PRIVATE -fPIC -pthread)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endforeach()
endfunction()
