list(APPEND PYLO_SOURCES buffers/theme_buffers.cpp buffers/interpret_record.cpp)
list(APPEND PYLO_TEST_SOURCES buffers/tests/theme_buffers_test.cpp)
