set(VOBFCBL_RUN_SOURCES run/run_sequence.cpp run/declaration_walk.cpp run/definition_file.cpp)
set(VOBFCBL_RUN_TESTS run/tests/walk_test.cpp run/tests/run_test.cpp run/tests/exporter_test.cpp)
