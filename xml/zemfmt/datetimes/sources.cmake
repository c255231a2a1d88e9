# Date-times: the record date-time primitive (its patterns are in
# xml/zempatt/datetime).
list(APPEND ZEMMDR_SOURCES datetimes/raw_datetime.cpp datetimes/pattern_cache.cpp)
list(APPEND ZEMMDR_TEST_SOURCES datetimes/tests/raw_datetime_test.cpp)
