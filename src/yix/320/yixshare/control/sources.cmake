# The control exchange's documents and their base class.
list(APPEND YIXSHR_SOURCES control/message_record.cpp
  control/base_connector.cpp)
list(APPEND YIXSHR_TEST_SOURCES control/tests/base_connector_test.cpp)
