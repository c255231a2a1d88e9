# The field implementation behind every handle: its guards and type mapping,
# navigation, setters, getters, the formatted view and the null
# implementation of invalid handles.
list(APPEND ZEMPHF_SOURCES fields/field_impl_core.cpp fields/field_navigation.cpp
     fields/field_setters.cpp fields/field_getters.cpp fields/typed_impl.cpp fields/null_impl.cpp)
list(APPEND ZEMPHF_TEST_SOURCES fields/tests/field_impl_test.cpp fields/tests/navigation_test.cpp
     fields/tests/setters_getters_test.cpp fields/tests/typed_view_test.cpp)
