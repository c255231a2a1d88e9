set(FRONTEND_GRAMMAR_SOURCES
  grammar/main_parser.cpp grammar/entry_actions.cpp grammar/clause_actions.cpp
  grammar/operand_actions.cpp grammar/expression_actions.cpp
  grammar/communication_actions.cpp grammar/report_actions.cpp)
set(FRONTEND_GRAMMAR_TESTS grammar/tests/main_grammar_test.cpp
  grammar/tests/communication_report_test.cpp)
