#include "directory/hoz_tree.h"

#include <cstring>
#include <new>

namespace juq {
namespace {

int32_t heightOf(const HozTreeNode* node) { return node ? node->height : 0; }

void updateHeight(HozTreeNode* node) {
  const int32_t l = heightOf(node->left);
  const int32_t r = heightOf(node->right);
  node->height = 1 + (l > r ? l : r);
}

// Descends to the key: the node holding it, else the would-be parent.
HozTreeNode* hozTreeSeek(const HozTree* tree, const char* key) {
  HozTreeNode* node = tree->root;
  while (node) {
    const int c = std::strcmp(node->key, key);
    if (c == 0) return node;
    HozTreeNode* child = c < 0 ? node->right : node->left;
    if (!child) return node;
    node = child;
  }
  return nullptr;
}

// The link that points at the node.
HozTreeNode** linkTo(HozTree* tree, HozTreeNode* node) {
  HozTreeNode* parent = node->parent;
  if (!parent) return &tree->root;
  return std::strcmp(node->key, parent->key) < 0 ? &parent->left : &parent->right;
}

void setLeft(HozTreeNode* node, HozTreeNode* child) {
  node->left = child;
  if (child) child->parent = node;
}

void setRight(HozTreeNode* node, HozTreeNode* child) {
  node->right = child;
  if (child) child->parent = node;
}

// Rotations take the node's place in its parent's link.
void replaceIn(HozTreeNode** link, HozTreeNode* old, HozTreeNode* replacement) {
  replacement->parent = old->parent;
  *link = replacement;
}

void hozTreeRebalance(HozTree* tree, HozTreeNode* p) {
  HozTreeNode** link = linkTo(tree, p);
  const int32_t balance = heightOf(p->right) - heightOf(p->left);
  if (balance <= -2) {
    HozTreeNode* l = p->left;
    if (heightOf(l->left) >= heightOf(l->right)) {
      setLeft(p, l->right);
      updateHeight(p);
      replaceIn(link, p, l);
      setRight(l, p);
      updateHeight(l);
    } else {
      HozTreeNode* m = l->right;
      setLeft(p, m->right);
      setRight(l, m->left);
      updateHeight(p);
      updateHeight(l);
      replaceIn(link, p, m);
      setRight(m, p);
      setLeft(m, l);
      updateHeight(m);
    }
  } else if (balance >= 2) {
    HozTreeNode* r = p->right;
    if (heightOf(r->right) >= heightOf(r->left)) {
      setRight(p, r->left);
      updateHeight(p);
      replaceIn(link, p, r);
      setLeft(r, p);
      updateHeight(r);
    } else {
      HozTreeNode* m = r->left;
      setRight(p, m->left);
      setLeft(r, m->right);
      updateHeight(p);
      updateHeight(r);
      replaceIn(link, p, m);
      setLeft(m, p);
      setRight(m, r);
      updateHeight(m);
    }
  } else {
    updateHeight(p);
  }
}

// Every node from start up to the root; the next one is taken first so a
// rotation below does not change the path.
void rebalanceUp(HozTree* tree, HozTreeNode* start) {
  for (HozTreeNode* node = start; node;) {
    HozTreeNode* next = node->parent;
    hozTreeRebalance(tree, node);
    node = next;
  }
}

void hozTreeFreeNodes(HozTreeNode* node, HozTreeFreeFn freeFn) {
  if (!node) return;
  hozTreeFreeNodes(node->left, freeFn);
  hozTreeFreeNodes(node->right, freeFn);
  if (freeFn) freeFn(node->value);
  delete node;
}

// Re-links at removal; gives the node where rebalancing starts.
HozTreeNode* hozTreeSplice(HozTree* tree, HozTreeNode* node) {
  HozTreeNode** link = linkTo(tree, node);
  HozTreeNode* parent = node->parent;
  if (!node->left && !node->right) {
    *link = nullptr;
    return parent;
  }
  if (!node->left) {
    replaceIn(link, node, node->right);
    return parent;
  }
  HozTreeNode* pred = node->left;
  while (pred->right) pred = pred->right;
  HozTreeNode* start = pred;
  if (pred != node->left) {
    start = pred->parent;
    setRight(pred->parent, pred->left);
    setLeft(pred, node->left);
  }
  setRight(pred, node->right);
  replaceIn(link, node, pred);
  return start;
}

HozTreeNode* leftmost(HozTreeNode* node) {
  while (node && node->left) node = node->left;
  return node;
}

}  // namespace

HozTree* hozTreeNew(HozTreeKeyFn keyFn) {
  HozTree* tree = new (std::nothrow) HozTree;
  if (tree) tree->keyFn = keyFn;
  return tree;
}

void hozTreeFree(HozTree* tree, HozTreeFreeFn freeFn) {
  if (!tree) return;
  hozTreeFreeNodes(tree->root, freeFn);
  delete tree;
}

int hozTreeInsert(HozTree* tree, void* value) {
  HozTreeNode* node = new (std::nothrow) HozTreeNode;
  if (!node) return kTreeNoMemory;
  node->key = tree->keyFn(value);
  node->value = value;
  if (!tree->root) {
    tree->root = node;
  } else {
    HozTreeNode* parent = hozTreeSeek(tree, node->key);
    const int c = std::strcmp(node->key, parent->key);
    if (c == 0) {
      delete node;
      return kTreeDuplicate;
    }
    if (c < 0)
      setLeft(parent, node);
    else
      setRight(parent, node);
    updateHeight(parent);
    rebalanceUp(tree, parent->parent);
  }
  ++tree->count;
  return kTreeInserted;
}

void* hozTreeFind(const HozTree* tree, const char* key) {
  HozTreeNode* node = hozTreeSeek(tree, key);
  return node && std::strcmp(node->key, key) == 0 ? node->value : nullptr;
}

int hozTreeRemove(HozTree* tree, const char* key) {
  HozTreeNode* node = hozTreeSeek(tree, key);
  if (!node || std::strcmp(node->key, key) != 0) return -1;
  rebalanceUp(tree, hozTreeSplice(tree, node));
  delete node;
  --tree->count;
  return 0;
}

void* hozTreeFirst(HozTreeWalk* walk, const HozTree* tree) {
  walk->tree = tree;
  walk->current = leftmost(tree->root);
  return walk->current ? walk->current->value : nullptr;
}

void* hozTreeNext(HozTreeWalk* walk) {
  HozTreeNode* node = walk->current;
  if (!node) return nullptr;
  if (node->right) {
    node = leftmost(node->right);
  } else {
    HozTreeNode* from = node;
    node = node->parent;
    while (node && node->left != from) {
      from = node;
      node = node->parent;
    }
  }
  walk->current = node;
  return node ? node->value : nullptr;
}

}  // namespace juq
