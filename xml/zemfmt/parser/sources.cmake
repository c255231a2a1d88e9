# The parser actor: its raw context over the reader and its position dumps.
list(APPEND ZEMMDR_SOURCES parser/parser.cpp parser/position_dump.cpp parser/parse_road.cpp)
list(APPEND ZEMMDR_TEST_SOURCES parser/tests/parser_test.cpp)
