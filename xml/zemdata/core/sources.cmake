# The object model: objects and handles, type ids and the static type table,
# getObjectOfType and the raise functions, complex types, the value and
# container interfaces with set and compare.
list(APPEND ZEMDATA_SOURCES
  core/type_table.cpp
  core/object.cpp
  core/value.cpp
  core/conversion.cpp
  core/complex_type.cpp
  core/shared_complex_types.cpp
  core/interfaces.cpp
  core/number.cpp)

list(APPEND ZEMDATA_TEST_SOURCES
  core/tests/type_table_test.cpp
  core/tests/object_test.cpp
  core/tests/conversion_test.cpp
  core/tests/complex_type_test.cpp
  core/tests/settable_test.cpp)
