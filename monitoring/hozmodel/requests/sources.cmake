# Report requests: their links to elements and services, the frame of
# their reads and the server status, end-to-end status and instance rows.
list(APPEND HOZMODEL_SOURCES
  requests/stat_ref.cpp
  requests/data_item.cpp
  requests/queue_location.cpp
  requests/status_rows.cpp)
list(APPEND HOZMODEL_TEST_SOURCES
  requests/tests/queue_location_test.cpp
  requests/tests/status_rows_test.cpp
  requests/tests/data_items_test.cpp)
