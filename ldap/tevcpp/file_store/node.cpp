/*
 * Links tree nodes through parent, sibling and first and last child pointers, so that attaching
 * and detaching take constant time, and walks or deletes a subtree by following those pointers
 * instead of recursing.
 */
#include "file_store/node.h"

FFNode::~FFNode() {
  // Leaves first, without recursion: a deep tree must not exhaust the stack.
  while (firstChild != nullptr) {
    FFNode* node = firstChild;
    while (node->firstChild != nullptr) node = node->firstChild;
    // Detaching is what moves firstChild on and so ends the outer loop.
    node->detach();
    delete node;
  }
}

void FFNode::addChild(FFNode* child) {
  child->parent = this;
  child->previousSibling = lastChild;
  child->nextSibling = nullptr;
  if (lastChild != nullptr)
    lastChild->nextSibling = child;
  else
    firstChild = child;
  lastChild = child;
}

void FFNode::detach() {
  if (parent == nullptr) return;
  if (previousSibling != nullptr)
    previousSibling->nextSibling = nextSibling;
  else
    parent->firstChild = nextSibling;
  if (nextSibling != nullptr)
    nextSibling->previousSibling = previousSibling;
  else
    parent->lastChild = previousSibling;
  parent = previousSibling = nextSibling = nullptr;
}

FFNode* FFNode::nextInSubtree(const FFNode* top) const {
  if (firstChild != nullptr) return firstChild;
  // Climbs until a node has a next sibling; stopping at top keeps the walk out of top's own
  // siblings.
  for (const FFNode* node = this; node != top; node = node->parent)
    if (node->nextSibling != nullptr) return node->nextSibling;
  return nullptr;
}
