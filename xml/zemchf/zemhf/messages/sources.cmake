# Create, parse, write out, close, free, and the emptiness test.
list(APPEND ZEMHF_SOURCES messages/message_functions.cpp)
list(APPEND ZEMHF_TEST_SOURCES messages/tests/message_functions_test.cpp)
