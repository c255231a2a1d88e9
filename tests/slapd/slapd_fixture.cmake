# Lets the tests of any folder use the shared throw-away slapd:
#   include(${CMAKE_SOURCE_DIR}/tests/slapd/slapd_fixture.cmake)
#   vela_test(my_tests ...)
#   vela_use_slapd_fixture(my_tests)
# Every test of the target then requires the CTest fixture "slapd" and sees
# SLAPD_ENV_FILE, the env file of the running server. The fixtures add to
# each other: a target may use this one and the broker's.
include_guard(GLOBAL)

set(VELA_SLAPD_FIXTURE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/slapd-fixture CACHE INTERNAL "")
set(VELA_SLAPD_FIXTURE_DIR ${CMAKE_BINARY_DIR}/slapd-fixture CACHE INTERNAL "")

function(vela_use_slapd_fixture target)
  if(NOT VELA_TESTS)
    return()
  endif()
  # Runs after the discovered tests are defined (it is appended after the
  # include file of gtest_discover_tests).
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_slapd_fixture.cmake)
  file(WRITE ${script}
    "if(${target}_TESTS)\n"
    "  list(APPEND ${target}_FIXTURES slapd)\n"
    "  list(APPEND ${target}_ENVIRONMENT \"SLAPD_ENV_FILE=set:${VELA_SLAPD_FIXTURE_DIR}/slapd.env\")\n"
    "  list(REMOVE_DUPLICATES ${target}_ENVIRONMENT)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES\n"
    "    FIXTURES_REQUIRED \"\${${target}_FIXTURES}\"\n"
    "    ENVIRONMENT_MODIFICATION \"\${${target}_ENVIRONMENT}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
