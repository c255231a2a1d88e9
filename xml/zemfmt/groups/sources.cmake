# Groups: the raw group (checks, parse, format), counted items and the item
# handlers of unordered groups.
list(APPEND ZEMMDR_SOURCES groups/raw_group.cpp groups/group_validate.cpp groups/group_parse.cpp
     groups/group_format.cpp groups/cardinality.cpp)
list(APPEND ZEMMDR_TEST_SOURCES groups/tests/group_validate_test.cpp
     groups/tests/group_parse_test.cpp groups/tests/group_format_test.cpp
     groups/tests/cardinality_test.cpp groups/tests/counted_parse_test.cpp
     groups/tests/record_round_trip_test.cpp)
