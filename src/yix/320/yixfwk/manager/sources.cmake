# The framework's entry and the connector manager.
list(APPEND YIXFW320_SOURCES manager/manager.cpp manager/manager_dialog.cpp
  manager/control_server.cpp manager/held_wait_notices.cpp manager/control_receive_retry.cpp)
list(APPEND YIXFW320_TEST_SOURCES manager/tests/decode_request_test.cpp
  manager/tests/held_wait_notices_test.cpp manager/tests/control_receive_retry_test.cpp)
