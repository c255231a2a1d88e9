# The parse entry and the node building shared by the two generated parsers
# (the grammar files themselves are listed in ../CMakeLists.txt).
list(APPEND ZEMMAP_SOURCES
  grammar/parse_context.cpp
  grammar/parse_entry.cpp)

list(APPEND ZEMMAP_TEST_SOURCES
  grammar/tests/tree_printer.cpp
  grammar/tests/grammar_test.cpp
  grammar/tests/compat_grammar_test.cpp)
