# User function libraries: value-type sets, the checked library with its
# functions and repository definition, and the calls through message
# handles of the helper-function handle API.
list(APPEND ZEMMAP_SOURCES
  userlib/value_types.cpp
  userlib/user_func_error.cpp
  userlib/user_func_lib.cpp
  userlib/user_func_def.cpp
  userlib/user_func.cpp
  userlib/user_func_call.cpp
  userlib/handle_bridge.cpp)

list(APPEND ZEMMAP_TEST_SOURCES
  userlib/tests/value_types_test.cpp)
