# End-to-end tracking: the end-to-end trailer and the reports to the
# system-management exits.
list(APPEND PYL_SOURCES
  ete/built_events.cpp
  ete/ete_accumulated.cpp
  ete/ete_detail.cpp
  ete/ete_event.cpp
  ete/ete_in_flight.cpp
  ete/ete_performance.cpp
  ete/ete_queries.cpp
  ete/ete_road.cpp
  ete/ete_trailer_receive.cpp
  ete/ete_trailer_send.cpp
  ete/ete_wire.cpp
  ete/report_record.cpp
  ete/sm_exit_walk.cpp
  ete/trailer_header_memo.cpp)
list(APPEND PYL_TEST_SOURCES
  ete/tests/built_events_test.cpp
  ete/tests/ete_reporting_test.cpp
  ete/tests/ete_road_test.cpp
  ete/tests/ete_spare_detail_test.cpp
  ete/tests/ete_trailer_test.cpp
  ete/tests/ete_wire_test.cpp
  ete/tests/sm_exit_walk_test.cpp
  ete/tests/trailer_header_memo_test.cpp)
