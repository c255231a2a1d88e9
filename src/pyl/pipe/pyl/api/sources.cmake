# The exported function API: its frame, checks and the calls themselves.
list(APPEND PYL_CORE_SOURCES
  api/api_checks.cpp
  api/api_error_reports.cpp
  api/api_errors_buffers.cpp
  api/api_frame.cpp
  api/api_initialize.cpp
  api/api_interpret_format.cpp
  api/api_put_get.cpp
  api/api_put_steps.cpp
  api/api_store_error.cpp
  api/api_syncpoint_log_ils.cpp)
