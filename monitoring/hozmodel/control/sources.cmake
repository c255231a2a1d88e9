# Starting and stopping an element's processes, the operator commands and
# the replies of subsystems.
list(APPEND HOZMODEL_SOURCES
  control/command_status.cpp
  control/process_control.cpp
  control/commands.cpp
  control/requester_words.cpp
  control/subsystem_replies.cpp)
list(APPEND HOZMODEL_TEST_SOURCES
  control/tests/process_control_test.cpp
  control/tests/subsystem_replies_test.cpp)
