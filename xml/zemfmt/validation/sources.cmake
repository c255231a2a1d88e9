# The validator actor and the validation entry of the record engine.
list(APPEND ZEMMDR_SOURCES validation/validator.cpp validation/xml_format_handling.cpp
     validation/mdr_utils.cpp validation/validate_def.cpp)
list(APPEND ZEMMDR_TEST_SOURCES validation/tests/validator_test.cpp)
