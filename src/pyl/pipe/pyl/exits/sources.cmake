# Loading, chaining and initialising exits; the service and web exits of the
# send and receive roads.
list(APPEND PYL_SOURCES
  exits/core_service_table.cpp
  exits/exit_chain.cpp
  exits/exit_init.cpp
  exits/exit_lifecycle.cpp
  exits/exit_list.cpp
  exits/exit_loader.cpp
  exits/send_pass.cpp
  exits/service_exit_common.cpp
  exits/service_receive.cpp
  exits/service_send.cpp
  exits/service_send_call.cpp
  exits/thread_exit.cpp
  exits/web_exits.cpp)
list(APPEND PYL_TEST_SOURCES
  exits/tests/exit_framework_test.cpp
  exits/tests/service_actions_test.cpp
  exits/tests/thread_exit_test.cpp
  exits/tests/web_exits_test.cpp
  exits/tests/web_transform_test.cpp)
