# The library's trace lines.
list(APPEND YIXSHR_SOURCES common/yix_trace.cpp)
