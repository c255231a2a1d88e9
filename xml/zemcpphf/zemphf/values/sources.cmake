# The value classes: ranges, field formats, dates, times and zones,
# durations and qualified names.
list(APPEND ZEMPHF_SOURCES values/zem_date.cpp values/zem_duration.cpp values/zem_qname.cpp
     values/zem_range_format.cpp)
list(APPEND ZEMPHF_TEST_SOURCES values/tests/values_test.cpp)
