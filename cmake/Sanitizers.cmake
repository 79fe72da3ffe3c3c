# VESK_SANITIZE: "" (none), "address" (address + undefined) or "thread" (thread + undefined).
set(VESK_SANITIZE "" CACHE STRING "Sanitizer build: empty, address or thread")
set_property(CACHE VESK_SANITIZE PROPERTY STRINGS "" address thread)
option(VESK_FUZZ "Build libFuzzer targets (needs clang)" OFF)

# Both sanitizer builds check undefined behaviour too, and any of it ends the program. RapidJSON's
# internal stack offsets a null pointer on its first push: the pointer-overflow check stays out, so
# it must come after -fsanitize=undefined.
set(VESK_UNDEFINED_CHECK_FLAGS -fno-sanitize-recover=undefined -fno-sanitize=pointer-overflow)
# Shared by the address build and the fuzz targets.
set(VESK_ADDRESS_SANITIZER_FLAGS
  -fsanitize=address,undefined -fno-omit-frame-pointer ${VESK_UNDEFINED_CHECK_FLAGS})

# The environment of every test in a sanitized build: the leak suppressions of the address build
# (leaks inside fontconfig and Qt, never in our frames).
set(VESK_TEST_ENVIRONMENT "")

if(VESK_SANITIZE STREQUAL "address")
  add_compile_options(${VESK_ADDRESS_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
  set(VESK_TEST_ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
elseif(VESK_SANITIZE STREQUAL "thread")
  # The dynamic-type check probes memory through a pipe that the sanitizer runtimes share between
  # threads, which ThreadSanitizer reports as a race: it stays in the address build only.
  add_compile_options(
    -fsanitize=thread,undefined -fno-omit-frame-pointer ${VESK_UNDEFINED_CHECK_FLAGS}
    -fno-sanitize=vptr)
  add_link_options(-fsanitize=thread,undefined)
elseif(NOT VESK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VESK_SANITIZE must be empty, address or thread")
endif()

if(VESK_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VESK_FUZZ needs clang (CXX=clang++)")
endif()
