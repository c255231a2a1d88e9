# The map compiler: map actions and single expressions into operations.
list(APPEND ZEMMAP_SOURCES
  compiler/compiler.cpp
  compiler/compile_expr.cpp
  compiler/compile_errors.cpp)

list(APPEND ZEMMAP_TEST_SOURCES
  compiler/tests/compiler_test.cpp)
