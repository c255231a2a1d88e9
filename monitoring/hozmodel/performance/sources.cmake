# Performance: requests waiting for their responses, the figures per
# business service and flow with their intervals, and the rows of the five
# performance tables.
list(APPEND HOZMODEL_SOURCES
  performance/perf_record.cpp
  performance/perf_interval.cpp
  performance/perf_item.cpp
  performance/perf_list.cpp
  performance/pending_index.cpp
  performance/pending_requests.cpp
  performance/perf_rows.cpp
  performance/perf_intake.cpp)
list(APPEND HOZMODEL_TEST_SOURCES
  performance/tests/perf_intervals_test.cpp
  performance/tests/pending_requests_test.cpp
  performance/tests/perf_rows_test.cpp)
