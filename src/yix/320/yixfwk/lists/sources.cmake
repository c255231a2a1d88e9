# Locked lists with iterators and deferred removal.
list(APPEND YIXFW320_SOURCES lists/list.cpp)
list(APPEND YIXFW320_TEST_SOURCES lists/tests/list_test.cpp)
