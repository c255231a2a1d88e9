# The LDIF file store behind "file:" URLs: the tree of entries, loading and
# saving, the operations, search filters and the monitor entry.
list(APPEND TEVCPP_SOURCES
  file_store/async.cpp
  file_store/connection.cpp
  file_store/filter.cpp
  file_store/ldif_reader.cpp
  file_store/ldif_values.cpp
  file_store/ldif_writer.cpp
  file_store/monitor.cpp
  file_store/node.cpp
  file_store/operations.cpp
  file_store/password_check.cpp
  file_store/record.cpp
  file_store/store.cpp)
list(APPEND TEVCPP_TEST_SOURCES
  file_store/tests/directory_cases_test.cpp
  file_store/tests/file_store_dn_test.cpp
  file_store/tests/file_store_test.cpp
  file_store/tests/ldif_record_cases_test.cpp
  file_store/tests/user_settings_test.cpp)
