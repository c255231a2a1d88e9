# Record libraries for the binding tests. Every one is a libzemmdr.so, each
# in a folder of its own below the plug-in folder, so a test names the one
# it wants through ORVANE_QUVO_LIBPATH:
#   zemmdr_ok        exports zemGetDcMdr and answers every request
#   zemmdr_null      zemGetDcMdr returns null
#   zemmdr_throws    zemGetDcMdr raises a VobError
#   zemmdr_no_entry  exports no zemGetDcMdr
set(ZEM_TEST_MDR_LIBRARIES)
foreach(variant ok null throws no_entry)
  string(TOUPPER ${variant} upper)
  vela_test_plugin(zem_test_mdr_${variant}
    SOURCES datacore/tests/test_record_library.cpp
    LINKS zem
    DEFINES ZEM_TEST_MDR_${upper}
    OUTPUT_NAME zemmdr)
  if(VELA_TESTS)
    set_target_properties(zem_test_mdr_${variant} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${VELA_PLUGIN_DIR}/zemmdr_${variant}
      INSTALL_RPATH "$ORIGIN/../../../lib")
  endif()
  list(APPEND ZEM_TEST_MDR_LIBRARIES zem_test_mdr_${variant})
endforeach()

# Linked against the shared zem, the one the record libraries link too.
vela_test(zem_datacore_tests
  SOURCES ${ZEMDATA_datacore_TESTS}
  LINKS zem oslayer oslayer_testing saq
  DEPENDS ${ZEM_TEST_MDR_LIBRARIES}
  INCLUDES ${CMAKE_CURRENT_SOURCE_DIR}
  DEFINES ZEM_TEST_MDR_DIR="${VELA_PLUGIN_DIR}")
