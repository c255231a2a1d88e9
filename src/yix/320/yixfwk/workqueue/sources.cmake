# Transaction ids and the work-queue cache.
list(APPEND YIXFW320_SOURCES workqueue/id_generator.cpp workqueue/cache.cpp)
list(APPEND YIXFW320_TEST_SOURCES workqueue/tests/id_generator_test.cpp workqueue/tests/cache_test.cpp)
