# The entry of the record engine: validation and the encodings around a run.
list(APPEND ZEMMDR_SOURCES handling/format_handling.cpp handling/record_road.cpp)
list(APPEND ZEMMDR_TEST_SOURCES handling/tests/format_handling_test.cpp
     handling/tests/record_road_test.cpp)
