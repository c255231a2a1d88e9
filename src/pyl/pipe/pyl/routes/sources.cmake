# Route names, the route cache, the queue layer, the transport manager and
# the transport-data service.
list(APPEND PYL_SOURCES
  routes/queue_admin.cpp
  routes/queue_messages.cpp
  routes/queue_routes.cpp
  routes/queue_services.cpp
  routes/route_cache.cpp
  routes/route_cache_settings.cpp
  routes/route_resolve.cpp
  routes/route_terminate.cpp
  routes/transport_admin.cpp
  routes/transport_advisory.cpp
  routes/transport_calls.cpp
  routes/transport_data.cpp
  routes/transport_routes.cpp)
list(APPEND PYL_TEST_SOURCES
  routes/tests/loopback_transport_test.cpp
  routes/tests/queue_layer_test.cpp
  routes/tests/route_cache_test.cpp
  routes/tests/route_names_test.cpp
  routes/tests/transport_advisory_test.cpp
  routes/tests/transport_manager_test.cpp)
