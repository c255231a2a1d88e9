# Sample records: a record container filled with sample values.
list(APPEND ZEMMDR_SOURCES samples/gen_filler.cpp samples/gen_filler_xml_doc.cpp)
list(APPEND ZEMMDR_TEST_SOURCES samples/tests/gen_filler_test.cpp)
