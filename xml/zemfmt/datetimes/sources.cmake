# Date-times: the record date-time primitive and its text patterns.
list(APPEND ZEMMDR_SOURCES datetimes/raw_datetime.cpp datetimes/datetime_format.cpp
     datetimes/datetime_elements.cpp datetimes/datetime_components.cpp)
list(APPEND ZEMMDR_TEST_SOURCES datetimes/tests/datetime_format_test.cpp
     datetimes/tests/raw_datetime_test.cpp)
