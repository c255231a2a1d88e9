list(APPEND PYLO_SOURCES
  messages/impl_message.cpp messages/impl_incoming.cpp messages/impl_outgoing.cpp
  messages/impl_exception_message.cpp messages/vela_messages.cpp messages/vela_storable.cpp
  messages/vela_pubsub.cpp)
list(APPEND PYLO_TEST_SOURCES messages/tests/messages_test.cpp)
