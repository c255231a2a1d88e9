set(FRONTEND_NAMES_SOURCES names/terminals.cpp names/keyword_table.cpp)
set(FRONTEND_NAMES_TESTS names/tests/keyword_table_test.cpp)
