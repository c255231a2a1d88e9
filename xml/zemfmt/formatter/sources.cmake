# The formatter actor: writes record containers through the writer.
list(APPEND ZEMMDR_SOURCES formatter/formatter.cpp)
list(APPEND ZEMMDR_TEST_SOURCES formatter/tests/formatter_test.cpp)
