# The worker threads: waiters, routers and cache threads of inline
# services and subsystems, the record gates, and the model's interface.
list(APPEND JUQ_SOURCES
  threads/hand_over.cpp
  threads/record_dispatch.cpp
  threads/service_threads.cpp
  threads/subsystem_threads.cpp
  threads/waiters.cpp)
list(APPEND JUQ_TEST_SOURCES
  threads/tests/hand_over_test.cpp
  threads/tests/record_dispatch_test.cpp)
