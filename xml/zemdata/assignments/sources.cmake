# Field assignments: the chooser, the general assignments of values and
# arrays, the XML assignments and the element cleaner.
list(APPEND ZEMDATA_SOURCES
  assignments/assignment.cpp
  assignments/assignment_chooser.cpp
  assignments/general_assignments.cpp
  assignments/path_err_info.cpp
  assignments/ns_decl_map.cpp
  assignments/xml_assignment_chooser.cpp
  assignments/xml_content_assignment.cpp
  assignments/xml_doc_assignments.cpp
  assignments/xml_elem_cleaner.cpp
  assignments/xml_ns_names.cpp
  assignments/xml_read_source.cpp
  assignments/xml_same_decl_assignment.cpp
  assignments/xml_union.cpp
  assignments/xml_union_member.cpp
  assignments/xml_union_type_info.cpp)
list(APPEND ZEMDATA_assignments_TESTS
  assignments/tests/assignment_choice_test.cpp
  assignments/tests/general_assignment_test.cpp
  assignments/tests/compare_defaults_test.cpp
  assignments/tests/xml_assignment_test.cpp
  assignments/tests/xml_union_test.cpp)
