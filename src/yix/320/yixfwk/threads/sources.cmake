# Worker threads with their status, signal and waits; the events and the
# triggerable workers built on them.
list(APPEND YIXFW320_SOURCES threads/thread.cpp threads/events.cpp threads/triggerable.cpp)
list(APPEND YIXFW320_TEST_SOURCES threads/tests/thread_test.cpp threads/tests/triggerable_test.cpp threads/tests/events_test.cpp
  threads/tests/pause_wait_test.cpp)
