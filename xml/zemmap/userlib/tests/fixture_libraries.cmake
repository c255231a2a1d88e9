# The user function libraries of the tests: one C source built once per
# variant into the test plug-in folder (never build/lib), one of them
# under the default library's name "zemfun".
set(UFL_SOURCE ${CMAKE_SOURCE_DIR}/xml/zemmap/userlib/tests/fixture_library.c)
set(UFL_INCLUDES ${CMAKE_SOURCE_DIR}/xml/zemmap/include)
function(ufl_fixture name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "DEFINES" ${ARGN})
  set(output)
  if(ARG_OUTPUT_NAME)
    set(output OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  vela_test_plugin(${name} SOURCES ${UFL_SOURCE} LINKS zemhf INCLUDES ${UFL_INCLUDES}
    DEFINES ${ARG_DEFINES} ${output})
endfunction()
ufl_fixture(ufltest DEFINES UFL_MAIN UFL_ANSWER="ns")
ufl_fixture(ufltest_b DEFINES UFL_ANSWER="b" UFL_FUNCTION="uflWho" UFL_SECOND="uflOnlyB")
ufl_fixture(ufltest_root
  DEFINES UFL_ANSWER="root" UFL_FUNCTION="uflNearest" UFL_SECOND="uflRootOnly")
ufl_fixture(ufltest_zemfun OUTPUT_NAME zemfun
  DEFINES UFL_ANSWER="zemfun" UFL_FUNCTION="uflDefaultFirst" UFL_SECOND="uflDefaultOnly")
ufl_fixture(ufltest_refuse
  DEFINES UFL_REFUSE UFL_ANSWER="" UFL_FUNCTION="uflRefused" UFL_SECOND="uflRefused2")
ufl_fixture(ufltest_badeval DEFINES UFL_BAD_EVAL UFL_ANSWER="")
ufl_fixture(ufltest_dataentry
  DEFINES UFL_DATA_ENTRY UFL_ANSWER="" UFL_FUNCTION="uflData" UFL_SECOND="uflData2")
# C++ code that lets exceptions out of its entry function or of Eval.
foreach(variant entry init eval)
  string(TOUPPER ${variant} upper)
  set(defines UFL_THROW_IN_${upper})
  vela_test_plugin(ufltest_throw_${variant}
    SOURCES ${CMAKE_SOURCE_DIR}/xml/zemmap/userlib/tests/fixture_throwing.cpp
    LINKS zemhf INCLUDES ${UFL_INCLUDES} DEFINES ${defines})
endforeach()
set(UFL_FIXTURES ufltest ufltest_b ufltest_root ufltest_zemfun ufltest_refuse ufltest_badeval
  ufltest_dataentry ufltest_throw_entry ufltest_throw_init ufltest_throw_eval)
