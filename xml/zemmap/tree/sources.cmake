# The syntax tree: node kinds and the tree that owns them.
list(APPEND ZEMMAP_SOURCES
  tree/syntax_tree.cpp)
