# The directory settings text and the case-blind text searches.
set(PYLLDCI_SETTINGS_SOURCES settings/dir_settings.cpp settings/text_search.cpp)
set(PYLLDCI_SETTINGS_TESTS settings/tests/dir_settings_test.cpp)
