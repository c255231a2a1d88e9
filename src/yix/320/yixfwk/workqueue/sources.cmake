# Transaction ids, the transaction record, the work-queue cache and the
# work queue's lock.
list(APPEND YIXFW320_SOURCES
  workqueue/id_generator.cpp workqueue/cache.cpp workqueue/transaction.cpp
  workqueue/storage_lock.cpp)
list(APPEND YIXFW320_TEST_SOURCES
  workqueue/tests/id_generator_test.cpp workqueue/tests/cache_test.cpp
  workqueue/tests/transaction_test.cpp workqueue/tests/storage_lock_test.cpp)
