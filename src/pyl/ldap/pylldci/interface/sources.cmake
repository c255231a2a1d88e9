# The directory interface: opening, entry operations, bridge routes and
# settings.
list(APPEND PYLLDCI_SOURCES
  interface/dir_interface_bridges.cpp
  interface/dir_interface_entries.cpp
  interface/dir_interface_open.cpp
  interface/dir_interface_routes.cpp
  interface/dir_interface_settings.cpp
  interface/dir_interface_typed.cpp)
list(APPEND PYLLDCI_STORE_TEST_SOURCES interface/tests/dir_interface_test.cpp)
