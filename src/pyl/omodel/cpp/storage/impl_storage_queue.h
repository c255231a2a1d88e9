// The queue behind VelaStorageQueue: its handle and the session it was
// opened on, which it holds (one reference) while it has it.
#pragma once

#include <cstdint>

#include "pylo/vela_storage.h"

class VelaImplContext;

class VelaImplStorageQueue : public VelaTraceable {
 public:
  VelaImplStorageQueue() = default;
  VelaImplStorageQueue(const VelaImplStorageQueue&) = delete;
  VelaImplStorageQueue& operator=(const VelaImplStorageQueue&) = delete;
  // Closes an open queue, then lets the session go.
  virtual ~VelaImplStorageQueue();

  bool open(VelaImplContext& context, const char* name, unsigned long options, const char* model);
  bool close();
  bool store(VelaStorable& storable, const VelaStoreOptions& options);
  // length null: the messaging layer allocates the buffer.
  VelaStorable* retrieve(VelaStorageQueue& queue, const VelaRetrieveOptions& options, void* buffer,
                         int* length);
  bool isOpen() const;
  void trace(VelaTraceStream& stream) const override;

 private:
  // Records PYLORC_NOT_OPEN for callType on the session the queue still
  // has; a queue that never had one records nothing.
  bool checkOpen(uint32_t callType, int line);
  // One get through the session's get road; length null lets the
  // messaging layer allocate.
  VelaStorable* receive(VelaStorageQueue& queue, const VelaRetrieveOptions& options, void* buffer,
                        int* length);
  // The message in a buffer the messaging layer allocates, copied into the
  // storable.
  VelaStorable* retrieveAllocated(VelaStorageQueue& queue, const VelaRetrieveOptions& options);
  // Drops the handle and the session.
  void forget();

  // Whether the session still holds the connection the queue was opened on.
  bool connectionHeld() const;

  uint32_t m_handle = 0;
  uint32_t m_connection = 0;  // the connection the queue was opened on
  VelaImplContext* m_context = nullptr;
};
