set(VOBFCBL_ITEMS_SOURCES items/item_extraction.cpp items/definition_maker.cpp)
set(VOBFCBL_ITEMS_TESTS items/tests/extraction_test.cpp items/tests/definition_test.cpp)
