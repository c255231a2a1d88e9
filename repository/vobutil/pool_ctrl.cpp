// Singleton control blocks and the registry of built singletons.
#include "vobutil/pool_ctrl.h"

#include "relay_new.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBUTIL");

struct VobPoolCtrlImpl {
  VobPoolCtrl* control = nullptr;  // null once the singleton is released
  VobError* error = nullptr;       // the failed build's error
  VobPoolCtrl::ReleaseFunction release = nullptr;
  VobPoolCtrlImpl* next = nullptr;
};

struct VobPoolCtrlListImpl {
  VobPoolCtrlImpl* first = nullptr;
  VobMutex entriesMutex;
  VobPoolCtrlListImpl* previous = nullptr;
  VobPoolCtrlListImpl* next = nullptr;
  VobPoolCtrlList* owner = nullptr;
};

namespace {

// The chain of all list records of the library; nothing walks it, it keeps
// them reachable.
struct ListChain {
  std::mutex mutex;
  VobPoolCtrlListImpl* head = nullptr;
};

ListChain& listChain() {
  static ListChain* chain = new ListChain;  // never destroyed: singletons outlive statics
  return *chain;
}

VobPoolCtrlListImpl& listRecord(std::atomic<VobPoolCtrlListImpl*>& slot, VobPoolCtrlList& owner) {
  if (VobPoolCtrlListImpl* record = slot.load(std::memory_order_acquire)) return *record;
  ListChain& chain = listChain();
  std::lock_guard lock(chain.mutex);
  if (VobPoolCtrlListImpl* record = slot.load(std::memory_order_acquire)) return *record;
  auto* record = new VobPoolCtrlListImpl;
  record->owner = &owner;
  record->next = chain.head;
  if (chain.head) chain.head->previous = record;
  chain.head = record;
  slot.store(record, std::memory_order_release);
  return *record;
}

}  // namespace

VobPoolCtrlList& vobUtilPoolList() {
  static VobPoolCtrlList list;
  return list;
}

void* VobPoolCtrl::init(VobMutex& mutex, InitFunction initFunction) {
  return initWith(
      mutex, [](void* context) { reinterpret_cast<InitFunction>(context)(); },
      reinterpret_cast<void*>(initFunction));
}

void* VobPoolCtrl::initWith(VobMutex& mutex, void (*build)(void*), void* context) {
  std::lock_guard lock(mutex);
  if (m_stat.load(std::memory_order_acquire) == NOT_BUILT) build(context);
  if (m_stat.load(std::memory_order_acquire) == FAILED) {
    RAS1_DEFINE_FUNCTION(block);
    VobFunctionTrace trc(block, __LINE__);
    if (trc.on(VOB_TRACE_STATE))
      trc.os(__LINE__) << "State - "
                       << "Re-throw pending error" << std::flush;
    m_impl->error->raise();
  }
  return m_data;
}

void VobPoolCtrl::record(void* object, const VobError* error, ReleaseFunction release,
                         VobPoolCtrlList& list) {
  VobPoolCtrlListImpl& listImpl = listRecord(list.impl_, list);
  auto* entry = new VobPoolCtrlImpl;
  entry->control = this;
  entry->release = release;
  if (error) entry->error = error->clone();
  {
    std::lock_guard lock(listImpl.entriesMutex);
    entry->next = listImpl.first;
    listImpl.first = entry;
  }
  m_impl = entry;
  m_data = object;
  m_stat.store(error ? FAILED : BUILT, std::memory_order_release);
}

void VobPoolCtrl::initOk(void* object, ReleaseFunction release, VobPoolCtrlList& list,
                         TermInitFunction /*termInit*/) {
  RAS1_DEFINE_FUNCTION(block);
  VobFunctionTrace trc(block, __LINE__);
  if (trc.entryTraced())
    trc.os(__LINE__) << "Args - this(" << this << ") m_stat(" << int(m_stat.load()) << ") m_impl("
                     << m_impl << ") m_data(" << m_data << ") fRelease("
                     << reinterpret_cast<void*>(release) << ") list(" << &list << ") "
                     << std::flush;
  record(object, nullptr, release, list);
}

void VobPoolCtrl::initError(const VobError& error, ReleaseFunction release, VobPoolCtrlList& list,
                            TermInitFunction /*termInit*/) {
  RAS1_DEFINE_FUNCTION(block);
  VobFunctionTrace trc(block, __LINE__);
  if (trc.entryTraced())
    trc.os(__LINE__) << "Args - this(" << this << ") m_stat(" << int(m_stat.load()) << ") m_impl("
                     << m_impl << ") m_data(" << m_data << ") list(" << &list << ") " << std::flush;
  if (trc.on(VOB_TRACE_ERROR))
    trc.os(__LINE__) << "!!! Error - "
                     << "(" << error.getErrorMessage() << ")" << std::flush;
  record(nullptr, &error, release, list);
}

void* VobPoolCtrl::release() {
  if (m_stat.load(std::memory_order_acquire) != BUILT) return nullptr;
  if (m_impl) m_impl->control = nullptr;
  m_impl = nullptr;
  void* object = m_data;
  m_data = nullptr;
  m_stat.store(NOT_BUILT, std::memory_order_release);
  return object;
}
