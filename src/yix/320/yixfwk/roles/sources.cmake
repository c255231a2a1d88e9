# The dispatcher's components and the routing of its events to their role
# threads; threads/ holds the four role threads over yixRecoverable.
list(APPEND YIXFW320_SOURCES roles/component.cpp roles/server.cpp roles/client.cpp roles/identity.cpp
  roles/dispatcher_settings.cpp roles/dispatcher.cpp roles/dispatcher_events.cpp
  roles/dispatcher_direct.cpp roles/dispatcher_named.cpp
  roles/dispatcher_lookup.cpp roles/synchronizer.cpp
  roles/threads/recoverable.cpp roles/threads/role_body.cpp roles/threads/role_messages.cpp
  roles/threads/sender.cpp roles/threads/sender_answers.cpp roles/threads/sender_unrouted.cpp
  roles/threads/exporter.cpp roles/threads/reporter.cpp
  roles/threads/importer.cpp roles/threads/responder.cpp roles/threads/standard_roles.cpp
  roles/threads/cancelled_get.cpp)
list(APPEND YIXFW320_TEST_SOURCES roles/tests/component_test.cpp roles/tests/dispatcher_settings_test.cpp
  roles/tests/dispatcher_test.cpp roles/tests/dispatcher_routing_test.cpp
  roles/tests/dispatcher_control_test.cpp roles/tests/dispatcher_direct_test.cpp
  roles/tests/dispatcher_ending_test.cpp)
# The role threads run on connections with yixear: in the connector program.
list(APPEND YIXFW320_CONNECTOR_TEST_SOURCES roles/tests/client_roles_test.cpp
  roles/tests/server_roles_test.cpp roles/tests/recoverable_test.cpp roles/tests/exchange_test.cpp
  roles/tests/dispatcher_exchange_test.cpp roles/tests/empty_waits_test.cpp)
