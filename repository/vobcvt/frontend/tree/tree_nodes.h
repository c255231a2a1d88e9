// The syntax tree of a copybook: the node kinds, their layouts and
// constructors (tree_kinds.h, written from node_kinds.def) and the services
// over them. Nodes live in blocks that are given back all at once.
#pragma once

#include <cstddef>

#include "tree/tree_kinds.h"

namespace vobcbl {

// The mark in an identifier's `object` that keeps the declaration check
// from resolving it (names of directive operands).
Tree object_mark();

// Kind k's node when t has that kind or a subkind of it, else null.
bool is_type(Tree t, int k);
template <class T>
T* as(Tree t, int k) {
  return is_type(t, k) ? static_cast<T*>(t) : nullptr;
}
// Turns a list of element nodes around in place; the terminator stays last.
Tree reverse_list(Tree list);
// The next element of a list element; its terminator for the last one.
Tree list_next(Tree element);
// Puts a declaration at the head of bucket ident AND 1023.
void insert_decl(Tree decl);
Tree decl_bucket(tIdent ident);
void clear_decl_hash();
// Gives back every block of node memory; all nodes become invalid.
void release_tree();
// Bytes of node memory in use (blocks of kTreeBlockSize plus their links).
std::size_t tree_memory();
// The name of a node kind, "NoTree" for 0.
const char* kind_name(int kind);

constexpr std::size_t kTreeBlockSize = 20480;

// Node memory, for the constructors.
void* alloc_node(std::size_t size);
template <class T>
T* new_node(uint8_t kind) {
  T* n = static_cast<T*>(alloc_node(sizeof(T)));
  n->Kind = kind;
  n->mark = 0;
  return n;
}

}  // namespace vobcbl
