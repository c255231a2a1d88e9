set(VOBFCBL_SETTINGS_SOURCES settings/conversion_log.cpp settings/source_text.cpp)
set(VOBFCBL_SETTINGS_TESTS settings/tests/log_test.cpp)
