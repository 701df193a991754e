# kelo_embed_package(<target> <package file> <symbol prefix>)
# Compiles the bytes of a package file into <target> as two C++ symbols at
# global scope:
#   extern const unsigned char <prefix>Bytes[]; // the bytes, plus a zero not counted
#   extern const std::size_t <prefix>Size;      // the number of package bytes
# The source is regenerated whenever the package file changes.
#
# The same file runs as a script (cmake -P) to generate that source.

function(kelo_embed_package target package prefix)
  if(NOT prefix MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "kelo_embed_package: '${prefix}' is not a C++ identifier")
  endif()
  get_filename_component(_input "${package}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(_output "${CMAKE_CURRENT_BINARY_DIR}/${target}_${prefix}.cpp")
  # This file is also the generator script, wherever the function is called.
  set(_script "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
  add_custom_command(
    OUTPUT "${_output}"
    COMMAND "${CMAKE_COMMAND}" "-DKELO_PACKAGE_INPUT=${_input}" "-DKELO_PACKAGE_OUTPUT=${_output}"
            "-DKELO_PACKAGE_PREFIX=${prefix}" -P "${_script}"
    DEPENDS "${_input}" "${_script}"
    COMMENT "Embedding package ${package}"
    VERBATIM)
  target_sources(${target} PRIVATE "${_output}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED KELO_PACKAGE_INPUT)
  file(READ "${KELO_PACKAGE_INPUT}" _hex HEX)
  string(LENGTH "${_hex}" _digits)
  math(EXPR _size "${_digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
  # keep the generated lines short enough for editors and diffs
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " _bytes "${_bytes}")
  file(WRITE "${KELO_PACKAGE_OUTPUT}.tmp"
"// Generated from ${KELO_PACKAGE_INPUT} by kelo_embed_package; do not edit.
#include <cstddef>

extern const unsigned char ${KELO_PACKAGE_PREFIX}Bytes[];
extern const std::size_t ${KELO_PACKAGE_PREFIX}Size;

alignas(16) const unsigned char ${KELO_PACKAGE_PREFIX}Bytes[] = {
    ${_bytes}0x00};
const std::size_t ${KELO_PACKAGE_PREFIX}Size = ${_size};
")
  file(RENAME "${KELO_PACKAGE_OUTPUT}.tmp" "${KELO_PACKAGE_OUTPUT}")
endif()
