# Record strings, pads and justification, and the definition helper of
# group validation.
list(APPEND ZEMMDR_SOURCES strings/raw_string.cpp strings/pads.cpp strings/data_def_helper.cpp)
list(APPEND ZEMMDR_TEST_SOURCES strings/tests/pads_test.cpp strings/tests/raw_string_test.cpp)
