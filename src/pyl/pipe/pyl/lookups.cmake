# Directory look-ups, the caches in front of them and directory access.
list(APPEND PYL_CORE_SOURCES
  directory_access.cpp
  directory_credentials.cpp
  directory_items.cpp
  directory_walk.cpp
  format_cache.cpp
  format_lookup.cpp
  init_lookups.cpp
  lookup_text.cpp
  profile_lookups.cpp
  reply_route.cpp
  service_lookup.cpp
  workflow_cache.cpp
  workflow_room.cpp)
list(APPEND PYL_CORE_TEST_SOURCES
  tests/directory_access_test.cpp
  tests/directory_fixture.cpp
  tests/directory_lookups_test.cpp
  tests/lookup_caches_test.cpp)

# Connection set-up and configuration, web exits, message interpretation.
list(APPEND PYL_CORE_SOURCES
  connection_config.cpp
  connection_setup.cpp
  environment_setup.cpp
  interpretation_theme.cpp
  message_interpretation.cpp
  web_exits.cpp)
list(APPEND PYL_CORE_TEST_SOURCES
  tests/connection_setup_test.cpp
  tests/element_settings_test.cpp
  tests/message_interpretation_test.cpp
  tests/web_exits_test.cpp
  tests/web_transform_test.cpp)

# Connection set-up racing sends on other threads.
list(APPEND PYL_CORE_TEST_SOURCES tests/message_road_concurrency_test.cpp)
