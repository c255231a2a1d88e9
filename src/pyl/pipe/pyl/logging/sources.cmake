# User log, event log, failure-trace dump and the settings they read.
list(APPEND PYL_SOURCES
  logging/do_write_log.cpp
  logging/ffdc_dump.cpp
  logging/ffdc_dump_file.cpp
  logging/ffdc_dump_name.cpp
  logging/hex_dump.cpp
  logging/log_event.cpp
  logging/log_line.cpp
  logging/log_validate.cpp
  logging/parse_line.cpp
  logging/setting_words.cpp
  logging/user_log_file.cpp)
list(APPEND PYL_TEST_SOURCES
  logging/tests/event_log_test.cpp
  logging/tests/ffdc_dump_test.cpp
  logging/tests/log_validate_test.cpp
  logging/tests/logging_fixture.cpp
  logging/tests/sys_config_test.cpp
  logging/tests/user_log_file_test.cpp
  logging/tests/user_log_line_test.cpp)
