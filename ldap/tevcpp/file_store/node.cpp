#include "file_store/node.h"

#include <strings.h>

#include <cstring>

#include "tevcpp/dlist.h"
#include "tevcpp/entry.h"
#include "tevcpp_objects.h"

FFNode::~FFNode() {
  if (children != nullptr) {
    for (void* child = children->getFirst(); child != nullptr; child = children->getNext())
      delete static_cast<FFNode*>(child);
    TevcppObjects::destroy(children);
  }
  TevcppObjects::destroy(entry);
}

void FFNode::setEntry(DEntry* nodeEntry) {
  if (nodeEntry != entry) TevcppObjects::destroy(entry);
  entry = nodeEntry;
}

const char* FFNode::dn() const {
  const char* text = entry ? entry->getDN() : nullptr;
  return text ? text : "";
}

bool FFNode::hasChildren() const { return children != nullptr && children->size() > 0; }

namespace {

// Whether text ends with suffix, ignoring case.
bool endsWithIgnoringCase(const char* text, std::size_t textLength, const char* suffix,
                          std::size_t suffixLength) {
  return suffixLength <= textLength && strcasecmp(text + textLength - suffixLength, suffix) == 0;
}

}  // namespace

FFNode* FFNode::find(const char* wanted) {
  if (wanted == nullptr || *wanted == '\0') return this;
  if (parent != nullptr) {
    const char* own = dn();
    if (strcasecmp(own, wanted) == 0) return this;
    const std::size_t ownLength = std::strlen(own), wantedLength = std::strlen(wanted);
    if (ownLength >= wantedLength || !endsWithIgnoringCase(wanted, wantedLength, own, ownLength))
      return nullptr;
  }
  if (children == nullptr) return nullptr;
  for (const DListItem* item = children->head; item != nullptr; item = item->getNextItem())
    if (FFNode* found = static_cast<FFNode*>(item->getPointer())->find(wanted)) return found;
  return nullptr;
}

FFNode* FFNode::findParent(const char* wanted) {
  const char* comma = wanted ? std::strchr(wanted, ',') : nullptr;
  if (comma == nullptr) return nullptr;
  FFNode* found = find(comma + 1);
  return found == this && comma[1] == '\0' ? nullptr : found;
}

void FFNode::addChild(FFNode* child) {
  if (children == nullptr) children = TevcppObjects::makeTagged<DList>(MEM_SHARED);
  child->parent = this;
  children->append(child, DLIST_NONE);
}

void FFNode::detachChild(FFNode* child) {
  if (children == nullptr) return;
  for (DListItem* item = children->getFirstItem(); item != nullptr; item = children->getNextItem())
    if (item->getPointer() == child) {
      children->removeIt();
      child->parent = nullptr;
      return;
    }
}
