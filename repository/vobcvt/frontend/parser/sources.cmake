set(FRONTEND_PARSER_SOURCES parser/lalr_parser.cpp)
set(FRONTEND_PARSER_TESTS parser/tests/lalr_parser_test.cpp parser/tests/toy_grammar.cpp)
