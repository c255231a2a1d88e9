# The LDIF flat-file store: lock table, pointer list, hash table, the
# wildcard module, objects, the store with its load, save and scans, and
# its search filter.
list(APPEND PYLLDCI_SOURCES
  flat_file/ff_filter.cpp
  flat_file/ff_object.cpp
  flat_file/ff_wildcard.cpp
  flat_file/flat_file_db.cpp
  flat_file/flat_file_load.cpp
  flat_file/flat_file_save.cpp
  flat_file/flat_file_scan.cpp
  flat_file/pyl_hashtable.cpp
  flat_file/pyl_llist.cpp
  flat_file/pyl_lock.cpp)
list(APPEND PYLLDCI_STORE_TEST_SOURCES
  flat_file/tests/attribute_element_test.cpp
  flat_file/tests/containers_test.cpp
  flat_file/tests/directory_cases_test.cpp
  flat_file/tests/ff_filter_test.cpp
  flat_file/tests/flat_file_db_test.cpp
  flat_file/tests/flat_file_save_test.cpp
  flat_file/tests/ldif_record_cases_test.cpp
  flat_file/tests/store_test_support.cpp
  flat_file/tests/wildcard_test.cpp)
