# The writer of a format run.
list(APPEND ZEMMDR_SOURCES writer/writer.cpp)
list(APPEND ZEMMDR_TEST_SOURCES writer/tests/writer_test.cpp)
