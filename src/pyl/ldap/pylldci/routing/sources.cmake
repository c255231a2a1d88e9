# The subnet map of bridges and its reader/writer lock.
set(PYLLDCI_ROUTING_SOURCES routing/read_write_lock.cpp routing/subnet_network.cpp)
set(PYLLDCI_ROUTING_TESTS routing/tests/subnet_network_test.cpp routing/tests/read_write_lock_test.cpp)
