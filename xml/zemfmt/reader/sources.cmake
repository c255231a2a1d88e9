# The reader of a parse, its stoppers and the pad helper of its text runs.
list(APPEND ZEMMDR_SOURCES reader/reader.cpp reader/stopper_mgr.cpp reader/text_helper.cpp)
list(APPEND ZEMMDR_TEST_SOURCES reader/tests/reader_test.cpp)
