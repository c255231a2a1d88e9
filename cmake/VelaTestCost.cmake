# Tells CTest which discovered tests run long, so that a run without the
# cost data of an earlier one (a clean clone) starts them first and no long
# test is left for the end of a parallel run:
#   vela_test_costs(<target> <test name>=<seconds>...)
# The seconds are the usual duration; CTest replaces them by what it
# measures once it has run the test. A name the target does not list (left
# out of this configuration) is passed over.
include_guard(GLOBAL)

function(vela_test_costs target)
  if(NOT VELA_TESTS)
    return()
  endif()
  set(body "")
  foreach(entry IN LISTS ARGN)
    string(FIND "${entry}" "=" at REVERSE)
    string(SUBSTRING "${entry}" 0 ${at} test)
    math(EXPR after "${at} + 1")
    string(SUBSTRING "${entry}" ${after} -1 seconds)
    string(APPEND body
      "  list(FIND ${target}_TESTS [==[${test}]==] at)\n"
      "  if(NOT at EQUAL -1)\n"
      "    set_tests_properties([==[${test}]==] PROPERTIES COST ${seconds})\n"
      "  endif()\n")
  endforeach()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_costs.cmake)
  file(WRITE ${script} "if(${target}_TESTS)\n${body}endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
