# Tests across the areas: the misuse table of every function.
list(APPEND ZEMHF_TEST_SOURCES tests/misuse_test.cpp tests/outside_use_test.cpp)
