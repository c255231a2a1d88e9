# The take-action and automation commands.
list(APPEND JUQ_SOURCES
  commands/agent_commands.cpp
  commands/command_options.cpp
  commands/command_result_text.cpp)
list(APPEND JUQ_TEST_SOURCES
  commands/tests/agent_commands_test.cpp
  commands/tests/command_rows_test.cpp)
