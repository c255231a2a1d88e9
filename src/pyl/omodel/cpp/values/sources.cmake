list(APPEND PYLO_SOURCES
  values/impl_msg_id.cpp values/impl_security.cpp values/impl_ils_data.cpp values/kept_ils_data.cpp values/own_ils_block.cpp values/remade_ils_block.cpp
  values/impl_log_info.cpp values/impl_dir_access.cpp values/owned_text.cpp
  values/vela_shared_values.cpp values/vela_plain_values.cpp)
list(APPEND PYLO_TEST_SOURCES values/tests/values_test.cpp values/tests/kept_names_test.cpp)
