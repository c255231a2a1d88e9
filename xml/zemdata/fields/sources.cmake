# Fields: names, paths and diagnostic names of every field, and the lookup
# of a field by path.
list(APPEND ZEMDATA_SOURCES
  fields/field_names.cpp
  fields/path_lookup.cpp
  fields/xml_field.cpp
  fields/xml_doc.cpp
  fields/xml_elem_id_less.cpp
  fields/xml_complex_types.cpp)

list(APPEND ZEMDATA_TEST_SOURCES
  fields/tests/path_lookup_test.cpp
  fields/tests/field_names_test.cpp
  fields/tests/xml_field_test.cpp
  fields/tests/xml_elem_id_less_test.cpp)
