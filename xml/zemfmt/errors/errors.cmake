# The record engine's full and light errors.
list(APPEND ZEMMDR_SOURCES errors/raw_error.cpp)
list(APPEND ZEMMDR_TEST_SOURCES errors/tests/raw_error_test.cpp)
