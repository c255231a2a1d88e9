# Code-page converters of records and the byte-order helpers.
list(APPEND ZEMMDR_SOURCES nls/nls.cpp nls/byte_table.cpp nls/byte_order.cpp)
list(APPEND ZEMMDR_TEST_SOURCES nls/tests/nls_test.cpp)
