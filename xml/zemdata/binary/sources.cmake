# Binary values: byte strings with their hexadecimal, Base64 and byte-list
# text forms.
list(APPEND ZEMDATA_SOURCES
  binary/binary_value.cpp)

list(APPEND ZEMDATA_TEST_SOURCES
  binary/tests/binary_value_test.cpp)
