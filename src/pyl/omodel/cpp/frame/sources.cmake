list(APPEND PYLO_SOURCES
  frame/frame_types.cpp frame/trace_stream.cpp frame/method_trace.cpp frame/impl_error.cpp
  frame/vela_error.cpp frame/vela_theme.cpp frame/impl_connection_owner.cpp)
list(APPEND PYLO_TEST_SOURCES frame/tests/frame_test.cpp frame/tests/error_test.cpp)
