# Transaction ids, the transaction record, the work-queue cache, the work
# queue's lock, and the work queue itself: the cache side of a unit of work,
# the in-memory work queue, the partitions, the descriptor with its TID
# registry and each component's front; the opening recovery and the purge.
list(APPEND YIXFW320_SOURCES
  workqueue/id_generator.cpp workqueue/cache.cpp workqueue/transaction.cpp
  workqueue/storage_lock.cpp workqueue/storage_errors.cpp workqueue/storage_buffer.cpp
  workqueue/storage_cache.cpp workqueue/storage_element.cpp workqueue/storage_descriptor.cpp
  workqueue/storage.cpp workqueue/recovery.cpp workqueue/room_wait.cpp
  workqueue/unrouted_commit.cpp)
list(APPEND YIXFW320_TEST_SOURCES
  workqueue/tests/id_generator_test.cpp workqueue/tests/cache_test.cpp
  workqueue/tests/transaction_test.cpp workqueue/tests/storage_lock_test.cpp
  workqueue/tests/storage_registry_test.cpp workqueue/tests/memory_queue_test.cpp
  workqueue/tests/partitioned_queue_test.cpp workqueue/tests/recovery_test.cpp
  workqueue/tests/read_by_both_ids_test.cpp workqueue/tests/large_record_test.cpp
  workqueue/tests/storage_call_counts.cpp workqueue/tests/room_wait_test.cpp
  workqueue/tests/unrouted_commit_test.cpp)
