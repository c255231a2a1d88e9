# Handles, thread contexts, connections, memory blocks, mutexes, the call gate
# and call record, themes, the trace and the recorded error of a call.
list(APPEND PYL_SOURCES
  core/buffer_blocks.cpp
  core/call_gate.cpp
  core/call_parties.cpp
  core/call_record.cpp
  core/connection.cpp
  core/exit_guard.cpp
  core/failure_trace.cpp
  core/ffdc_ring.cpp
  core/handle_table.cpp
  core/live_addresses.cpp
  core/ils_data.cpp
  core/log_level.cpp
  core/persistent_trailers.cpp
  core/pyl_mutex.cpp
  core/record_error.cpp
  core/route_handles.cpp
  core/route_names.cpp
  core/sys_config.cpp
  core/sys_log.cpp
  core/theme_exit_list.cpp
  core/theme_handles.cpp
  core/theme_ids.cpp
  core/thread_config.cpp
  core/thread_context.cpp
  core/trailer_state.cpp)
list(APPEND PYL_TEST_SOURCES
  core/tests/buffer_blocks_test.cpp
  core/tests/call_gate_test.cpp
  core/tests/child_process.cpp
  core/tests/failure_trace_test.cpp
  core/tests/ffdc_ring_test.cpp
  core/tests/handle_table_test.cpp
  core/tests/live_addresses_test.cpp
  core/tests/hex_fields_test.cpp
  core/tests/ils_data_test.cpp
  core/tests/persistent_trailers_test.cpp
  core/tests/record_error_test.cpp
  core/tests/route_handles_test.cpp
  core/tests/scoped_env.cpp
  core/tests/test_support.cpp
  core/tests/theme_exit_list_test.cpp
  core/tests/theme_test.cpp
  core/tests/thread_context_test.cpp)
