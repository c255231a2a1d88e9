# The container factory ZemDcMdr, the field layer's ZemDataCore, and the
# exported validation entry over it. Its tests own the process's shared
# repository connection and format cache, so they run in a program of their
# own.
list(APPEND ZEMMDR_SOURCES factory/dc_mdr.cpp factory/dc_mdr_parse.cpp factory/dc_mdr_create.cpp
     factory/dc_mdr_xml.cpp factory/validate_def.cpp)
set(ZEMMDR_FACTORY_TEST_SOURCES factory/tests/dc_mdr_test.cpp)
