# Test programs are compiled in batches: CMake joins up to
# VELA_TEST_UNITY_BATCH of a program's sources into one unity source. Each
# test object instantiated the same GoogleTest and standard templates again
# and had them instrumented again; a batch does it once, which more than
# halves the tests' compile time. VELA_TEST_UNITY=OFF compiles each source
# on its own.
#
# The sources of a batch share one translation unit, so file-local names
# (anonymous namespaces, static functions, fixtures, macros) must differ
# between the sources of one test program: name a helper after what it does
# in its file, not "makeConfig" or "Fixture".
option(VELA_TEST_UNITY "Compile each test program's sources in batches (unity build)" ON)
set(VELA_TEST_UNITY_BATCH 8 CACHE STRING "Sources per unity batch of a test program")

# A source that declares a trace unit (RAS1_DEFINE_UNIT: one unit block per
# file, named after the file) is compiled on its own.
set(VELA_TEST_UNITY_ALONE_REGEX "RAS1_DEFINE_UNIT")

# vela_test_use_unity(<target>): the test program <target> is built in batches.
function(vela_test_use_unity target)
  if(NOT VELA_TEST_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                             UNITY_BUILD_BATCH_SIZE ${VELA_TEST_UNITY_BATCH})
  # g++ takes a batch's sources for headers and warns of a fixture in an
  # anonymous namespace that a test derives from; in a source of its own that
  # is the usual form.
  target_compile_options(${target} PRIVATE
    $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
  get_target_property(sources ${target} SOURCES)
  set(alone)
  foreach(src IN LISTS sources)
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    if(EXISTS ${src})
      file(STRINGS ${src} units REGEX "${VELA_TEST_UNITY_ALONE_REGEX}" LIMIT_COUNT 1)
      if(units)
        list(APPEND alone ${src})
      endif()
    endif()
  endforeach()
  if(alone)
    set_source_files_properties(${alone} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
