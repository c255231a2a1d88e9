set(FRONTEND_TREE_SOURCES tree/tree.cpp tree/operand_words.cpp tree/qualification.cpp)
set(FRONTEND_TREE_TESTS tree/tests/tree_test.cpp tree/tests/operand_words_test.cpp)
