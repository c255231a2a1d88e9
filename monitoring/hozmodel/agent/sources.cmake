# The agent's side as the model sees it: the services it calls, with a
# default that has no directory or framework, and the table of the other
# areas' operations.
list(APPEND HOZMODEL_SOURCES
  agent/agent_services.cpp
  agent/model_hooks.cpp
  agent/model_report.cpp)
list(APPEND HOZMODEL_TEST_SOURCES
  agent/tests/agent_defaults_test.cpp)
