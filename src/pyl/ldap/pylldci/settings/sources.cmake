# The directory settings text and the case-blind text searches.
list(APPEND PYLLDCI_SOURCES settings/dir_settings.cpp settings/text_search.cpp)
list(APPEND PYLLDCI_STORE_TEST_SOURCES settings/tests/dir_settings_test.cpp)
