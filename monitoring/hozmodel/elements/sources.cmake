# Business elements, their subnode names and the agent's list of them.
list(APPEND HOZMODEL_SOURCES
  elements/stat_be_item.cpp
  elements/stat_be_list.cpp
  elements/match_queue.cpp)
list(APPEND HOZMODEL_TEST_SOURCES
  elements/tests/elements_test.cpp)
