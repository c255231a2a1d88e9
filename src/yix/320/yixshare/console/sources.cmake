# The option parser and the console menus.
list(APPEND YIXSHR_SOURCES console/command_parser.cpp console/console_menus.cpp)
list(APPEND YIXSHR_TEST_SOURCES
  console/tests/command_parser_test.cpp console/tests/action_menu_test.cpp)
