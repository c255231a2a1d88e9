# The built-in function library: conversions, date and time constructors
# and parts, text, binary and decimal functions, zoned and packed numbers,
# the run's time zone and debug output.
list(APPEND ZEMMAP_SOURCES
  builtins/builtin_library.cpp
  builtins/byte_order.cpp
  builtins/cobol_number_funcs.cpp
  builtins/conversion_funcs.cpp
  builtins/date_time_funcs.cpp
  builtins/date_time_value.cpp
  builtins/decimal_funcs.cpp
  builtins/format_conv_func.cpp
  builtins/format_lookup.cpp
  builtins/parse_funcs.cpp
  builtins/run_setting_funcs.cpp
  builtins/text_binary_funcs.cpp)

list(APPEND ZEMMAP_TEST_SOURCES
  builtins/tests/builtin_test_support.cpp
  builtins/tests/test_repository.cpp
  builtins/tests/message_funcs_test.cpp
  builtins/tests/conversion_test.cpp
  builtins/tests/date_time_test.cpp
  builtins/tests/text_binary_test.cpp
  builtins/tests/decimal_test.cpp
  builtins/tests/cobol_number_test.cpp
  builtins/tests/run_setting_test.cpp
  builtins/tests/compiled_call_test.cpp)
