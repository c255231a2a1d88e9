// Storage queues: a queue of the messaging layer on which a session keeps
// messages of its own (VelaStorable) between runs.
//
// An open queue holds its session's implementation, so the connection lasts
// while the queue is open even when the VelaClient or VelaBusinessElement
// object is gone. A queue counts as open only while that connection is valid.
#pragma once

#include "pylo/vela_frame.h"
#include "pylo/vela_options.h"
#include "pylo/vela_sessions.h"
#include "pylo/vela_storable.h"

class VelaImplAccess;
class VelaImplStorageQueue;

// Open options, to be added together; the COM type library's enumeration
// of the same name, declared once whichever header comes first.
#ifndef VELASTQOPENOPTION_DEFINED
#define VELASTQOPENOPTION_DEFINED
enum VELASTQOPENOPTION : int32_t {
  VELA_STQ_OPEN_DEFAULT = 0,
  VELA_STQ_OPEN_OUTPUT = 1,
  VELA_STQ_OPEN_INPUT = 2,
  VELA_STQ_OPEN_PEEK = 4,
  VELA_STQ_OPEN_NON_XACTIONAL = 8,
  VELA_STQ_OPEN_EXCLUSIVE = 16,
  VELA_STQ_OPEN_DELETE_ON_CLOSE = 32,
  VELA_STQ_OPEN_MUST_EXIST = 64,
};
#endif

class PYLO_EXPORT VelaStorageQueue : public VelaTypeBase, public VelaTraceable {
 public:
  static const char* classTypeId();
  // Construction and open; the outcome shows in isOpen and the session's error.
  VelaStorageQueue(VelaClient& session, const char* name, unsigned long options = 0,
                   const char* model = nullptr);
  VelaStorageQueue(VelaBusinessElement& session, const char* name, unsigned long options = 0,
                   const char* model = nullptr);
  VelaStorageQueue(const VelaStorageQueue&) = delete;
  VelaStorageQueue& operator=(const VelaStorageQueue&) = delete;
  // Closes the queue when it is open.
  ~VelaStorageQueue() override;

  const char* typeId() const override;
  void* castTo(const char* typeId) override;
  void trace(VelaTraceStream& stream) const override;

  // False (PYLORC_ALREADY_OPEN on `session`) while the queue is open on a
  // session, even one whose connection has ended: close first.
  bool open(VelaClient& session, const char* name, unsigned long options = 0,
            const char* model = nullptr);
  bool open(VelaBusinessElement& session, const char* name, unsigned long options = 0,
            const char* model = nullptr);
  // True also for a queue that is not open; it is openable again afterwards.
  bool close();
  bool isOpen() const;
  bool store(VelaStorable& storable, const VelaStoreOptions& options = VelaStoreOptions());
  // A new storable the caller deletes, or null (also when none is waiting).
  VelaStorable* retrieve(const VelaRetrieveOptions& options = VelaRetrieveOptions());
  // Into the caller's buffer; on a null result length says what the message
  // needs.
  VelaStorable* retrieve(const VelaRetrieveOptions& options, void* buffer, int& length);

 protected:
  VelaStorageQueue();
  // Builds the storable handed to the caller; a subclass may return its own
  // class. True when *storable was set.
  virtual bool createStorable(const VelaStorable& prototype, VelaStorable*& storable);

 private:
  friend class VelaImplAccess;
  VelaImplStorageQueue* m_impl;
};
