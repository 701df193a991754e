# kelo_aravis: a real GenICam consumer (aravis) that tests load the XML
# descriptions into, defined only when one is installed; linking it also
# defines KELO_HAVE_ARAVIS=1.
include_guard(GLOBAL)

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(KELO_ARAVIS QUIET IMPORTED_TARGET GLOBAL aravis-0.8)
  if(KELO_ARAVIS_FOUND)
    add_library(kelo_aravis INTERFACE)
    target_link_libraries(kelo_aravis INTERFACE PkgConfig::KELO_ARAVIS)
  else()
    # aravis-0.8.pc names private dependencies whose development files may be
    # missing; the library itself needs only GLib to compile against.
    find_path(KELO_ARAVIS_INCLUDE_DIR arv.h PATH_SUFFIXES aravis-0.8)
    find_library(KELO_ARAVIS_LIBRARY aravis-0.8)
    pkg_check_modules(KELO_GLIB QUIET IMPORTED_TARGET GLOBAL gio-2.0 gobject-2.0 glib-2.0)
    if(KELO_ARAVIS_INCLUDE_DIR AND KELO_ARAVIS_LIBRARY AND KELO_GLIB_FOUND)
      add_library(kelo_aravis INTERFACE)
      target_include_directories(kelo_aravis SYSTEM INTERFACE ${KELO_ARAVIS_INCLUDE_DIR})
      target_link_libraries(kelo_aravis INTERFACE ${KELO_ARAVIS_LIBRARY} PkgConfig::KELO_GLIB)
    endif()
  endif()
endif()
if(TARGET kelo_aravis)
  target_compile_definitions(kelo_aravis INTERFACE KELO_HAVE_ARAVIS=1)
endif()
