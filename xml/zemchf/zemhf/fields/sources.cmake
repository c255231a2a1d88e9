# Field handles, emptying, namespaces, descriptions and message copies.
list(APPEND ZEMHF_SOURCES fields/field_functions.cpp)
list(APPEND ZEMHF_TEST_SOURCES fields/tests/field_functions_test.cpp)
