list(APPEND PYLO_SOURCES themes/theme_records.cpp themes/vela_themes.cpp)
list(APPEND PYLO_TEST_SOURCES themes/tests/theme_values_test.cpp themes/tests/theme_records_test.cpp
  themes/tests/theme_fixtures_test.cpp)
