# Checks and readers of the caller's records.
list(APPEND ZEMHF_SOURCES records/opt_checks.cpp records/value_checks.cpp)
list(APPEND ZEMHF_TEST_SOURCES records/tests/opt_checks_test.cpp)
