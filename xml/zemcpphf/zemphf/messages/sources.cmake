# Messages: the message implementation and the 3.1 compatibility switch,
# the parse and create steps over the data-core facade, and ZemMessage.
list(APPEND ZEMPHF_SOURCES messages/msg_impl.cpp messages/message_steps.cpp
     messages/zem_message.cpp)
