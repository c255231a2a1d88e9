# The object behind every handle, what it keeps, and the handle checks.
list(APPEND ZEMHF_SOURCES handles/field_container.cpp handles/handle_checks.cpp)
list(APPEND ZEMHF_TEST_SOURCES handles/tests/field_container_test.cpp)
