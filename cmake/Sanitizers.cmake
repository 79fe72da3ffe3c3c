# VESK_SANITIZE: "" (none), "address" (address + undefined) or "thread".
set(VESK_SANITIZE "" CACHE STRING "Sanitizer build: empty, address or thread")
set_property(CACHE VESK_SANITIZE PROPERTY STRINGS "" address thread)
option(VESK_FUZZ "Build libFuzzer targets (needs clang)" OFF)

if(VESK_SANITIZE STREQUAL "address")
  # RapidJSON's internal stack offsets a null pointer on its first push: leave that check out.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                      -fno-sanitize=pointer-overflow)
  add_link_options(-fsanitize=address,undefined)
elseif(VESK_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT VESK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VESK_SANITIZE must be empty, address or thread")
endif()

if(VESK_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VESK_FUZZ needs clang (CXX=clang++)")
endif()
