# The executables of the tests labelled tsan: what scripts/tsan.sh builds
# (with what they load at run time, their dependencies) instead of the whole
# tree.
add_custom_target(kelo_tsan_tests)

# kelo_add_tests(NAME <target> SOURCES <files...> LIBS <libs...> [LABELS <labels...>])
# One GoogleTest executable, registered test by test with CTest so that every
# test case runs in a process of its own.
function(kelo_add_tests)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  # A test source spends most of its compile time on what every source of
  # its executable shares (gtest, the fixtures, the applet's tables and the
  # templates they instantiate), so the sources of one executable compile
  # together, a batch at a time.
  set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KELO_TEST_UNITY_BATCH})
  if(KELO_SANITIZE)
    # The sanitizer build optimises the code under test only (see the
    # top-level CMakeLists.txt).
    target_compile_options(${T_NAME} PRIVATE $<$<CONFIG:Debug>:-O0>)
  endif()
  # ENVIRONMENT_MODIFICATION keeps the library path one value (a list
  # separator inside ENVIRONMENT would split it).
  set(_props ENVIRONMENT "KELO_BUILD_DIR=${CMAKE_BINARY_DIR}"
             ENVIRONMENT_MODIFICATION "LD_LIBRARY_PATH=set:${CMAKE_BINARY_DIR}/sim/sdk")
  if(T_LABELS)
    list(APPEND _props LABELS "${T_LABELS}")
  endif()
  if("tsan" IN_LIST T_LABELS)
    add_dependencies(kelo_tsan_tests ${T_NAME})
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ${_props})
endfunction()

# kelo_shared_library(<target> EXPORTS <file.map> SOURCES ...)
# A shared library with hidden visibility and an explicit export list.
function(kelo_export_map target mapfile)
  target_link_options(${target} PRIVATE "-Wl,--version-script=${mapfile}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${mapfile}")
endfunction()
