# Variables: slots of the conversion engine that hold any object.
list(APPEND ZEMDATA_SOURCES
  variables/variable.cpp)
list(APPEND ZEMDATA_variables_TESTS
  variables/tests/variable_test.cpp)
