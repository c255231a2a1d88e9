# Route names and route cache, queue layer, transport manager and the
# transport-data service.
list(APPEND PYL_CORE_SOURCES
  queue_admin.cpp
  queue_messages.cpp
  queue_routes.cpp
  queue_services.cpp
  route_cache.cpp
  route_cache_settings.cpp
  route_resolve.cpp
  route_terminate.cpp
  transport_admin.cpp
  transport_calls.cpp
  transport_data.cpp
  transport_routes.cpp)

list(APPEND PYL_CORE_TEST_SOURCES
  tests/loopback_transport_test.cpp
  tests/queue_layer_test.cpp
  tests/route_cache_test.cpp
  tests/route_names_test.cpp
  tests/transport_manager_test.cpp)

# Sending and receiving messages, with the service exits on both roads.
list(APPEND PYL_CORE_SOURCES
  service_exit_common.cpp
  service_receive.cpp
  service_send.cpp
  service_send_call.cpp)
list(APPEND PYL_CORE_SOURCES
  core_put.cpp
  core_receive.cpp
  core_send.cpp
  message_receive.cpp
  message_send.cpp
  message_status.cpp)
list(APPEND PYL_CORE_TEST_SOURCES
  tests/service_actions_test.cpp)
list(APPEND PYL_CORE_TEST_SOURCES
  tests/message_road_edge_test.cpp
  tests/message_road_fixture.cpp
  tests/message_road_test.cpp)
