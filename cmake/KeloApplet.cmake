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
  # An applet's sources share its tables and the families' headers, which
  # cost most of their compile time: they compile as one unit.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt)
    add_subdirectory(tests)
  endif()
endfunction()

# kelo_applet_tests(<target> APPLET <Name> SOURCES <files...> [LIBS <libs...>]
#                   [DEFINITIONS <definitions...>])
# Tests of an applet of the family, from its tests folder: they drive the
# built applet through its exported interface and see the applet's headers
# and the family's shared test headers. They read the applet's wrapper
# object across the library boundary, and the type information the vptr
# check needs stays inside the applet, so that check is off for them.
function(kelo_applet_tests target)
  cmake_parse_arguments(A "" "APPLET" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  kelo_add_tests(NAME ${target} SOURCES ${A_SOURCES}
    LIBS kelo_applet_common kelo_applet_features kelo_testsupport kelo_sim ${A_LIBS})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..
    ${PROJECT_SOURCE_DIR}/applets/common/tests)
  if(A_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${A_DEFINITIONS})
  endif()
  add_dependencies(${target} ${A_APPLET} kelo_imgsdk5)
  if(KELO_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
  endif()
endfunction()

# kelo_family_fault_sweep(<target> APPLET <name> [LIBS ...]): the applet's
# fault sweep, its family's with the row testing/harness/AppletSweeps.def
# holds for it.
function(kelo_family_fault_sweep target)
  cmake_parse_arguments(A "" "APPLET" "LIBS" ${ARGN})
  kelo_applet_tests(${target} APPLET ${A_APPLET}
    SOURCES ${PROJECT_SOURCE_DIR}/applets/common/tests/FamilyFaultSweepTest.cpp
    LIBS ${A_LIBS} kelo_fault_sweep kelo_applet_sweeps DEFINITIONS KELO_SWEEP_APPLET=${A_APPLET})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/testing/harness)
endfunction()

# kelo_genicam_consumer(<target>): the XML description is loaded into a real
# GenICam consumer when one is installed (KELO_HAVE_ARAVIS=1).
function(kelo_genicam_consumer target)
  include(${PROJECT_SOURCE_DIR}/cmake/KeloGenicam.cmake)
  if(TARGET kelo_aravis)
    target_link_libraries(${target} PRIVATE kelo_aravis)
  endif()
endfunction()
