set(VOBFCBL_SETTINGS_SOURCES settings/vobcvtlog.cpp)
set(VOBFCBL_SETTINGS_TESTS settings/tests/log_test.cpp)
