# The directory access HozInit: connection and start-up records, cost and
# availability writes, node settings, proxies and look-up tables, and the
# balanced tree that holds the tables.
list(APPEND JUQ_SOURCES
  directory/cost_availability.cpp
  directory/hoz_init.cpp
  directory/hoz_tree.cpp
  directory/lookups.cpp
  directory/make_dn.cpp
  directory/node_settings.cpp
  directory/proxy_value.cpp
  directory/start_records.cpp)
list(APPEND JUQ_TEST_SOURCES
  directory/tests/hoz_init_test.cpp
  directory/tests/hoz_tree_test.cpp
  directory/tests/proxy_value_test.cpp)
