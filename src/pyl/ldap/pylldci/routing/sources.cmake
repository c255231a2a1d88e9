# The subnet map of bridges, its reader/writer lock and the route cache.
list(APPEND PYLLDCI_SOURCES
  routing/read_write_lock.cpp
  routing/route_building.cpp
  routing/route_list.cpp
  routing/subnet_network.cpp
  routing/time_stamp.cpp)
list(APPEND PYLLDCI_STORE_TEST_SOURCES
  routing/tests/read_write_lock_test.cpp
  routing/tests/route_building_test.cpp
  routing/tests/subnet_network_test.cpp)
