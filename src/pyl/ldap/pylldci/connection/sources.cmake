# The directory connection base, its search results and the LDIF file
# connection.
set(PYLLDCI_CONNECTION_SOURCES
  connection/search_result.cpp connection/dir_connection.cpp
  connection/file_connection.cpp connection/file_connection_read.cpp connection/file_connection_write.cpp
  connection/file_store_state.cpp)
set(PYLLDCI_CONNECTION_TESTS
  connection/tests/search_result_test.cpp connection/tests/dir_connection_test.cpp
  connection/tests/file_connection_test.cpp)
