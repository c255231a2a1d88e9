# The framework's entry and the connector manager.
list(APPEND YIXFW320_SOURCES manager/manager.cpp manager/manager_dialog.cpp)
