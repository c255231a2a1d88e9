set(VOBFCBL_ITEMS_SOURCES items/vobcbext.cpp items/vobcbdef.cpp)
set(VOBFCBL_ITEMS_TESTS items/tests/extraction_test.cpp items/tests/definition_test.cpp)
