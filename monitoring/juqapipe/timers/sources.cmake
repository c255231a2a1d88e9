# The framework timers and the agent's periodic checks.
list(APPEND JUQ_SOURCES
  timers/agent_timers.cpp)
list(APPEND JUQ_TEST_SOURCES
  timers/tests/agent_timers_test.cpp)
