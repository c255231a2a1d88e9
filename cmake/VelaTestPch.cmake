# One precompiled header for every test program: GoogleTest, GoogleMock and
# the standard headers most tests include. Parsing them was most of a test
# object's compile time. vela_test makes each test reuse it
# (target_precompile_headers REUSE_FROM), so it is built once.
#
# The header is built by the object library vela_test_pch with the flags a
# test program gets: the same global options, position-independent code for
# an executable (-fPIE, not a library's -fPIC) and the GoogleTest targets'
# usage requirements. A test whose flags no longer fit it fails to build
# (-Winvalid-pch under -Werror, clang refuses it outright) instead of
# quietly parsing everything again. VELA_TEST_PCH=OFF builds without it.
# Every test sees these headers, so a file-local helper named like a
# standard function (quoted, say) can lose to it by argument-dependent
# lookup: give such helpers another name.
include(VelaPchLauncher)

# vela_test_use_pch(<target>): the test program <target> reuses the header.
function(vela_test_use_pch target)
  if(TARGET vela_test_pch)
    target_precompile_headers(${target} REUSE_FROM vela_test_pch)
    vela_pch_launcher(${target})
  endif()
endfunction()

option(VELA_TEST_PCH "Precompile GoogleTest and common standard headers for the tests" ON)
if(NOT VELA_TESTS OR NOT VELA_TEST_PCH)
  return()
endif()

set(source ${CMAKE_BINARY_DIR}/vela_test_pch.cpp)
file(CONFIGURE OUTPUT ${source} CONTENT "// Carries the tests' precompiled header.\n")
add_library(vela_test_pch OBJECT ${source})
set_target_properties(vela_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
target_compile_options(vela_test_pch PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
target_link_libraries(vela_test_pch PRIVATE GTest::gtest GTest::gmock)
target_precompile_headers(vela_test_pch PRIVATE
  <gtest/gtest.h> <gmock/gmock.h>
  <algorithm> <atomic> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream>
  <stdexcept> <string> <string_view> <thread> <vector>)
vela_pch_launcher(vela_test_pch)
