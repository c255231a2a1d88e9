# The synchronizer that runs a plug-in: its thread, its wait for work and
# its hand-over of the plug-in's work.
list(APPEND YIXFW320_SOURCES synchronizer/plugin_synchronizer.cpp synchronizer/operation.cpp
  synchronizer/sends.cpp synchronizer/factory.cpp)
list(APPEND YIXFW320_TEST_SOURCES)
