# Scalar values: strings, booleans, durations with their order, time zones,
# compare parameters, and the parser table through which a string becomes a
# value of another type.
list(APPEND ZEMDATA_SOURCES
  values/value_parsers.cpp
  values/string_value.cpp
  values/bool_value.cpp
  values/duration.cpp
  values/duration_order.cpp
  values/date_time_text.cpp
  values/time_zone.cpp
  values/compare_params.cpp)

list(APPEND ZEMDATA_TEST_SOURCES
  values/tests/string_value_test.cpp
  values/tests/bool_value_test.cpp
  values/tests/duration_test.cpp
  values/tests/time_zone_test.cpp
  values/tests/value_parsers_test.cpp)
