list(APPEND PYLO_SOURCES msginfo/impl_message_info.cpp msginfo/vela_message_info.cpp)
list(APPEND PYLO_TEST_SOURCES msginfo/tests/message_info_test.cpp)
