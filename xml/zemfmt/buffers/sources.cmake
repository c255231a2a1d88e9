# Byte positions over the data buffers of a parse or format run.
list(APPEND ZEMMDR_SOURCES buffers/raw_buffer_helpers.cpp)
list(APPEND ZEMMDR_TEST_SOURCES buffers/tests/raw_buffer_helpers_test.cpp)
