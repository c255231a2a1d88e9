#include "storage/impl_storage_queue.h"

#include "frame/impl_access.h"
#include "frame/method_trace.h"
#include "messages/impl_incoming.h"
#include "session/impl_context.h"
#include "session/received_message.h"

PYLO_TRACE_UNIT("PYLOSTQ");

VelaImplStorageQueue::~VelaImplStorageQueue() {
  if (isOpen()) m_context->closeStorageQueue(m_handle);
  forget();
}

void VelaImplStorageQueue::forget() {
  m_handle = 0;
  m_connection = 0;
  VelaImplShareable::release(m_context);
  m_context = nullptr;
}

bool VelaImplStorageQueue::open(VelaImplContext& context, const char* name, unsigned long options,
                                const char* model) {
  PYLO_TRACE("VelaImplStorageQueue::open");
  PYLO_TRACE_ARGS(this, args << "context="; context.trace(args));
  if (m_context && m_handle != 0)
    return pyloTrace.exit(context.fail(PYLORC_ALREADY_OPEN, Vela::CallOpenStorageQueue, __LINE__,
                                       "VelaImplStorageQueue::open"));
  m_handle = context.openStorageQueue(name, options, model);
  m_connection = m_handle != 0 ? context.connectionHandle() : 0;
  if (m_handle != 0 && m_context != &context) {
    context.lockInstance();
    VelaImplShareable::release(m_context);
    m_context = &context;
  }
  return pyloTrace.exit(m_handle != 0);
}

// A queue of an earlier connection is not open on the session's new one:
// its handle is dead there, or names another queue of the new connection.
bool VelaImplStorageQueue::isOpen() const {
  return connectionHeld() && m_context->connectionValid();
}

bool VelaImplStorageQueue::checkOpen(uint32_t callType, int line) {
  if (isOpen()) return true;
  if (m_context)
    m_context->fail(PYLORC_NOT_OPEN, callType, line, "VelaImplStorageQueue::checkOpen");
  return false;
}

bool VelaImplStorageQueue::connectionHeld() const {
  return m_context && m_handle != 0 && m_connection != 0 &&
         m_context->connectionHandle() == m_connection;
}

bool VelaImplStorageQueue::close() {
  PYLO_TRACE("VelaImplStorageQueue::close");
  // While the session holds the queue's connection the messaging layer
  // closes it, also when this thread cannot see that connection: the layer
  // refuses a thread that did not connect, and the queue stays open. A
  // connection the layer ended took its queues with it.
  const bool closed =
      !connectionHeld() || !m_context->connectionExists() || m_context->closeStorageQueue(m_handle);
  // A failed close keeps the queue as it was; a queue already closed (or
  // whose connection ended) has nothing left to release.
  if (closed) forget();
  return pyloTrace.exit(closed);
}

bool VelaImplStorageQueue::store(VelaStorable& storable, const VelaStoreOptions& options) {
  PYLO_TRACE("VelaImplStorageQueue::store");
  if (!checkOpen(Vela::CallStore, __LINE__)) return pyloTrace.exit(false);
  return pyloTrace.exit(m_context->storeStorable(m_handle, storable, options));
}

VelaStorable* VelaImplStorageQueue::receive(VelaStorageQueue& queue,
                                            const VelaRetrieveOptions& options, void* buffer,
                                            int* length) {
  const uint32_t handle = m_handle;
  auto get = [handle](HPYL connection, PYLMSG* message, PYLGETOPT* settings, PYLSYNC* sync,
                      HTHEME* theme) {
    return pylGetFromStorageQueue(connection, handle, message, settings, sync, theme);
  };
  int noTag = 0;
  return receiveMessage<VelaStorable, VelaImplStorable>(
      *m_context, Vela::CallRetrieve, get, PYLORC_CREATE_STORABLE, options, buffer, length, nullptr,
      length ? &noTag : nullptr, [&](const VelaStorable& prototype, VelaStorable*& out) {
        return VelaImplAccess::createStorable(queue, prototype, out);
      });
}

VelaStorable* VelaImplStorageQueue::retrieve(VelaStorageQueue& queue,
                                             const VelaRetrieveOptions& options, void* buffer,
                                             int* length) {
  PYLO_TRACE("VelaImplStorageQueue::retrieve");
  PYLO_TRACE_ARGS(
      this, args << "buffer=" << buffer << "; length=" << (length ? *length : -1) << "; options=";
      options.trace(args); args << "; ");
  if (!checkOpen(Vela::CallRetrieve, __LINE__)) return pyloTrace.exit<VelaStorable*>(nullptr);
  if (!length) return pyloTrace.exit(retrieveAllocated(queue, options));
  VelaStorable* storable = receive(queue, options, buffer, length);
  if (!storable && pyloTrace.wantsArgs()) {
    VelaTraceStream note;
    note << "Required buffer size: " << *length;
    PYLO_NOTE(note.str());
  }
  return pyloTrace.exit(storable);
}

VelaStorable* VelaImplStorageQueue::retrieveAllocated(VelaStorageQueue& queue,
                                                      const VelaRetrieveOptions& options) {
  // One get: the messaging layer takes the message into a buffer of its
  // own, whatever its size.
  VelaStorable* storable = receive(queue, options, nullptr, nullptr);
  VelaImplStorable* impl = storable ? VelaImplAccess::impl(*storable) : nullptr;
  if (!impl) return storable;
  // The storable keeps a copy; the library's buffer goes back at once, so
  // the data outlive the session's connection. The message has left the
  // queue: without memory for the copy the storable keeps the library's
  // buffer, as a session's get does, and the session copies it when its
  // connection ends.
  impl->beSmart();
  impl->setMsgBuffer(impl->getMsgBuffer(), impl->getMsgLength());
  return storable;
}

void VelaImplStorageQueue::trace(VelaTraceStream& stream) const {
  stream << "m_handle=" << m_handle << "; m_context=" << static_cast<const void*>(m_context)
         << "; ";
}
