# The control exchange's documents, their base class, the client end and the server end.
list(APPEND YIXSHR_SOURCES control/message_record.cpp
  control/base_connector.cpp
  control/client_connector.cpp
  control/put_deadline.cpp
  control/client_request.cpp
  control/client_answers.cpp
  control/server_connector.cpp
  control/server_check.cpp
  control/server_answers.cpp)
list(APPEND YIXSHR_TEST_SOURCES control/tests/base_connector_test.cpp)
