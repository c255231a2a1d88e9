# The library's DN helpers: the normal form normalizeDn and the RDN parts
# the file store reads.
list(APPEND TEVCPP_SOURCES
  dn/dn_normalize.cpp
  dn/dn_parts.cpp)
list(APPEND TEVCPP_TEST_SOURCES dn/tests/dn_normalize_test.cpp)
