# Messages: the message implementation and the 3.1 compatibility switch,
# the parse and create steps over the data-core facade, and ZemMessage.
# Their tests own the process's repository connection and the switch, so
# they run in programs of their own.
list(APPEND ZEMPHF_SOURCES messages/msg_impl.cpp messages/message_steps.cpp
     messages/zem_message.cpp)
set(ZEMPHF_MESSAGE_TEST_SOURCES messages/tests/zem_message_test.cpp)
set(ZEMPHF_COMPAT_TEST_SOURCES messages/tests/compat_switch_test.cpp)
