# The plug-in shell: the plug-in's calls into the framework.
list(APPEND YIXFW320_SOURCES shell/shell.cpp shell/shell_commit.cpp shell/shell_commit_data.cpp
  shell/shell_commit_together.cpp shell/shell_data_completing.cpp
  shell/shell_outbound.cpp
  shell/shell_exception.cpp shell/shell_set_room.cpp shell/shell_stored_outbound.cpp
  shell/shell_tid.cpp)
