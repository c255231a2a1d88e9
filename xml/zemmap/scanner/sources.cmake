# The scanners of both languages: character classes, words, numbers and
# strings, token positions and the error record.
list(APPEND ZEMMAP_SOURCES
  scanner/text_position.cpp
  scanner/char_class.cpp
  scanner/word_tables.cpp
  scanner/map_scanner.cpp
  scanner/literals.cpp)

list(APPEND ZEMMAP_TEST_SOURCES
  scanner/tests/scanner_test.cpp)
