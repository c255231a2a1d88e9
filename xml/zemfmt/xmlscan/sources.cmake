# Light scans of an XML text's start: to the root element, and the byte
# offsets of its prolog.
list(APPEND ZEMMDR_SOURCES xmlscan/root_scanner.cpp xmlscan/prolog_offsets.cpp)
list(APPEND ZEMMDR_TEST_SOURCES xmlscan/tests/prolog_offsets_test.cpp)
