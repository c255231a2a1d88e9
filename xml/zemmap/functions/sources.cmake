# Function and method binding: signatures, signed and built-in functions,
# overload sets, the registry and the process-wide registry with its
# registration order.
list(APPEND ZEMMAP_SOURCES
  functions/signed_func.cpp
  functions/builtin_func.cpp
  functions/overload_set.cpp
  functions/registry.cpp
  functions/registration_order.cpp
  functions/process_registry.cpp
  functions/call_info.cpp
  functions/func_loader.cpp)

list(APPEND ZEMMAP_TEST_SOURCES
  functions/tests/binding_test.cpp
  functions/tests/process_registry_test.cpp)
