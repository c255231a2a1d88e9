list(APPEND PYLO_SOURCES options/impl_options.cpp options/vela_options.cpp)
list(APPEND PYLO_TEST_SOURCES options/tests/options_records_test.cpp)
