# The directory interface: opening, entry operations, bridge routes and
# settings.
set(PYLLDCI_INTERFACE_SOURCES
  interface/public_entry.cpp interface/dir_interface_open.cpp interface/dir_interface_entries.cpp
  interface/dir_interface_typed.cpp interface/dir_interface_bridges.cpp
  interface/dir_interface_settings.cpp interface/dir_interface_routes.cpp)
set(PYLLDCI_INTERFACE_TESTS interface/tests/dir_interface_test.cpp)
