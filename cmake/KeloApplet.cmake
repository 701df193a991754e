# kelo_family_applet(<Name> [GENERATION 2019|2017] SOURCES <files...> [LIBS <libs...>])
# An applet of the area family, from the directory that calls it: its
# sources, its package "<Name>.pkg", the family's libraries and the given
# ones, its own headers, and its tests folder when it has one. Without the
# applet build (no kelo_add_applet) it adds nothing.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/KeloPackage.cmake)

function(kelo_family_applet name)
  if(NOT COMMAND kelo_add_applet)
    return()
  endif()
  cmake_parse_arguments(A "" "GENERATION" "SOURCES;LIBS" ${ARGN})
  set(_generation "")
  if(A_GENERATION)
    set(_generation GENERATION ${A_GENERATION})
  endif()
  kelo_add_applet(${name} ${_generation}
    SOURCES ${A_SOURCES}
    PACKAGE ${CMAKE_CURRENT_SOURCE_DIR}/${name}.pkg
    LIBS kelo_applet_common kelo_applet_features ${A_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt)
    add_subdirectory(tests)
  endif()
endfunction()
