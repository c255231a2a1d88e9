# normalizeDn, the library's normal form of a DN; the RFC 4514 reading of
# DNs comes from the core (ldapcore/dn.h).
list(APPEND TEVCPP_SOURCES dn/dn_normalize.cpp)
list(APPEND TEVCPP_TEST_SOURCES dn/tests/dn_normalize_test.cpp)
