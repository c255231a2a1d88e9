# The converter between typed entries and the directory back ends.
list(APPEND PYLLDCI_SOURCES conversion/pyl_entry.cpp)
list(APPEND PYLLDCI_STORE_TEST_SOURCES conversion/tests/pyl_entry_test.cpp)
