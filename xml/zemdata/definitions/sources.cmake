# Field definitions: built from the schema model or from a type id.
list(APPEND ZEMDATA_SOURCES
  definitions/definition.cpp
  definitions/diagnostic_name.cpp)
list(APPEND ZEMDATA_definitions_TESTS
  definitions/tests/definition_test.cpp)
