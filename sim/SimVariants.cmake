# Builds of the simulated SDK library that leave entry points out, for the
# start-up failure tests of the runtime. Each lands in
# ${CMAKE_BINARY_DIR}/sim/variants/<variant>/libimgsdk5.so; the folder
# "none" holds no SDK library at all.
#
# kelo_sdk_variant_test(NAME <ctest name> TARGET <test executable>
#                       FILTER <gtest filter> VARIANT <variant>)
# registers a ctest that runs the executable with that filter while the
# variant's folder is the library path.

set(KELO_SDK_ENTRIES
    Fg_InitHandleSlaveAware Fg_InitHandle Fg_getLastErrorNumber Fg_getParameterIdByName
    Fg_getAppletId Fg_setParameter Fg_setParameterWithType Fg_getParameter Fg_getParameterWithType
    Fg_freeParameterStringWithType Fg_saveConfig Fg_loadConfig Fg_Acquire Fg_stopAcquire
    Fg_getLastPicNumberEx Fg_getLastPicNumberBlockingEx Fg_FreeGrabber Fg_getStatusEx Fg_AcquireEx
    Fg_stopAcquireEx Fg_getParameterInfo Fg_AllocShading Fg_FreeShading Shad_GetMaxLine
    Shad_SetSubValueLine Shad_SetMultValueLine Shad_SetFixedPatternNoiseLine Shad_GetAccess
    Shad_FreeAccess Shad_WriteActLine)

set(KELO_SDK_VARIANTS no-init init-only no-last-error bare none)
set(KELO_SDK_VARIANT_ROOT ${CMAKE_BINARY_DIR}/sim/variants)

# kelo_sim_sdk_library(<target> <output folder> <exported names...>)
function(kelo_sim_sdk_library target folder)
  list(JOIN ARGN ";\n    " _names)
  set(_map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  if(ARGN)
    set(_content "{\n  global:\n    ${_names};\n  local: *;\n};\n")
  else()
    set(_content "{\n  local: *;\n};\n")
  endif()
  file(CONFIGURE OUTPUT ${_map} CONTENT "${_content}")
  add_library(${target} SHARED ${CMAKE_CURRENT_SOURCE_DIR}/front/ImgSdk5.cpp)
  target_link_libraries(${target} PRIVATE kelo_sim)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME imgsdk5 LIBRARY_OUTPUT_DIRECTORY ${folder})
  kelo_export_map(${target} ${_map})
endfunction()

function(kelo_sim_sdk_variants)
  set(_all ${KELO_SDK_ENTRIES})
  set(_noInit ${_all})
  list(REMOVE_ITEM _noInit Fg_InitHandleSlaveAware Fg_InitHandle)
  set(_initOnly ${_all})
  list(REMOVE_ITEM _initOnly Fg_InitHandleSlaveAware)
  set(_noLastError ${_all})
  list(REMOVE_ITEM _noLastError Fg_getLastErrorNumber)
  set(_bare Fg_InitHandleSlaveAware Fg_InitHandle Fg_getParameterIdByName)

  kelo_sim_sdk_library(kelo_imgsdk5_no_init ${KELO_SDK_VARIANT_ROOT}/no-init ${_noInit})
  kelo_sim_sdk_library(kelo_imgsdk5_init_only ${KELO_SDK_VARIANT_ROOT}/init-only ${_initOnly})
  kelo_sim_sdk_library(kelo_imgsdk5_no_last_error ${KELO_SDK_VARIANT_ROOT}/no-last-error ${_noLastError})
  kelo_sim_sdk_library(kelo_imgsdk5_bare ${KELO_SDK_VARIANT_ROOT}/bare ${_bare})
  file(MAKE_DIRECTORY ${KELO_SDK_VARIANT_ROOT}/none)
  add_custom_target(kelo_imgsdk5_variants ALL
                    DEPENDS kelo_imgsdk5_no_init kelo_imgsdk5_init_only kelo_imgsdk5_no_last_error kelo_imgsdk5_bare)
endfunction()

function(kelo_sdk_variant_test)
  cmake_parse_arguments(V "" "NAME;TARGET;FILTER;VARIANT" "" ${ARGN})
  if(NOT V_VARIANT IN_LIST KELO_SDK_VARIANTS)
    message(FATAL_ERROR "kelo_sdk_variant_test: unknown variant '${V_VARIANT}' (known: ${KELO_SDK_VARIANTS})")
  endif()
  add_test(NAME ${V_NAME} COMMAND $<TARGET_FILE:${V_TARGET}> --gtest_filter=${V_FILTER})
  set_tests_properties(${V_NAME} PROPERTIES
    ENVIRONMENT "KELO_BUILD_DIR=${CMAKE_BINARY_DIR};LD_LIBRARY_PATH=${KELO_SDK_VARIANT_ROOT}/${V_VARIANT}"
    LABELS "sdk-variant")
  if(TARGET kelo_imgsdk5_variants)
    add_dependencies(${V_TARGET} kelo_imgsdk5_variants)
  endif()
endfunction()
