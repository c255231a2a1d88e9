set(VOBFCBL_RUN_SOURCES run/vobcbrun.cpp run/vobcbwalk.cpp run/vobcbexp.cpp)
set(VOBFCBL_RUN_TESTS run/tests/walk_test.cpp run/tests/run_test.cpp run/tests/exporter_test.cpp)
