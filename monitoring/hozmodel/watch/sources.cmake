# The end-to-end watch add-on as the model uses it: each message's watch
# state, the add-on's log record, the timer that asks again.
list(APPEND HOZMODEL_SOURCES
  watch/addon_call.cpp
  watch/ete_item.cpp
  watch/watch_log.cpp
  watch/watched_refs.cpp
  watch/watch_sync.cpp)
list(APPEND HOZMODEL_TEST_SOURCES
  watch/tests/watch_test.cpp
  watch/tests/watch_threads_test.cpp)
