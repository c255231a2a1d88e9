# Error profiles of failed calls, their actions and the error-analysis exits.
list(APPEND PYL_SOURCES
  errors/action_ems.cpp
  errors/action_log.cpp
  errors/action_notify.cpp
  errors/action_put.cpp
  errors/action_reset.cpp
  errors/error_analyse.cpp
  errors/error_build_actions.cpp
  errors/error_check_actions.cpp
  errors/error_default_log_data.cpp
  errors/error_get_profile.cpp
  errors/error_prepare.cpp
  errors/error_profile_call.cpp
  errors/error_profile_perform.cpp
  errors/process_actions.cpp)

list(APPEND PYL_TEST_SOURCES
  errors/tests/error_actions_test.cpp
  errors/tests/error_analysis_test.cpp
  errors/tests/error_default_actions_test.cpp
  errors/tests/error_profile_names_test.cpp
  errors/tests/error_profiles_test.cpp
  errors/tests/error_test_fixture.cpp)
