set(FRONTEND_TREE_SOURCES tree/tree.cpp tree/tree_make.cpp)
set(FRONTEND_TREE_TESTS tree/tests/tree_test.cpp)
