# The parser actor: its raw context over the reader and its position dumps;
# the parse plan of flat record layouts.
list(APPEND ZEMMDR_SOURCES parser/parser.cpp parser/position_dump.cpp parser/parse_road.cpp
     parser/record_plan.cpp parser/record_texts.cpp parser/record_text_writes.cpp
     parser/record_bytes.cpp)
list(APPEND ZEMMDR_TEST_SOURCES parser/tests/parser_test.cpp parser/tests/record_plan_test.cpp)
