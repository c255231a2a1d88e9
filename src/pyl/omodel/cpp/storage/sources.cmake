list(APPEND PYLO_SOURCES storage/impl_storage_queue.cpp storage/vela_storage_queue.cpp)
list(APPEND PYLO_TEST_SOURCES storage/tests/unopened_queue_test.cpp)
