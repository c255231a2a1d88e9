# Put and get parameter checks; put, get and initialisation profiles.
list(APPEND PYL_CORE_SOURCES
  call_parties.cpp
  check_steps.cpp
  get_checks.cpp
  get_profile.cpp
  init_profile.cpp
  profile_cleanup.cpp
  profile_common.cpp
  put_checks.cpp
  put_profile.cpp
  record_checks.cpp
  record_migration.cpp)
list(APPEND PYL_CORE_TEST_SOURCES
  tests/parameter_checks_test.cpp)
list(APPEND PYL_CORE_TEST_SOURCES
  tests/profiles_test.cpp)
