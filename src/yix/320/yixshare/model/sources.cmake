# The configuration tree: holders, elements, typed getters, retry waits and
# Validate.
list(APPEND YIXSHR_SOURCES
  model/config_data.cpp model/config_elements.cpp model/dispatcher_config.cpp
  model/connector_config.cpp model/err_config.cpp model/restart_pause.cpp model/validate.cpp)
list(APPEND YIXSHR_TEST_SOURCES
  model/tests/config_model_test.cpp model/tests/validate_test.cpp
  model/tests/concurrent_status_test.cpp model/tests/restart_pause_test.cpp)
