# Parsing and writing XML by a definition: the buffer input source with
# the definition's document type declaration, the parser and the writer.
list(APPEND ZEMMDR_SOURCES xmlinput/buf_input_source.cpp xmlinput/doc_type_decl.cpp xmlinput/doc_schemas.cpp
     xmlinput/xml_parser_mdr.cpp xmlinput/parse_doc_mdr.cpp xmlinput/nesting_depth.cpp xmlinput/xml_writer_mdr.cpp)
list(APPEND ZEMMDR_XML_TEST_SOURCES xmlinput/tests/xml_mdr_io_test.cpp xmlinput/tests/nesting_depth_test.cpp)
