# Function and method binding: signatures, signed and built-in functions,
# overload sets and the registry.
list(APPEND ZEMMAP_SOURCES
  functions/signed_func.cpp
  functions/builtin_func.cpp
  functions/overload_set.cpp
  functions/registry.cpp)

list(APPEND ZEMMAP_TEST_SOURCES
  functions/tests/binding_test.cpp)
