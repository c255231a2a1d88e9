# Raw items: the primitive base (prefixes, restrictions, validation), binary
# fields and the literals of syntax objects.
list(APPEND ZEMMDR_SOURCES items/raw_primitive.cpp items/prefixes.cpp items/restrictions.cpp
     items/primitive_validation.cpp items/raw_binary.cpp items/raw_literals.cpp)
list(APPEND ZEMMDR_TEST_SOURCES items/tests/literals_test.cpp items/tests/binary_test.cpp
     items/tests/prefixes_test.cpp)
