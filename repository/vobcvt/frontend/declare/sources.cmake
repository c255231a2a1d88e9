set(FRONTEND_DECLARE_SOURCES declare/declarations.cpp declare/name_check.cpp)
set(FRONTEND_DECLARE_TESTS declare/tests/declarations_test.cpp)
