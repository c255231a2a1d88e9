# The entry model: strings, attribute lists, the free-form entry, attribute
# tables, the control-block view, directory entries and the directory layout.
list(APPEND PYLLDCI_SOURCES
  entry_model/attrib_list.cpp
  entry_model/attrib_list_entry.cpp
  entry_model/attrib_list_sort.cpp
  entry_model/attrib_table_data.cpp
  entry_model/attrib_tables.cpp
  entry_model/control_block.cpp
  entry_model/dir_entry.cpp
  entry_model/dir_entry_io.cpp
  entry_model/directory_layout.cpp
  entry_model/dn_escape.cpp
  entry_model/free_form.cpp
  entry_model/free_form_ldap.cpp
  entry_model/free_form_mods.cpp
  entry_model/free_form_trace.cpp
  entry_model/ldap_names.cpp
  entry_model/text_array.cpp
  entry_model/text_match.cpp
  entry_model/vela_string.cpp
  entry_model/vela_string_vector.cpp)
list(APPEND PYLLDCI_MODEL_TEST_SOURCES
  entry_model/tests/attrib_list_test.cpp
  entry_model/tests/attrib_tables_test.cpp
  entry_model/tests/dir_entry_test.cpp
  entry_model/tests/dn_escape_test.cpp
  entry_model/tests/directory_layout_test.cpp
  entry_model/tests/free_form_test.cpp
  entry_model/tests/vela_string_test.cpp
  entry_model/tests/vela_string_vector_test.cpp)
