# Compiler options shared by every target.
#
# The floating-point model is part of the sound: no -ffast-math (it reorders our
# arithmetic, and GCC links a start-up routine into a fast-math shared library that
# turns on flush-to-zero in the host's thread), no fused multiply-add (GCC fuses
# a*b+c under -std=c++20 whenever the target has FMA), no -march=native.

add_library(velmora_options INTERFACE)
target_compile_options(velmora_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -ffp-contract=off -fno-fast-math
  $<$<BOOL:${VELMORA_WERROR}>:-Werror>)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # x87 excess precision would erase every single-precision rounding point.
  target_compile_options(velmora_options INTERFACE -msse2 -mfpmath=sse)
endif()

# DSP code marks every double-to-float rounding explicitly.
add_library(velmora_dsp_options INTERFACE)
target_compile_options(velmora_dsp_options INTERFACE -Wfloat-conversion)
target_link_libraries(velmora_dsp_options INTERFACE velmora_options)

set(VELMORA_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=${VELMORA_SANITIZE} -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VELMORA_SANITIZE})
endif()

# velmora_expose_folder(<target> <folder> <scope>)
#
# Each design folder is one library. Its headers are reached as "<folder>/Header.h"
# through an include directory that holds only a link to that folder, so a target sees
# the headers of exactly the libraries it links: an include against the design's
# arrows fails to compile.
# An optional fourth argument names the source folder when it is not <folder> itself.
function(velmora_expose_folder target folder scope)
  set(source "${PROJECT_SOURCE_DIR}/${folder}")
  if(ARGC GREATER 3)
    set(source "${ARGV3}")
  endif()
  set(root "${PROJECT_BINARY_DIR}/include-of/${folder}")
  file(MAKE_DIRECTORY "${root}")
  if(NOT EXISTS "${root}/${folder}")
    file(CREATE_LINK "${source}" "${root}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} "${root}")
endfunction()
