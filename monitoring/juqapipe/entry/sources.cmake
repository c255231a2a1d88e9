# The process entry: service form, forwarding and single instance, the
# agent's main routine, loader, start-up thread and end, and the state they
# share.
list(APPEND JUQ_SOURCES
  entry/agent_loader.cpp
  entry/agent_state.cpp
  entry/answer_watch.cpp
  entry/avo_main.cpp
  entry/forward_answer.cpp
  entry/forward_file.cpp
  entry/forward_turn.cpp
  entry/forwarding.cpp
  entry/heap_growth.cpp
  entry/is_program.cpp
  entry/service_form.cpp)
list(APPEND JUQ_TEST_SOURCES
  entry/tests/entry_test.cpp
  entry/tests/heap_growth_test.cpp)
