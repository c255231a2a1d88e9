# Expressions: one text compiled over a format and evaluated over messages
# (ZemExExprImpl), the public condition and expression classes, the stored
# form of one value.
list(APPEND ZEMMAP_SOURCES
  expressions/expr_impl.cpp
  expressions/message_def.cpp
  expressions/bool_expr.cpp
  expressions/spi_expr.cpp
  expressions/stored_value.cpp)

list(APPEND ZEMMAP_TEST_SOURCES)
