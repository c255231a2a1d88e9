# ZemStr, its shared representation and the strict UTF conversions.
list(APPEND ZEMPHF_SOURCES strings/strict_utf.cpp strings/str_impl.cpp strings/zem_str.cpp)
list(APPEND ZEMPHF_TEST_SOURCES strings/tests/zem_str_test.cpp)
