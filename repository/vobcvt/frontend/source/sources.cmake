set(FRONTEND_SOURCE_SOURCES
  source/source_reader.cpp source/include_levels.cpp source/scanner.cpp source/scanner_texts.cpp
  source/replacing.cpp source/replacement_writer.cpp)
set(FRONTEND_SOURCE_TESTS source/tests/source_reader_test.cpp source/tests/scanner_test.cpp
  source/tests/replacing_test.cpp)
