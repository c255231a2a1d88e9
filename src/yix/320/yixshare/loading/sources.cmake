# The front end, the two directory loaders and the control block's error
# text (the loaders themselves are tested over the directory in
# tests/connector_config).
list(APPEND YIXSHR_SOURCES
  loading/directory_error_text.cpp loading/ext_configuration_data.cpp
  loading/configuration_data.cpp loading/dd_configuration_data.cpp
  loading/ls_configuration_data.cpp)
list(APPEND YIXSHR_TEST_SOURCES loading/tests/directory_error_text_test.cpp)
