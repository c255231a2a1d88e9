// The agent's string-keyed balanced tree: an AVL tree over opaque values
// whose keys a key function yields. No lock of its own; the owner's lock
// covers every operation and every whole walk.
#pragma once

#include <cstdint>

namespace juq {

using HozTreeKeyFn = const char* (*)(const void* value);
using HozTreeFreeFn = void (*)(void* value);

struct HozTreeNode {
  const char* key = nullptr;
  int32_t height = 1;
  void* value = nullptr;
  HozTreeNode* parent = nullptr;
  HozTreeNode* left = nullptr;
  HozTreeNode* right = nullptr;
};

struct HozTree {
  HozTreeNode* root = nullptr;
  int32_t count = 0;
  HozTreeKeyFn keyFn = nullptr;
};

// A caller-owned walk position.
struct HozTreeWalk {
  const HozTree* tree = nullptr;
  HozTreeNode* current = nullptr;
};

inline constexpr int kTreeInserted = 0;
inline constexpr int kTreeDuplicate = 3;
inline constexpr int kTreeNoMemory = -1;

// Null when memory fails.
HozTree* hozTreeNew(HozTreeKeyFn keyFn);
// Hands every value still held to freeFn (when given), then frees the tree.
void hozTreeFree(HozTree* tree, HozTreeFreeFn freeFn);
// 0 inserted (the tree owns the value), 3 key present, -1 no memory; a
// refused value stays the caller's.
int hozTreeInsert(HozTree* tree, void* value);
void* hozTreeFind(const HozTree* tree, const char* key);
// 0 removed (the value goes back to the caller), -1 no such key.
int hozTreeRemove(HozTree* tree, const char* key);
void* hozTreeFirst(HozTreeWalk* walk, const HozTree* tree);
void* hozTreeNext(HozTreeWalk* walk);

}  // namespace juq
