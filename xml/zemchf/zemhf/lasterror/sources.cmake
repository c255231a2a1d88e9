# The thread's last error and its two exported functions.
list(APPEND ZEMHF_SOURCES lasterror/last_error.cpp)
list(APPEND ZEMHF_TEST_SOURCES lasterror/tests/last_error_test.cpp)
