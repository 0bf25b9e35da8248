# Compiler settings shared by every target of the tree.
find_program(TARN_CCACHE ccache)
if(TARN_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${TARN_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TARN_CCACHE})
endif()

add_library(tarn_warnings INTERFACE)
target_compile_options(tarn_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align
  -Wformat=2 -Wimplicit-fallthrough -Wno-missing-field-initializers)
if(TARN_WERROR)
  target_compile_options(tarn_warnings INTERFACE -Werror)
endif()

if(TARN_SANITIZER STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TARN_SANITIZER STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TARN_SANITIZER STREQUAL "")
  message(FATAL_ERROR "TARN_SANITIZER must be empty, address or thread")
endif()
