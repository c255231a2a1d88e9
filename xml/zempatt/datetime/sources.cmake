# Date-time patterns: the elements of a pattern, the parts of a value, and
# the reading and writing of date-time texts through a pattern.
list(APPEND ZEMPATT_SOURCES datetime/datetime_format.cpp datetime/datetime_elements.cpp
     datetime/datetime_components.cpp)
list(APPEND ZEMPATT_TEST_SOURCES datetime/tests/datetime_format_test.cpp)
