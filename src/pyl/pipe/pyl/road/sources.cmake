# Connection set-up and configuration; sending, putting and receiving
# messages and their status.
list(APPEND PYL_SOURCES
  road/connection_config.cpp
  road/connection_setup.cpp
  road/core_put.cpp
  road/core_receive.cpp
  road/core_send.cpp
  road/environment_setup.cpp
  road/message_receive.cpp
  road/message_send.cpp
  road/message_status.cpp)
list(APPEND PYL_TEST_SOURCES
  road/tests/connection_setup_test.cpp
  road/tests/element_settings_test.cpp
  road/tests/hostile_receive_test.cpp
  road/tests/message_road_concurrency_test.cpp
  road/tests/message_road_edge_test.cpp
  road/tests/message_road_fixture.cpp
  road/tests/message_road_test.cpp
  road/tests/service_exit_trace_test.cpp)
