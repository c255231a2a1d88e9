# The in-flight exchange between agents: the XML form of an in-flight
# record with its origin and workflow, read back by a bounded Expat tree.
list(APPEND HOZMODEL_SOURCES
  exchange/xml_fields.cpp
  exchange/xml_tree.cpp
  exchange/inflight_xml.cpp)
list(APPEND HOZMODEL_TEST_SOURCES
  exchange/tests/inflight_xml_test.cpp)
