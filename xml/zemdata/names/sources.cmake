# XML names, qualified-name values and sub-field identifiers; field paths.
list(APPEND ZEMDATA_SOURCES
  names/name_errors.cpp
  names/xml_name.cpp
  names/xml_qname.cpp
  names/xml_id.cpp
  names/field_path.cpp
  names/path_parse.cpp)

list(APPEND ZEMDATA_TEST_SOURCES
  names/tests/xml_name_test.cpp
  names/tests/field_identity_test.cpp
  names/tests/path_parse_test.cpp)
