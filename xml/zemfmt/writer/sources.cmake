# The writer of a format run, the reader/writer look-up of raw items and the
# encoding scope of every run.
list(APPEND ZEMMDR_SOURCES writer/writer.cpp writer/encoding_raw_helper.cpp writer/raw_io.cpp)
list(APPEND ZEMMDR_TEST_SOURCES writer/tests/writer_test.cpp)
