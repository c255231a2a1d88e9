# Number values: the fixed-width integers, big integers, decimals, doubles
# and floats, their conversions, comparison and canonical texts.
list(APPEND ZEMDATA_SOURCES
  numbers/number_values.cpp
  numbers/number_ops.cpp
  numbers/number_convert.cpp
  numbers/number_compare.cpp
  numbers/number_text.cpp)

list(APPEND ZEMDATA_TEST_SOURCES
  numbers/tests/number_text_test.cpp
  numbers/tests/number_convert_test.cpp
  numbers/tests/number_values_test.cpp)
