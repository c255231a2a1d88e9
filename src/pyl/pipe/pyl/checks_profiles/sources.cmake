# Put and get parameter checks; put, get and initialisation profiles.
list(APPEND PYL_SOURCES
  checks_profiles/check_steps.cpp
  checks_profiles/get_checks.cpp
  checks_profiles/get_profile.cpp
  checks_profiles/init_profile.cpp
  checks_profiles/profile_cleanup.cpp
  checks_profiles/profile_common.cpp
  checks_profiles/put_checks.cpp
  checks_profiles/put_profile.cpp
  checks_profiles/record_checks.cpp
  checks_profiles/record_migration.cpp)
list(APPEND PYL_TEST_SOURCES
  checks_profiles/tests/parameter_checks_test.cpp
  checks_profiles/tests/profiles_test.cpp
  checks_profiles/tests/record_migration_test.cpp)
