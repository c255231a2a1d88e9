set(FRONTEND_SUPPORT_SOURCES
  support/idents.cpp support/string_memory.cpp support/exit_hooks.cpp
  support/messages.cpp support/copy_search.cpp)
set(FRONTEND_SUPPORT_TESTS support/tests/messages_test.cpp support/tests/copy_search_test.cpp
  support/tests/exit_hooks_test.cpp)
