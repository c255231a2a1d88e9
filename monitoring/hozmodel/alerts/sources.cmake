# Alerts: the latest alerts of each inline service with their level
# counters, and the rows of "JUQ.ALERTS".
list(APPEND HOZMODEL_SOURCES
  alerts/err_data_item.cpp
  alerts/err_data_list.cpp
  alerts/alert_intake.cpp)
list(APPEND HOZMODEL_TEST_SOURCES
  alerts/tests/alerts_test.cpp)
