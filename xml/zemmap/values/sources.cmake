# The value types of the map language: conversion functions under the type
# names, constructors from components and the members of each type.
list(APPEND ZEMMAP_SOURCES
  values/string_conversion.cpp
  values/value_ctors.cpp
  values/value_members.cpp
  values/field_members.cpp
  values/value_type_registration.cpp)

list(APPEND ZEMMAP_TEST_SOURCES
  values/tests/value_ctor_test.cpp
  values/tests/value_member_test.cpp
  values/tests/field_member_test.cpp)
