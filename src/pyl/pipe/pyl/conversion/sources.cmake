# Code pages and message utilities: string and message translation, the
# buffers handed to callers, return messages and message rebuilding.
list(APPEND PYL_SOURCES
  conversion/checksum.cpp
  conversion/local_buffer.cpp
  conversion/message_rebuild.cpp
  conversion/message_translation.cpp
  conversion/return_message.cpp
  conversion/string_translation.cpp
  conversion/subject_style.cpp)
list(APPEND PYL_TEST_SOURCES
  conversion/tests/message_translation_test.cpp
  conversion/tests/message_utilities_test.cpp
  conversion/tests/return_message_test.cpp)
