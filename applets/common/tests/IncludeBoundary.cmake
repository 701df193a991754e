# The applet base knows the Family interface and no family by name: no file
# of framework/ or vocabulary/ may reach a header of another folder of
# features/ (a family's, families/ or designs/). A shared header would hide
# such an arrow, so every include is followed through the headers of
# features/ and of the public include folder, whatever their name. The tests
# beside the framework run it composed with the families and are not held.
#
#   cmake -DFEATURES=<applets/common/features> -DINCLUDE=<applets/common/include> -P IncludeBoundary.cmake
#
# With -DSELF_TEST=<scratch folder> instead, it plants includes in a small
# tree of its own and fails unless it finds each one and passes the clean
# tree: a check that silently stopped matching would pass every tree.
cmake_minimum_required(VERSION 3.25)

# The file an include names, empty where it is outside the tree (the
# standard library, the runtime's headers, an applet's own lists).
function(_kelo_resolve_include file spelled quoted features include out)
  set(candidates "")
  if(quoted)
    get_filename_component(dir "${file}" DIRECTORY)
    list(APPEND candidates "${dir}/${spelled}")
  endif()
  list(APPEND candidates "${features}/../${spelled}" "${include}/${spelled}")
  foreach(candidate IN LISTS candidates)
    if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      get_filename_component(candidate "${candidate}" REALPATH)
      set(${out} "${candidate}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(spelled MATCHES "^features/")
    message(FATAL_ERROR "${file} includes ${spelled}, which does not exist")
  endif()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Sets `out` to the list of "held file: chain" lines, one per header outside
# framework/ and vocabulary/ that a held file reaches.
function(kelo_include_boundary_violations features include out)
  get_filename_component(features "${features}" REALPATH)
  get_filename_component(include "${include}" REALPATH)
  file(GLOB_RECURSE all LIST_DIRECTORIES false "${features}/framework/*" "${features}/vocabulary/*")
  set(held "")
  foreach(file IN LISTS all)
    file(RELATIVE_PATH relative "${features}" "${file}")
    if(NOT relative MATCHES "^[^/]+/tests/")
      list(APPEND held "${file}")
    endif()
  endforeach()
  list(SORT held)
  set(violations "")
  set(seen "")
  set(work ${held})
  foreach(file IN LISTS held)
    string(MD5 key "${file}")
    set(_chain_${key} "${file}")
  endforeach()
  while(work)
    list(POP_FRONT work file)
    if(file IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${file}")
    string(MD5 key "${file}")
    set(chain "${_chain_${key}}")
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "include[ \t]*([<\"])([^>\"]+)" _ "${line}")
      set(quoted OFF)
      if(CMAKE_MATCH_1 STREQUAL "\"")
        set(quoted ON)
      endif()
      _kelo_resolve_include("${file}" "${CMAKE_MATCH_2}" ${quoted} "${features}" "${include}" target)
      if(target STREQUAL "")
        continue()
      endif()
      string(MD5 targetKey "${target}")
      if(NOT DEFINED _chain_${targetKey})
        set(_chain_${targetKey} "${chain} -> ${target}")
      endif()
      file(RELATIVE_PATH relative "${features}" "${target}")
      if(NOT relative MATCHES "^\\.\\./" AND NOT relative MATCHES "^(framework|vocabulary)/")
        list(APPEND violations "${chain} -> ${target}")
      else()
        list(APPEND work "${target}")
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES violations)
  string(REPLACE "${features}/" "" violations "${violations}")
  string(REPLACE "${include}/" "include/" violations "${violations}")
  set(${out} "${violations}" PARENT_SCOPE)
endfunction()

if(DEFINED SELF_TEST)
  # A clean tree of two framework headers, a vocabulary header and a public
  # header; each case plants one include in it.
  set(root "${SELF_TEST}")
  set(clean
      "features/framework/Base.h=#include <features/framework/Helper.h>\n#include <kelo/applet/Public.h>\n"
      "features/framework/Helper.h=#include <vector>\n"
      "features/framework/Source.cpp=#include \"Base.h\"\n"
      "features/framework/tests/BaseTest.cpp=#include <features/families/All.h>\n"
      "features/vocabulary/Ids.h=// #include <features/lut/Lut.h>\n"
      "features/lut/Lut.h=#include <features/framework/Base.h>\n"
      "features/families/All.h=#include <features/lut/Lut.h>\n"
      "features/designs/Design.h=\n"
      "include/kelo/applet/Public.h=#include <cstdint>\n")
  set(cases
      "a family's header, directly|features/vocabulary/Ids.h=#include <features/lut/Lut.h>\n"
      "families/, through a framework header|features/framework/Helper.h=  #  include <features/families/All.h>\n"
      "designs/, through a public header|include/kelo/applet/Public.h=#include <features/designs/Design.h>\n"
      "a family's header, by a quoted path|features/framework/Helper.h=#include \"../lut/Lut.h\"\n")
  foreach(case IN LISTS cases ITEMS "|")
    file(REMOVE_RECURSE "${root}")
    foreach(entry IN LISTS clean)
      string(REGEX MATCH "^([^=]*)=(.*)$" _ "${entry}")
      file(WRITE "${root}/${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
    endforeach()
    string(REGEX MATCH "^([^|]*)\\|(([^=]*)=(.*))?$" _ "${case}")
    set(what "${CMAKE_MATCH_1}")
    if(CMAKE_MATCH_2)
      file(WRITE "${root}/${CMAKE_MATCH_3}" "${CMAKE_MATCH_4}")
    endif()
    kelo_include_boundary_violations("${root}/features" "${root}/include" found)
    if(what STREQUAL "" AND found)
      message(FATAL_ERROR "the clean tree was refused: ${found}")
    elseif(NOT what STREQUAL "" AND NOT found)
      message(FATAL_ERROR "a planted include was not found: ${what}")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${root}")
  message(STATUS "every planted include found, the clean tree passes")
  return()
endif()

kelo_include_boundary_violations("${FEATURES}" "${INCLUDE}" found)
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "framework/ or vocabulary/ reaches a header of a family, families/ or designs/:\n  ${lines}")
endif()
message(STATUS "framework/ and vocabulary/ reach no header of a family, families/ or designs/")
