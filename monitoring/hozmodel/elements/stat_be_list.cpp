#include "hozmodel/stat_be_list.h"

#include <atomic>
#include <new>

#include "agent/model_note.h"
#include "agent/model_report.h"
#include "control/requester_words.h"
#include "hozbase/hozrc.h"

namespace hoz {
namespace {

std::atomic<StatBEList*> theList{nullptr};

}  // namespace

StatBEList* TheStatBEList() { return theList.load(); }

StatBEList::StatBEList(std::string restartFolder) {
  fileLock.Init("File Lock");
  awaitedLock.Init("Awaited Records Lock");
  subnodes.SetContainer(this, "Subnode list");
  if (!restartFolder.empty()) {
    if (restartFolder.back() != '/') restartFolder += '/';
    restartPath = restartFolder + kRestartFileName;
  }
  theList.store(this);
  BindSubsystemStarter();
  FindActive();
}

StatBEList::~StatBEList() {
  StatBEList* self = this;
  theList.compare_exchange_strong(self, nullptr);
  dropAwaited();
  while (auto* element = static_cast<StatBEItem*>(subnodes.FirstObject())) delete element;
}

StatBEItem* StatBEList::First() {
  subnodes.Lock();
  auto* first = static_cast<StatBEItem*>(subnodes.FirstObject());
  subnodes.Unlock();
  return first;
}

StatBEItem* StatBEList::AddSubnode(const char* name, int kind) {
  subnodes.Lock();
  StatBEItem* element = AddItem(name, kind);
  subnodes.Unlock();
  return element;
}

StatBEItem* StatBEList::AddItem(const char* name, int kind) {
  uint32_t largest = 0;
  for (auto* e = static_cast<StatBEItem*>(subnodes.FirstObject()); e;
       e = static_cast<StatBEItem*>(e->listItem.NextObject())) {
    if (!e->MatchSubnodeString(name)) continue;
    if (e->Match(name)) return e;
    if (e->SubnodeNumber() > largest) largest = e->SubnodeNumber();
  }
  auto* element = new (std::nothrow) StatBEItem(name, kind, largest + 1);
  if (!element) {
    HOZ_MODEL_REPORT(HOZRC_FAILED_ALLOCATION, 0, nullptr);
    return nullptr;
  }
  element->listItem.AddToList(&subnodes, 0, element);
  Agent().setSubnode(*element);
  return element;
}

StatBEItem* StatBEList::FindSubnode(const char* text) {
  for (StatBEItem* e = First(); e; e = static_cast<StatBEItem*>(e->listItem.NextObject()))
    if (e->MatchSubnode(text) || e->Match(text)) return e;
  return nullptr;
}

StatBEItem* StatBEList::FindSubnodebyQueue(const char* queue) {
  for (StatBEItem* e = First(); e; e = static_cast<StatBEItem*>(e->listItem.NextObject()))
    if (e->MatchQueue(queue)) return e;
  return nullptr;
}

void StatBEList::Terminate() {
  for (StatBEItem* e = First(); e; e = static_cast<StatBEItem*>(e->listItem.NextObject()))
    e->Terminate();
}

void StatBEList::Print() {
  for (StatBEItem* e = First(); e; e = static_cast<StatBEItem*>(e->listItem.NextObject())) {
    e->Lock();
    e->Print();
    e->Unlock();
  }
}

}  // namespace hoz
