# Worker threads with their status, signal and waits.
list(APPEND YIXFW320_SOURCES threads/thread.cpp)
list(APPEND YIXFW320_TEST_SOURCES threads/tests/thread_test.cpp)
