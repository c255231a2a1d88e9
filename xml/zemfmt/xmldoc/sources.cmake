# The XML document bound to a definition and the definition bridge.
list(APPEND ZEMMDR_SOURCES xmldoc/mdr_definition.cpp xmldoc/union_members.cpp xmldoc/xml_doc_mdr.cpp)
