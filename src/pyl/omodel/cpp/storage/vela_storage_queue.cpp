#include <new>

#include "frame/handle_trace.h"
#include "frame/impl_access.h"
#include "frame/method_trace.h"
#include "frame/typed_members.h"
#include "messages/impl_incoming.h"
#include "session/impl_client.h"
#include "session/impl_element.h"
#include "storage/impl_storage_queue.h"

PYLO_TRACE_UNIT("PYLOSTQP");

PYLO_TYPED(VelaStorageQueue)

VelaStorageQueue::VelaStorageQueue() : m_impl(new (std::nothrow) VelaImplStorageQueue) {}

VelaStorageQueue::VelaStorageQueue(VelaClient& session, const char* name, unsigned long options,
                                   const char* model)
    : VelaStorageQueue() {
  open(session, name, options, model);
}

VelaStorageQueue::VelaStorageQueue(VelaBusinessElement& session, const char* name,
                                   unsigned long options, const char* model)
    : VelaStorageQueue() {
  open(session, name, options, model);
}

VelaStorageQueue::~VelaStorageQueue() { delete m_impl; }

namespace {
template <class Session>
bool openOn(VelaImplStorageQueue* queue, Session& session, const char* name, unsigned long options,
            const char* model) {
  auto* context = VelaImplAccess::impl(session);
  return queue && context && queue->open(*context, name, options, model);
}
}  // namespace

bool VelaStorageQueue::open(VelaClient& session, const char* name, unsigned long options,
                            const char* model) {
  return openOn(m_impl, session, name, options, model);
}

bool VelaStorageQueue::open(VelaBusinessElement& session, const char* name, unsigned long options,
                            const char* model) {
  return openOn(m_impl, session, name, options, model);
}

bool VelaStorageQueue::close() { return m_impl && m_impl->close(); }

bool VelaStorageQueue::isOpen() const { return m_impl && m_impl->isOpen(); }

bool VelaStorageQueue::store(VelaStorable& storable, const VelaStoreOptions& options) {
  return m_impl && m_impl->store(storable, options);
}

VelaStorable* VelaStorageQueue::retrieve(const VelaRetrieveOptions& options) {
  return m_impl ? m_impl->retrieve(*this, options, nullptr, nullptr) : nullptr;
}

VelaStorable* VelaStorageQueue::retrieve(const VelaRetrieveOptions& options, void* buffer,
                                         int& length) {
  return m_impl ? m_impl->retrieve(*this, options, buffer, &length) : nullptr;
}

bool VelaStorageQueue::createStorable(const VelaStorable& prototype, VelaStorable*& storable) {
  PYLO_TRACE("VelaStorageQueue::createStorable");
  VelaImplStorable* impl = VelaImplAccess::impl(prototype);
  storable = nullptr;
  if (!impl) return pyloTrace.exit(false);
  impl->lockInstance();
  storable = VelaImplAccess::adopt<VelaStorable>(impl);
  if (!storable) impl->releaseInstance();
  return pyloTrace.exit(true);
}
