# Sample XML documents: the schema model of a definition walked into a DOM.
list(APPEND ZEMMDR_SOURCES xmlsample/gen_state.cpp xmlsample/dom_filler.cpp
     xmlsample/schema_traversal.cpp xmlsample/schema_traversal_groups.cpp
     xmlsample/sample_checks.cpp xmlsample/generate_xml.cpp)
list(APPEND ZEMMDR_XML_TEST_SOURCES xmlsample/tests/gen_state_test.cpp
     xmlsample/tests/schema_traversal_test.cpp xmlsample/tests/generate_xml_test.cpp)
