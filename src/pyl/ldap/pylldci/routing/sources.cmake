# The subnet map of bridges and its reader/writer lock.
set(PYLLDCI_ROUTING_SOURCES
  routing/time_stamp.cpp routing/read_write_lock.cpp routing/subnet_network.cpp
  routing/route_list.cpp routing/route_building.cpp)
set(PYLLDCI_ROUTING_TESTS routing/tests/subnet_network_test.cpp routing/tests/read_write_lock_test.cpp
  routing/tests/route_building_test.cpp)
