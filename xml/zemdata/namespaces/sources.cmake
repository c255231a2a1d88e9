# Namespaces and attributes: declarations on element fields, prefix
# resolution and translation, declarations written into the DOM, and the
# attribute field.
list(APPEND ZEMDATA_SOURCES
  namespaces/ns_dom.cpp
  namespaces/ns_search.cpp
  namespaces/ns_declarations.cpp
  namespaces/ns_resolution.cpp
  namespaces/ns_prefixes.cpp
  namespaces/ns_dom_decls.cpp
  namespaces/xml_attr.cpp)

list(APPEND ZEMDATA_namespaces_TESTS
  namespaces/tests/ns_dom_test.cpp
  namespaces/tests/ns_search_test.cpp
  namespaces/tests/ns_declarations_test.cpp
  namespaces/tests/ns_dom_fields_test.cpp
  namespaces/tests/ns_definition_test.cpp
  namespaces/tests/xml_attr_test.cpp
  namespaces/tests/xml_attr_schema_test.cpp)
