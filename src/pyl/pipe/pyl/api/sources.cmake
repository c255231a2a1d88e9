# The exported function API: its frame, checks and the calls themselves.
list(APPEND PYL_SOURCES
  api/api_bridge.cpp
  api/api_build_theme.cpp
  api/api_checks.cpp
  api/api_connection_exists.cpp
  api/api_directory.cpp
  api/api_ete_events.cpp
  api/api_error_reports.cpp
  api/api_errors_buffers.cpp
  api/api_frame.cpp
  api/api_initialize.cpp
  api/api_interpret_format.cpp
  api/api_put_get.cpp
  api/api_put_steps.cpp
  api/api_query_context.cpp
  api/api_query_result.cpp
  api/api_query_theme.cpp
  api/api_storage_queues.cpp
  api/api_store_error.cpp
  api/api_syncpoint_log_ils.cpp
  api/api_theme_input.cpp
  api/api_wait_cancel.cpp)
# Its tests are a program of their own (pyl_api_tests).
set(PYL_API_TEST_SOURCES
  api/tests/api_bridge_test.cpp
  api/tests/api_calls_test.cpp
  api/tests/api_context_test.cpp
  api/tests/api_directory_test.cpp
  api/tests/api_failure_dump_test.cpp
  api/tests/api_fixture.cpp
  api/tests/api_frame_test.cpp
  api/tests/api_initialize_test.cpp
  api/tests/api_messages_test.cpp
  api/tests/api_storage_queue_test.cpp
  api/tests/api_theme_test.cpp)
