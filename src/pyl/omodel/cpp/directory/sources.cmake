list(APPEND PYLO_SOURCES
  directory/impl_dir_item.cpp directory/impl_dir_agent.cpp directory/vela_directory.cpp)
list(APPEND PYLO_TEST_SOURCES directory/tests/dir_item_test.cpp)
