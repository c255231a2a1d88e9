// One stored entry of the LDIF file store's tree.
#pragma once

#include "tevcpp/dlist.h"
#include "tevcpp/memory.h"

class DEntry;

class FFNode : public TaggedObject {
 public:
  // A node holding entry (taken over), or none for the root.
  explicit FFNode(DEntry* nodeEntry = nullptr) : entry(nodeEntry) {}
  ~FFNode();
  FFNode(const FFNode&) = delete;
  FFNode& operator=(const FFNode&) = delete;

  // The node of a normalized DN at or below this one; the empty DN gives
  // this node.
  FFNode* find(const char* dn);
  // From the root: the node of the text after the first ',' of dn, or none
  // (also for a DN without ',').
  FFNode* findParent(const char* dn);
  // Appends child (taken over) as the last child.
  void addChild(FFNode* child);
  // Takes child out of the children without deleting it.
  void detachChild(FFNode* child);
  bool hasChildren() const;
  // Calls visit for each child in order; visit returns nothing.
  template <typename Visit>
  void forEachChild(Visit visit) const;

  FFNode* getParent() const { return parent; }
  DEntry* getEntry() const { return entry; }
  void setEntry(DEntry* nodeEntry);
  const char* dn() const;

 private:
  FFNode* parent = nullptr;
  DEntry* entry = nullptr;
  DList* children = nullptr;  // items of DLIST_NONE: the nodes are freed here
};

template <typename Visit>
void FFNode::forEachChild(Visit visit) const {
  if (children == nullptr) return;
  for (const DListItem* item = children->head; item != nullptr; item = item->getNextItem())
    visit(static_cast<FFNode*>(item->getPointer()));
}
