# In flight: every message a client sent and that is still on its way,
# with its branches and events ordered by their tags, events that came
# before their message parked, the detail rows of each message and the
# rows of JUQ.INFLIGHT.
list(APPEND HOZMODEL_SOURCES
  inflight/tags.cpp
  inflight/inflight_record.cpp
  inflight/extra_inflight.cpp
  inflight/inflight_event.cpp
  inflight/inflight_entry.cpp
  inflight/frozen_entry.cpp
  inflight/inflight_list.cpp
  inflight/inflight_intake.cpp
  inflight/ete_intake.cpp
  inflight/ete_rows.cpp
  inflight/detail_item.cpp
  inflight/detail_rows.cpp
  inflight/row_parts.cpp
  inflight/inflight_rows.cpp
  inflight/inflight_hooks.cpp)
list(APPEND HOZMODEL_TEST_SOURCES
  inflight/tests/tags_test.cpp
  inflight/tests/inflight_model_test.cpp
  inflight/tests/detail_rows_test.cpp
  inflight/tests/inflight_rows_test.cpp
  inflight/tests/ete_intake_test.cpp
  inflight/tests/frozen_entry_test.cpp
  inflight/tests/arrival_order_test.cpp)
