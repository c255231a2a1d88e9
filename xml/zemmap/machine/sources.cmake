# Compiled programs and the stack machine: operations, variable tables,
# positions and excerpts, the machine, its error messages and debug channel.
list(APPEND ZEMMAP_SOURCES
  machine/debug_info.cpp
  machine/var_table.cpp
  machine/code.cpp
  machine/jump_ops.cpp
  machine/field_ops.cpp
  machine/assign_ops.cpp
  machine/value_ops.cpp
  machine/vm.cpp
  machine/vm_debug.cpp
  machine/vm_scope.cpp
  machine/error_report.cpp)

list(APPEND ZEMMAP_TEST_SOURCES
  machine/tests/debug_info_test.cpp
  machine/tests/machine_test.cpp
  machine/tests/xml_source_test.cpp)
