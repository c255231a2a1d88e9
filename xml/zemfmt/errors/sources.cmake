# The record engine's full and light errors and the failure protocol.
list(APPEND ZEMMDR_SOURCES errors/raw_error.cpp errors/raw_failure.cpp errors/stored_error.cpp)
list(APPEND ZEMMDR_TEST_SOURCES errors/tests/raw_error_test.cpp errors/tests/raw_failure_test.cpp)
