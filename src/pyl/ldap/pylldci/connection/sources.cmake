# The directory connection base, its search results and the LDIF file
# connection.
list(APPEND PYLLDCI_SOURCES
  connection/dir_connection.cpp
  connection/file_connection.cpp
  connection/file_connection_read.cpp
  connection/file_connection_write.cpp
  connection/file_store_state.cpp
  connection/search_result.cpp)
list(APPEND PYLLDCI_STORE_TEST_SOURCES
  connection/tests/dir_connection_test.cpp
  connection/tests/file_connection_test.cpp
  connection/tests/search_result_test.cpp)
