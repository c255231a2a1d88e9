# DConnection and its factory: the LDAP path through the client library,
# with the file store behind "file:" URLs, and the results of both.
list(APPEND TEVCPP_SOURCES
  connection/dconnection.cpp
  connection/dconnection_factory.cpp
  connection/dconnection_operations.cpp
  connection/dconnection_results.cpp
  connection/ds_ldap.cpp
  connection/ldap_request.cpp)
# Through the public interface, against the shared throw-away slapd.
list(APPEND TEVCPP_SLAPD_TEST_SOURCES
  connection/tests/dconnection_slapd_test.cpp
  connection/tests/dconnection_answers_test.cpp
  connection/tests/dconnection_failover_test.cpp
  connection/tests/dconnection_misuse_test.cpp
  connection/tests/dconnection_escaped_dn_test.cpp
  connection/tests/dconnection_timeout_test.cpp)
