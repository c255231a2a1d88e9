# The call frame of every exported function and the thread's lifecycle.
list(APPEND ZEMHF_SOURCES frame/call_frame.cpp frame/arg_checks.cpp frame/lifecycle.cpp)
list(APPEND ZEMHF_TEST_SOURCES frame/tests/lifecycle_test.cpp)
