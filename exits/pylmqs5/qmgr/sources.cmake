# The queue manager over both stores: puts, gets, browse, units of work,
# recovery of dead owners, the log's checkpoints.
list(APPEND PYLMQS5_SOURCES
  qmgr/log_checkpointer.cpp
  qmgr/owner_watch.cpp
  qmgr/death_watch.cpp
  qmgr/queue_manager.cpp
  qmgr/get_search.cpp
  qmgr/queue_manager_put_get.cpp
  qmgr/queue_manager_units.cpp
  qmgr/queue_manager_recovery.cpp
  qmgr/queue_manager_damaged.cpp
  qmgr/queue_manager_memory.cpp
  qmgr/salvage.cpp)
list(APPEND PYLMQS5_TEST_SOURCES
  qmgr/tests/store_test.cpp
  qmgr/tests/get_search_test.cpp
  qmgr/tests/owner_watch_test.cpp
  qmgr/tests/memory_store_test.cpp
  qmgr/tests/memory_order_test.cpp
  qmgr/tests/arrival_order_test.cpp
  qmgr/tests/damaged_tool_test.cpp
  qmgr/tests/full_disk_test.cpp)
