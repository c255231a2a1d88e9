# Child fields: element scalars and arrays, processing instructions, unknown
# elements and an element's bookkeeping of its child fields.
list(APPEND ZEMDATA_SOURCES
  child_fields/elem_scalar.cpp
  child_fields/elem_array.cpp
  child_fields/elem_array_child.cpp
  child_fields/elem_array_root.cpp
  child_fields/elem_array_item.cpp
  child_fields/elem_unknown.cpp
  child_fields/pi_single.cpp
  child_fields/child_slots.cpp
  child_fields/child_lookup.cpp
  child_fields/elem_name_index.cpp
  child_fields/child_id_list.cpp)

list(APPEND ZEMDATA_child_fields_TESTS
  child_fields/tests/elem_array_test.cpp
  child_fields/tests/pi_unknown_test.cpp
  child_fields/tests/child_lookup_test.cpp)
