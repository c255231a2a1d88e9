# Number patterns: the pattern of a number definition, its check, and the
# conversions between number texts and values through it.
list(APPEND ZEMPATT_SOURCES number/number_pattern.cpp number/pattern_check.cpp
     number/number_writer.cpp number/number_reader.cpp number/scientific.cpp
     number/number_converter.cpp number/definition_text.cpp)
list(APPEND ZEMPATT_TEST_SOURCES number/tests/number_format_test.cpp
     number/tests/number_parse_test.cpp number/tests/pattern_check_test.cpp)
