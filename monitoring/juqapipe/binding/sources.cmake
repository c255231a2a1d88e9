# The binding to the monitoring model and the report tables.
list(APPEND JUQ_BINDING_SOURCES
  binding/agent_services.cpp
  binding/model_adapter.cpp)
