# The in-flight exchange between agents: the XML form of an in-flight
# record with its origin and workflow, read back by a bounded Expat tree,
# and the records gathered at the catcher placed with their clients.
list(APPEND HOZMODEL_SOURCES
  exchange/xml_fields.cpp
  exchange/xml_tree.cpp
  exchange/inflight_xml.cpp
  exchange/remote_merge.cpp
  exchange/awaited_records.cpp
  exchange/http_targets.cpp
  exchange/http_connections.cpp
  exchange/curl_poster.cpp
  exchange/inflight_server.cpp
  exchange/own_addresses.cpp
  exchange/inflight_exchange.cpp
  exchange/inflight_service.cpp
  exchange/inflight_agent.cpp)
list(APPEND HOZMODEL_TEST_SOURCES
  exchange/tests/inflight_xml_test.cpp
  exchange/tests/remote_merge_test.cpp
  exchange/tests/http_connections_test.cpp
  exchange/tests/inflight_exchange_test.cpp)
