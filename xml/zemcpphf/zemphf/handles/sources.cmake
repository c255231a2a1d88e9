# ZemField, the handle class: sharing, trace, protected region, value forms.
list(APPEND ZEMPHF_SOURCES handles/zem_field.cpp handles/trace_forms.cpp handles/access.cpp
     handles/secret_name.cpp)
list(APPEND ZEMPHF_TEST_SOURCES handles/tests/zem_field_test.cpp handles/tests/access_test.cpp
     handles/tests/trace_test.cpp)
