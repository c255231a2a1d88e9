# The container factory ZemDcMdr, the field layer's ZemDataCore.
list(APPEND ZEMMDR_SOURCES factory/dc_mdr.cpp factory/dc_mdr_parse.cpp factory/dc_mdr_create.cpp
     factory/dc_mdr_xml.cpp)
list(APPEND ZEMMDR_TEST_SOURCES factory/tests/dc_mdr_test.cpp)
