# Elements: typed fields, the element base, the element field and the
# standalone document.
list(APPEND ZEMDATA_SOURCES
  elements/typed_field.cpp
  elements/elem_base.cpp
  elements/elem_create.cpp
  elements/dom_append.cpp
  elements/elem_node.cpp
  elements/elem_text.cpp
  elements/elem_value.cpp
  elements/elem_clear.cpp
  elements/doc_standalone.cpp)

list(APPEND ZEMDATA_elements_TESTS
  elements/tests/doc_test.cpp
  elements/tests/elem_test.cpp
  elements/tests/typed_field_test.cpp
  elements/tests/elem_base_test.cpp
  elements/tests/dom_append_test.cpp)
