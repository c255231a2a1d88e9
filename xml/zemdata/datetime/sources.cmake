# Date and time values: the eight XML Schema date/time classes, their
# lexical forms, normalisation into UTC and comparison.
list(APPEND ZEMDATA_SOURCES
  datetime/date_time_values.cpp
  datetime/date_time_parse.cpp
  datetime/date_time_compare.cpp)

list(APPEND ZEMDATA_TEST_SOURCES
  datetime/tests/date_time_test.cpp
  datetime/tests/date_time_oracle_test.cpp)
