# The settings record, the ranged settings of the environment and the node
# entry, the install folder and the password cipher.
list(APPEND JUQ_SOURCES
  settings/global_info.cpp
  settings/install_dir.cpp
  settings/master_tls.cpp
  settings/password_cipher.cpp
  settings/ranged_setting.cpp)
list(APPEND JUQ_TEST_SOURCES
  settings/tests/settings_test.cpp)
