# Workflow records: building, converting and validating them.
list(APPEND PYL_SOURCES
  workflow/workflow_build.cpp
  workflow/workflow_convert.cpp
  workflow/workflow_validate.cpp)
list(APPEND PYL_TEST_SOURCES
  workflow/tests/workflow_test.cpp)
