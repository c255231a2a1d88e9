# The end-to-end watch add-on's binding.
list(APPEND JUQ_SOURCES
  addon/lumetra_binding.cpp)
list(APPEND JUQ_TEST_SOURCES
  addon/tests/lumetra_binding_test.cpp)
