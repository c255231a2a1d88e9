# Data blocks, the hand-over of storage to and from a ZEMBUFFER, and its check.
list(APPEND ZEMHF_SOURCES buffers/data_blocks.cpp buffers/buff_integration.cpp
     buffers/buffer_checks.cpp)
list(APPEND ZEMHF_TEST_SOURCES buffers/tests/data_blocks_test.cpp)
