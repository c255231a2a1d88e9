# Lets the tests of any folder use the shared throw-away broker:
#   include(${CMAKE_SOURCE_DIR}/tests/rabbitmq/rabbitmq_fixture.cmake)
#   vela_use_rabbitmq_fixture(my_tests)
# Every test of the target then requires the CTest fixture "rabbitmq" and
# sees RABBITMQ_ENV_FILE, the env file of the running broker. The fixtures
# add to each other: a target may use this one and slapd's.
include_guard(GLOBAL)

set(VELA_RABBITMQ_FIXTURE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/rabbitmq-fixture CACHE INTERNAL "")
set(VELA_RABBITMQ_FIXTURE_DIR ${CMAKE_BINARY_DIR}/rabbitmq-fixture CACHE INTERNAL "")

function(vela_use_rabbitmq_fixture target)
  if(NOT VELA_TESTS)
    return()
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_rabbitmq_fixture.cmake)
  file(WRITE ${script}
    "if(${target}_TESTS)\n"
    "  list(APPEND ${target}_FIXTURES rabbitmq)\n"
    "  list(APPEND ${target}_ENVIRONMENT \"RABBITMQ_ENV_FILE=set:${VELA_RABBITMQ_FIXTURE_DIR}/rabbitmq.env\")\n"
    "  list(REMOVE_DUPLICATES ${target}_ENVIRONMENT)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES\n"
    "    FIXTURES_REQUIRED \"\${${target}_FIXTURES}\"\n"
    "    ENVIRONMENT_MODIFICATION \"\${${target}_ENVIRONMENT}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
