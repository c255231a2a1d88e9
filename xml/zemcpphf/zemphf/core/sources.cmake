# The raise point and the trace blocks every area uses.
list(APPEND ZEMPHF_SOURCES core/raise.cpp)
list(APPEND ZEMPHF_TEST_SOURCES core/tests/raise_test.cpp)
