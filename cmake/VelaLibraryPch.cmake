# One precompiled header of the standard headers most library sources
# include, for every C++ object of the product libraries: parsing them was a
# third of such an object's compile time. vela_library makes each library
# reuse it (REUSE_FROM); C sources go without.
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

# vela_library_use_pch(<target>): the library objects of <target> reuse it.
function(vela_library_use_pch target)
  if(TARGET vela_library_pch)
    target_precompile_headers(${target} REUSE_FROM vela_library_pch)
    set_property(GLOBAL APPEND PROPERTY VELA_LIBRARY_PCH_TARGETS ${target})
  endif()
endfunction()

# Called once all folders have added their sources: C sources skip the
# header, and a library that stamps no build time lets ccache cache its
# objects. One that does keeps the strict launcher, which compiles its
# objects afresh, as it does every object that stamps __TIME__.
function(vela_library_pch_finish)
  get_property(targets GLOBAL PROPERTY VELA_LIBRARY_PCH_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(stamped OFF)
    foreach(src IN LISTS sources)
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir})
      if(src MATCHES "\\.c$")
        set_source_files_properties(${src} TARGET_DIRECTORY ${target}
                                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        continue()
      endif()
      # Sources generated at build time come from the project's generators,
      # none of which writes a time macro.
      if(NOT EXISTS ${src})
        continue()
      endif()
      file(STRINGS ${src} stamps REGEX "${VELA_BUILD_STAMP_REGEX}" LIMIT_COUNT 1)
      if(stamps)
        set(stamped ON)
      endif()
    endforeach()
    if(NOT stamped)
      vela_pch_launcher(${target})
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
