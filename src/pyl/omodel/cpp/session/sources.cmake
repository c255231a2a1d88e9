list(APPEND PYLO_SOURCES
  session/impl_context.cpp session/pubsub_records.cpp session/impl_client.cpp
  session/impl_element.cpp session/vela_client.cpp session/vela_business_element.cpp
  session/impl_context_themes.cpp session/thread_sessions.cpp)
list(APPEND PYLO_TEST_SOURCES session/tests/pubsub_records_test.cpp session/tests/unconnected_test.cpp)
