# Numbers, booleans, texts, byte blocks, dates, qualified names and
# durations of fields, and the record conversions of the last three.
list(APPEND ZEMHF_SOURCES values/field_access.cpp values/number_functions.cpp
     values/text_functions.cpp)
list(APPEND ZEMHF_TEST_SOURCES values/tests/number_functions_test.cpp
     values/tests/text_functions_test.cpp)
