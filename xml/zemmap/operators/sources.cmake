# The operators of the map language: arithmetic, concatenation, bit
# operations, comparisons, "[i]" and "[*]", registered under their codes.
list(APPEND ZEMMAP_SOURCES
  operators/value_operators.cpp
  operators/compare_op.cpp
  operators/index_ops.cpp
  operators/register_operators.cpp)

list(APPEND ZEMMAP_TEST_SOURCES
  operators/tests/operators_test.cpp)
