# Compiler settings shared by every deliverable.
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# RUNPATH relative to the binary, so plug-ins are found without settings.
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
add_link_options(-Wl,--enable-new-dtags)

add_compile_options(-Wall -Wextra)
# CI turns warnings into errors; a developer's own build keeps them warnings,
# so a newer compiler's new warning does not stop it.
option(VELA_WERROR "Treat compiler warnings as errors (on in scripts/test)" OFF)
if(VELA_WERROR)
  add_compile_options(-Werror)
endif()

# ccache keys on paths relative to the checkout, so a fresh clone elsewhere
# (CI after a session's own build) hits the same cache.
find_program(VELA_CCACHE ccache)
if(VELA_CCACHE)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
      ${VELA_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# ThreadSanitizer cannot share a process with AddressSanitizer; scripts/tsan
# builds with it in a folder of its own.
option(VELA_SANITIZE_THREAD "Build with ThreadSanitizer (scripts/tsan)" OFF)
if(VELA_SANITIZE AND VELA_SANITIZE_THREAD)
  message(FATAL_ERROR "VELA_SANITIZE and VELA_SANITIZE_THREAD exclude each other")
endif()

if(VELA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  # Stack memory read before it is written must not happen to be zero, as
  # it often is in an ordinary build: fill it with a pattern. The clang run
  # of scripts/test-clang turns it off, so that a read of a slot a previous
  # call left behind sees that call's data (and AddressSanitizer its
  # freed memory) rather than the pattern.
  option(VELA_PATTERN_INIT "Fill uninitialised stack memory with a pattern (sanitizer build)" ON)
  if(VELA_PATTERN_INIT)
    add_compile_options(-ftrivial-auto-var-init=pattern)
  endif()
  add_link_options(-fsanitize=address,undefined)
  # The C programs link C++ libraries built with the vptr checks, whose
  # runtime and the C++ library clang adds to C++ links only.
  if(CMAKE_C_COMPILER_ID MATCHES "Clang")
    add_link_options($<$<LINK_LANGUAGE:C>:-fsanitize-link-c++-runtime>
                     $<$<LINK_LANGUAGE:C>:-lstdc++>)
  endif()
else()
  if(VELA_SANITIZE_THREAD)
    # With g++ every library names libtsan, so the check below holds too;
    # clang links its runtime into programs only, so it skips the check.
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  endif()
  # Shared libraries must name every library they need.
  if(NOT (VELA_SANITIZE_THREAD AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:-Wl,--no-undefined>)
  endif()
  # A tree that may be installed: the file names __FILE__ gives its
  # messages count from the checkout (and from the build folder, which
  # the compiler takes first), so that no installed file names the
  # folders it was built in, also without ccache, which makes them
  # relative for its own keys. The sanitizer trees are tests' own.
  if(NOT VELA_SANITIZE_THREAD)
    add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=
                        -fmacro-prefix-map=${CMAKE_BINARY_DIR}/=)
  endif()
endif()

# Build date for build stamps: day, month, year as six digits.
string(TIMESTAMP VELA_BUILD_DATE "%d%m%y" UTC)
set(VELA_BUILD_ID "quvo20-${PROJECT_VERSION_MAJOR}${PROJECT_VERSION_MINOR}" CACHE STRING
    "Build identifier: two build labels joined by a hyphen")
