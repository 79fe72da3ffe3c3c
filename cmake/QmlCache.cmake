# Sanitized builds compile the QML modules to byte code only: the generated C++ of the
# ahead-of-time compiler costs most of their build and is not what those builds check. The
# documents are still compiled, so a broken one still fails the build.
function(vesk_qml_bytecode_only_when_sanitized)
  if(VESK_SANITIZE STREQUAL "")
    return()
  endif()
  vesk_targets_under(targets ${PROJECT_SOURCE_DIR})
  foreach(target IN LISTS targets)
    get_target_property(uri ${target} QT_QML_MODULE_URI)
    if(uri)
      set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
    endif()
  endforeach()
endfunction()
