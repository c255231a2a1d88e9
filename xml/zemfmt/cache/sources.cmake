# The format cache and cached formats.
list(APPEND ZEMMDR_SOURCES cache/cached_fmt.cpp cache/cached_xml.cpp cache/fmt_cache.cpp)
list(APPEND ZEMMDR_TEST_SOURCES cache/tests/fmt_cache_test.cpp)
