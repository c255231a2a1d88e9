# The columns every report row builder writes, and a report request as the
# builders see it.
list(APPEND HOZMODEL_SOURCES
  rows/row_fields.cpp
  rows/row_request.cpp
  rows/install_hooks.cpp
  rows/deferred_release.cpp)
list(APPEND HOZMODEL_TEST_SOURCES
  rows/tests/row_fields_test.cpp
  rows/tests/intake_test.cpp
  rows/tests/channel_intake_test.cpp)
