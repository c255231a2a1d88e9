# The queue-manager file: SQLite access, the schema and its checks, the
# checksums of stored messages, where the files live.
list(APPEND PYLMQS5_SOURCES
  file_store/sql.cpp
  file_store/frame_writes.cpp
  file_store/log_frame_copies.cpp
  file_store/private_file.cpp
  file_store/queue_manager_presence.cpp
  file_store/message_check.cpp
  file_store/crc32_fold.cpp
  file_store/qmgr_location.cpp
  file_store/qmgr_schema.cpp)
list(APPEND PYLMQS5_TEST_SOURCES
  file_store/tests/names_test.cpp
  file_store/tests/file_mode_test.cpp
  file_store/tests/schema_test.cpp
  file_store/tests/frame_writes_test.cpp
  file_store/tests/crc32_fold_test.cpp
  file_store/tests/prepared_statements_test.cpp
  file_store/tests/log_frame_copies_test.cpp
  file_store/tests/message_checksum_test.cpp)
