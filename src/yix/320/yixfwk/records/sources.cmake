# The stored records' base, the TID hash, the messages and user data with
# their stored records, the stored theme and the messages' side arrays.
list(APPEND YIXFW320_SOURCES
  records/storable.cpp records/side_arrays.cpp records/message.cpp records/vela_message.cpp
  records/vela_message_core.cpp records/plugin_data.cpp records/common_data.cpp
  records/theme_sections.cpp)
list(APPEND YIXFW320_TEST_SOURCES
  records/tests/side_arrays_test.cpp records/tests/vela_message_test.cpp
  records/tests/plugin_data_test.cpp records/tests/record_golden_test.cpp)
