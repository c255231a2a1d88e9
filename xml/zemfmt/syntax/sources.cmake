# Syntax objects (tags, lengths, delimiters, suffixes, pads), their lockers
# and their part in the stopper protocol of the reader.
list(APPEND ZEMMDR_SOURCES syntax/syntax_object.cpp syntax/so_locker.cpp
     syntax/syntax_validation.cpp)
list(APPEND ZEMMDR_TEST_SOURCES syntax/tests/syntax_object_test.cpp)
