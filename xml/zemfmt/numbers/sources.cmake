# Number fields: binary integers and floats, packed and zoned decimals, text
# numbers through the number converter, and the definition checks.
list(APPEND ZEMMDR_SOURCES numbers/raw_number.cpp numbers/binary_numbers.cpp
     numbers/packed_zoned.cpp numbers/decimal_value.cpp numbers/number_validation.cpp
     numbers/number_field.cpp)
list(APPEND ZEMMDR_TEST_SOURCES numbers/tests/binary_numbers_test.cpp
     numbers/tests/packed_zoned_test.cpp numbers/tests/decimal_value_test.cpp numbers/tests/text_numbers_test.cpp
     numbers/tests/length_prefix_test.cpp numbers/tests/number_trace_test.cpp)
