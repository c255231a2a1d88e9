# Record containers: the tree a record is held in, and the field types.
list(APPEND ZEMMDR_SOURCES containers/raw_field_type.cpp containers/raw_field.cpp
     containers/raw_group.cpp containers/raw_array.cpp containers/raw_primitive.cpp
     containers/raw_primitive_number.cpp containers/raw_primitive_text.cpp)
list(APPEND ZEMMDR_TEST_SOURCES containers/tests/raw_containers_test.cpp)
