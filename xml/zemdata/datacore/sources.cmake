# The data core: the binding of the record library and the standalone XML
# implementation that serves without it.
list(APPEND ZEMDATA_SOURCES
  datacore/data_core.cpp
  datacore/standalone_xml.cpp)
list(APPEND ZEMDATA_datacore_TESTS
  datacore/tests/standalone_xml_test.cpp
  datacore/tests/binding_test.cpp)
