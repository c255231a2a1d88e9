# Array lengths and runs of array elements.
list(APPEND ZEMHF_SOURCES arrays/array_functions.cpp)
list(APPEND ZEMHF_TEST_SOURCES arrays/tests/array_functions_test.cpp)
