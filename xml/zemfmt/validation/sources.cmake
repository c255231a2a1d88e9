# The validator actor and the checks of XML document definitions.
list(APPEND ZEMMDR_SOURCES validation/validator.cpp validation/xml_format_handling.cpp
     validation/mdr_utils.cpp)
list(APPEND ZEMMDR_TEST_SOURCES validation/tests/validator_test.cpp)
