# The entry of the record engine: validation and the encodings around a run.
list(APPEND ZEMMDR_SOURCES handling/format_handling.cpp handling/record_road.cpp
     handling/road_proof.cpp)
# The dual-road build proves every record the plan takes against the
# general walk (road_proof.h).
if(VELA_DUAL_ROAD)
  set_source_files_properties(handling/record_road.cpp PROPERTIES COMPILE_DEFINITIONS ZEM_DUAL_ROAD)
endif()
list(APPEND ZEMMDR_TEST_SOURCES handling/tests/format_handling_test.cpp
     handling/tests/record_road_test.cpp handling/tests/utf16_binary_test.cpp)
