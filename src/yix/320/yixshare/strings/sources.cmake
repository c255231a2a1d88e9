# KString, KStringArray and KList with its iterators.
list(APPEND YIXSHR_SOURCES strings/kstring.cpp strings/kstring_array.cpp strings/klist.cpp)
list(APPEND YIXSHR_TEST_SOURCES strings/tests/kstring_test.cpp strings/tests/klist_test.cpp)
