# One precompiled header of the standard headers most library sources
# include, for every C++ object of the build's libraries (shared, static and
# object libraries, test plug-ins too): parsing them was a third of such an
# object's compile time. Each library reuses it (REUSE_FROM), except one that
# stamps its build time (see below); C sources go without.
#
# The header is built by the object library vela_library_pch with the flags
# of a library object (the global options, -fPIC). A library whose flags no
# longer fit it fails to build (-Winvalid-pch under -Werror, clang refuses it)
# instead of quietly parsing everything again. VELA_LIBRARY_PCH=OFF builds
# without it.
#
# Every library source sees these headers, so a file-local helper named like
# a standard function (quoted, say) can lose to it by argument-dependent
# lookup: give such helpers another name. <iostream> stays out: its static
# initialiser would enter every object.
include(VelaPchLauncher)

option(VELA_LIBRARY_PCH "Precompile common standard headers for the product libraries" ON)

# A source that stamps its own build time. Sources show the binary's build
# stamp instead (VelaBuildStamp.cmake, oslayer/build_stamp.h), as the trace
# unit blocks of RAS1_DEFINE_UNIT do.
set(VELA_BUILD_STAMP_REGEX "__DATE__|__TIME__|__TIMESTAMP__")

# ccache caches an object built with a precompiled header only when it may
# ignore time macros, which would leave an object's build stamp at the time
# of its first build. So a library with a source that stamps its build time
# goes without the header and keeps the strict launcher; every other one
# reuses the header, its C sources skipping it. A target that has a
# precompiled header of its own, or is built position-dependent, is left
# alone. Called once all folders exist.
function(vela_library_pch_finish)
  if(NOT TARGET vela_library_pch)
    return()
  endif()
  vela_all_targets(all)
  set(targets)
  foreach(target IN LISTS all)
    get_target_property(type ${target} TYPE)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
    if(type MATCHES "^(SHARED|MODULE|STATIC|OBJECT)_LIBRARY$" AND NOT own AND NOT reused AND pic
       AND NOT target STREQUAL "vela_library_pch")
      list(APPEND targets ${target})
    endif()
  endforeach()
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(stamped OFF)
    set(c_sources)
    set(cxx OFF)
    foreach(src IN LISTS sources)
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir})
      if(src MATCHES "\\.c$")
        list(APPEND c_sources ${src})
      elseif(src MATCHES "\\.(cpp|cc|cxx)$")
        set(cxx ON)
      endif()
      if(src MATCHES "\\.(cpp|cc|cxx)$" AND EXISTS ${src})
        # Sources generated at build time come from the project's
        # generators, none of which writes a time macro.
        file(STRINGS ${src} stamps REGEX "${VELA_BUILD_STAMP_REGEX}" LIMIT_COUNT 1)
        if(stamps)
          set(stamped ON)
          break()
        endif()
      endif()
    endforeach()
    if(stamped OR NOT cxx)
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM vela_library_pch)
    vela_pch_launcher(${target})
    if(c_sources)
      set_source_files_properties(${c_sources} TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

if(NOT VELA_LIBRARY_PCH)
  return()
endif()

set(source ${CMAKE_BINARY_DIR}/vela_library_pch.cpp)
file(CONFIGURE OUTPUT ${source} CONTENT "// Carries the libraries' precompiled header.\n")
add_library(vela_library_pch OBJECT ${source})
# The header's own source is C++, so only a C++ header is made.
target_precompile_headers(vela_library_pch PRIVATE
  <algorithm> <atomic> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map>
  <memory> <mutex> <new> <optional> <string> <string_view> <utility> <vector>)
vela_pch_launcher(vela_library_pch)
