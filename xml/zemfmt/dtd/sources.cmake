# The DTD model: DTDs read into records, merged and written as DTD text.
list(APPEND ZEMMDR_SOURCES dtd/dtd_model.cpp dtd/content_tree.cpp dtd/attr_merge.cpp
     dtd/dtd_merge.cpp dtd/dtd_text.cpp)
list(APPEND ZEMMDR_XML_TEST_SOURCES dtd/tests/dtd_model_test.cpp dtd/tests/dtd_text_test.cpp)
