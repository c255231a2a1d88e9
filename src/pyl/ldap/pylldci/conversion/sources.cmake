# The converter between typed entries and the directory back ends.
set(PYLLDCI_CONVERSION_SOURCES conversion/pyl_entry.cpp)
set(PYLLDCI_CONVERSION_TESTS conversion/tests/pyl_entry_test.cpp)
