# Writes OUT, a C++ source holding the PNG files of the built-in image set in
# the order of MANIFEST. Every line must read "<index> <ID> <width> <height>
# <blend|opaque>" with indexes counting from 0, and images/<ID>.png must be a
# PNG of exactly that size; anything else stops the build.
cmake_minimum_required(VERSION 3.25)
get_filename_component(dir ${MANIFEST} DIRECTORY)
file(STRINGS ${MANIFEST} lines)

set(arrays "")
set(table "")
set(expected 0)
foreach(line ${lines})
  if(line MATCHES "^[ \t]*$" OR line MATCHES "^[ \t]*#")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)[ \t]+([A-Za-z0-9_]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+(blend|opaque)[ \t]*$")
    message(FATAL_ERROR "${MANIFEST}: bad line \"${line}\"")
  endif()
  set(index ${CMAKE_MATCH_1})
  set(id ${CMAKE_MATCH_2})
  set(width ${CMAKE_MATCH_3})
  set(height ${CMAKE_MATCH_4})
  set(mode ${CMAKE_MATCH_5})
  if(NOT index EQUAL expected)
    message(FATAL_ERROR "${MANIFEST}: index ${index} of ${id} out of order (expected ${expected})")
  endif()
  math(EXPR expected "${expected} + 1")

  set(png ${dir}/${id}.png)
  if(NOT EXISTS ${png})
    message(FATAL_ERROR "${png} is missing")
  endif()
  file(READ ${png} hex HEX)
  string(SUBSTRING "${hex}" 0 16 signature)
  string(SUBSTRING "${hex}" 24 8 chunk)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
    message(FATAL_ERROR "${png} is not a PNG file")
  endif()
  string(SUBSTRING "${hex}" 32 8 w)
  string(SUBSTRING "${hex}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL width OR NOT h EQUAL height)
    message(FATAL_ERROR "${png} is ${w} x ${h}, the manifest says ${width} x ${height}")
  endif()

  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const uint8_t k${id}[${size}] = {\n${bytes}};\n")
  if(mode STREQUAL "blend")
    set(blend true)
  else()
    set(blend false)
  endif()
  string(APPEND table "    {u\"${id}\", ${width}, ${height}, ${blend}, k${id}, sizeof k${id}},\n")
endforeach()
if(expected EQUAL 0)
  message(FATAL_ERROR "${MANIFEST} lists no images")
endif()

file(WRITE ${OUT}.tmp "// Generated from resources/images by EmbedImages.cmake; do not edit.
#include \"resources/uQxSkinResDM.h\"

namespace qx::detail {

namespace {

${arrays}
const TQxBuiltinImage kImages[] = {
${table}};

}  // namespace

std::span<const TQxBuiltinImage> QxBuiltinImages() { return kImages; }

}  // namespace qx::detail
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
