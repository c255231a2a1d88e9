# The XML Schema model of an XML document definition: grammar values,
# construction and grammar hand-over, composition and the queries.
list(APPEND ZEMMDR_SOURCES xmlschema/grammar_value_mdr.cpp xmlschema/xml_schema_mdr.cpp
     xmlschema/schema_compose.cpp xmlschema/schema_queries.cpp)
list(APPEND ZEMMDR_XSD_TEST_SOURCES xmlschema/tests/xml_schema_mdr_test.cpp xmlschema/tests/grammar_reuse_test.cpp
     xmlschema/tests/schema_documents_test.cpp xmlschema/tests/union_members_test.cpp)
