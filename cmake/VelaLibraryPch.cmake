# One precompiled header of the standard headers most library sources
# include, for every C++ object of the product libraries: parsing them was a
# third of such an object's compile time. Each library reuses it
# (REUSE_FROM), except one that stamps its build time (see below); C sources
# go without.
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

# A source that stamps its build time, directly or through RAS1_DEFINE_UNIT.
# A header macro that expands __DATE__ or __TIME__ belongs in this list.
set(VELA_BUILD_STAMP_REGEX "__DATE__|__TIME__|__TIMESTAMP__|RAS1_DEFINE_UNIT")

# vela_library_use_pch(<target>): the library objects of <target> may reuse
# it; vela_library_pch_finish decides once all sources are known.
function(vela_library_use_pch target)
  if(TARGET vela_library_pch)
    set_property(GLOBAL APPEND PROPERTY VELA_LIBRARY_PCH_TARGETS ${target})
  endif()
endfunction()

# ccache caches an object built with a precompiled header only when it may
# ignore time macros, which would leave an object's build stamp at the time
# of its first build. So a library with a source that stamps its build time
# goes without the header and keeps the strict launcher; every other one
# reuses the header, its C sources skipping it.
function(vela_library_pch_finish)
  get_property(targets GLOBAL PROPERTY VELA_LIBRARY_PCH_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(stamped OFF)
    set(c_sources)
    foreach(src IN LISTS sources)
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir})
      if(src MATCHES "\\.c$")
        list(APPEND c_sources ${src})
      elseif(EXISTS ${src})
        # Sources generated at build time come from the project's
        # generators, none of which writes a time macro.
        file(STRINGS ${src} stamps REGEX "${VELA_BUILD_STAMP_REGEX}" LIMIT_COUNT 1)
        if(stamps)
          set(stamped ON)
          break()
        endif()
      endif()
    endforeach()
    if(stamped)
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
