# The activity profiler (tev_... calls, switched on by TEV_PROFILE).
list(APPEND TEVCPP_SOURCES
  profiler/profiler.cpp
  profiler/profiler_report.cpp)
list(APPEND TEVCPP_TEST_SOURCES profiler/tests/profiler_test.cpp)
