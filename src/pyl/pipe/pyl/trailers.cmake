# Trailer block, route trailer processing, service trailers and the message
# utilities of the send and receive paths.
list(APPEND PYL_CORE_SOURCES
  message_rebuild.cpp
  native_trailer.cpp
  route_trailer_receive.cpp
  service_trailer_header.cpp
  service_trailer_receive.cpp
  service_trailer_send.cpp
  service_trailer_walk.cpp
  trailer_send.cpp
  trailer_split.cpp)

list(APPEND PYL_CORE_TEST_SOURCES
  tests/service_trailers_test.cpp
  tests/trailer_round_trip_test.cpp)

# Code-page conversion of messages, the buffers of send and receive, and
# transport advisories.
list(APPEND PYL_CORE_SOURCES
  local_buffer.cpp
  message_translation.cpp
  return_message.cpp
  sys_log.cpp
  transport_advisory.cpp)

list(APPEND PYL_CORE_TEST_SOURCES
  tests/message_translation_test.cpp
  tests/return_message_test.cpp
  tests/transport_advisory_test.cpp)
