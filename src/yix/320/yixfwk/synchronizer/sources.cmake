# The synchronizer that runs a plug-in: its thread, its wait for work and
# its hand-over of the plug-in's work.
list(APPEND YIXFW320_SOURCES synchronizer/plugin_synchronizer.cpp synchronizer/operation.cpp
  synchronizer/sends.cpp synchronizer/own_roles.cpp synchronizer/factory.cpp)

# Over real role threads and yixear: in the connector program.
list(APPEND YIXFW320_CONNECTOR_TEST_SOURCES synchronizer/tests/plugin_synchronizer_test.cpp
  synchronizer/tests/shell_transaction_test.cpp synchronizer/tests/own_receiving_test.cpp
  synchronizer/tests/stale_event_test.cpp synchronizer/tests/shell_ending_test.cpp
  synchronizer/tests/shell_commit_together_test.cpp synchronizer/tests/shell_retry_wait_test.cpp
  synchronizer/tests/shell_outbound_unit_test.cpp synchronizer/tests/vanished_transaction_test.cpp
  synchronizer/tests/shell_held_response_test.cpp synchronizer/tests/cancelled_get_counts.cpp
  synchronizer/tests/shell_data_completing_test.cpp synchronizer/tests/shell_stored_outbound_test.cpp)
