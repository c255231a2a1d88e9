# What the processes of a queue manager share (over oslayer's mapped files,
# robust locks and process identity): group commit,
# the tables of held messages and of sleeping gets, and
# the memory of non-persistent messages.
list(APPEND PYLMQS5_SOURCES
  shared/shared_memory.cpp
  shared/shared_state.cpp
  shared/group_commit.cpp
  shared/flush_waiters.cpp
  shared/claim_table.cpp
  shared/waiter_table.cpp
  shared/life_table.cpp
  shared/crash_point.cpp
  shared/message_blob.cpp
  shared/memory_store.cpp)
list(APPEND PYLMQS5_TEST_SOURCES
  shared/tests/claim_table_test.cpp
  shared/tests/group_commit_test.cpp
  shared/tests/queue_wait_test.cpp
  shared/tests/shared_lock_test.cpp)
