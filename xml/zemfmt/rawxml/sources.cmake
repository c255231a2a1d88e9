# The assignments between records and XML: record to record, XML element
# to record group and back, by names or by the typed mapping of a schema
# type.
list(APPEND ZEMMDR_SOURCES rawxml/raw_assignment.cpp rawxml/group_from_xml.cpp
     rawxml/xml_from_raw.cpp rawxml/typed_map.cpp rawxml/typed_assignments.cpp
     rawxml/typed_elements.cpp)
# Their tests run through the field layer, which binds the shared library:
# they link that library, so that one copy of each class is in the process.
list(APPEND ZEMMDR_XML_TEST_SOURCES rawxml/tests/typed_map_test.cpp)
set(ZEMMDR_BOUND_TEST_SOURCES rawxml/tests/raw_xml_assignment_test.cpp)
