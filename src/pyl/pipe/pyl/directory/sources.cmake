# Directory look-ups, the caches in front of them and directory access.
list(APPEND PYL_SOURCES
  directory/directory_access.cpp
  directory/directory_credentials.cpp
  directory/directory_item.cpp
  directory/directory_stamp.cpp
  directory/directory_items.cpp
  directory/directory_walk.cpp
  directory/format_cache.cpp
  directory/format_lookup.cpp
  directory/init_lookups.cpp
  directory/lookup_text.cpp
  directory/profile_lookups.cpp
  directory/put_profile_cache.cpp
  directory/reply_route.cpp
  directory/service_lookup.cpp
  directory/service_workflow_cache.cpp
  directory/transform_answer_cache.cpp
  directory/workflow_cache.cpp
  directory/workflow_room.cpp)
list(APPEND PYL_TEST_SOURCES
  directory/tests/directory_access_test.cpp
  directory/tests/directory_fixture.cpp
  directory/tests/directory_lookups_test.cpp
  directory/tests/lookup_caches_test.cpp
  directory/tests/directory_stamp_test.cpp
  directory/tests/put_profile_cache_test.cpp
  directory/tests/reply_route_test.cpp
  directory/tests/service_workflow_cache_test.cpp)
