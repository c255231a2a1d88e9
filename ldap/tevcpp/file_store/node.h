// One stored entry of the LDIF file store's tree. Children are linked in
// the order in which they were added, so adding and taking out a child
// costs the same whatever the number of its siblings.
#pragma once

#include <utility>

#include "file_store/record.h"
#include "tevcpp/memory.h"

class FFNode : public TaggedObject {
 public:
  // A node holding an entry, or none for the root.
  explicit FFNode(FFRecord nodeRecord = FFRecord()) : record(std::move(nodeRecord)) {}
  // Deletes the node's entry and every node below it.
  ~FFNode();
  FFNode(const FFNode&) = delete;
  FFNode& operator=(const FFNode&) = delete;

  // Appends child (taken over) as the last child.
  void addChild(FFNode* child);
  // Takes the node out of its parent's children without deleting it.
  void detach();
  bool hasChildren() const { return firstChild != nullptr; }
  // Calls visit for each child in order.
  template <typename Visit>
  void forEachChild(Visit visit) const;
  // Calls visit for this node and every node below it, each node before
  // its children, children in order; no recursion, whatever the depth.
  template <typename Visit>
  void forEachInSubtree(Visit visit);

  FFNode* getParent() const { return parent; }
  bool hasEntry() const { return !record.empty(); }
  const FFRecord& getRecord() const { return record; }
  void setRecord(FFRecord nodeRecord) { record = std::move(nodeRecord); }
  const char* dn() const { return record.dn(); }

 private:
  // The next node of a walk below top, each node before its children.
  FFNode* nextInSubtree(const FFNode* top) const;

  FFNode* parent = nullptr;
  FFRecord record;
  FFNode* firstChild = nullptr;
  FFNode* lastChild = nullptr;
  FFNode* previousSibling = nullptr;
  FFNode* nextSibling = nullptr;
};

template <typename Visit>
void FFNode::forEachChild(Visit visit) const {
  for (FFNode* child = firstChild; child != nullptr; child = child->nextSibling) visit(child);
}

template <typename Visit>
void FFNode::forEachInSubtree(Visit visit) {
  for (FFNode* node = this; node != nullptr; node = node->nextInSubtree(this)) visit(node);
}
