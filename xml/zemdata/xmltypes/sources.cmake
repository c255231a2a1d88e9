# XML type information: complex types of XML fields, the built-in value
# table, lists, QNames and xsi:type, and the value handlers.
list(APPEND ZEMDATA_SOURCES
  xmltypes/builtin_types.cpp xmltypes/pattern.cpp xmltypes/type_info.cpp
  xmltypes/simple_type_infos.cpp xmltypes/sample_values.cpp xmltypes/type_handler.cpp
  xmltypes/atomic_handlers.cpp xmltypes/double_handler.cpp xmltypes/nan_text.cpp
  xmltypes/qname.cpp xmltypes/list_type_info.cpp xmltypes/list_array.cpp xmltypes/list_handler.cpp)
list(APPEND ZEMDATA_xmltypes_TESTS
  xmltypes/tests/type_info_test.cpp xmltypes/tests/handler_test.cpp
  xmltypes/tests/sample_test.cpp xmltypes/tests/qname_test.cpp
  xmltypes/tests/list_test.cpp xmltypes/tests/fields_test.cpp
  xmltypes/tests/double_field_test.cpp xmltypes/tests/nan_field_test.cpp)
