# The message recogniser and the generic XML texts of definitions.
list(APPEND ZEMMDR_SOURCES recognizer/msg_recognizer.cpp recognizer/generic_xml.cpp)
list(APPEND ZEMMDR_XML_TEST_SOURCES recognizer/tests/msg_recognizer_test.cpp)
