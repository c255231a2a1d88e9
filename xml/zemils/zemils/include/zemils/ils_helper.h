// The two wrappers through which the XML exits reach the messaging core:
// ZemIlsHelper over the control block of an exit call (memory, directory,
// the exit's anchor words, error recording) and ZemIlsAction over the
// service action record in which an exit asks the core to change the
// message. Both are made on the stack of one exit call and used on its
// thread only; they check no pointers.
#pragma once

#include <cstdint>

#include "pyl/pyl.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_service_exit.h"
#include "zemils_export.h"

class VobError;
class VobErrorFull;

// The allocation kind handed to the core: every block of these exits
// belongs to the calling thread.
enum ZemIlsAllocType : uint32_t { ZEMILS_ALLOC_THREAD = 1 };

class ZEMILS_EXPORT ZemIlsHelper {
 public:
  explicit ZemIlsHelper(PYLXCTL* control);

  // A block of size bytes from the core, or null when it refuses.
  void* alloc(uint32_t size, ZemIlsAllocType type = ZEMILS_ALLOC_THREAD) const;
  void free(void* block) const;
  // Searches below the product's base (the request's option word becomes
  // 1); the core's answer, 1 on success.
  int32_t dirLookUp(PYLDIRSEARCHREQ_1& request, PYLDIRSEARCHRES_1& result) const;
  // The item of the last search that the request numbers, into item.
  int32_t dirGetItem(PYLDIRITEMREQ_1& request, PYLBUFFER& item) const;

  uintptr_t setThreadCtx(uintptr_t word) const;
  uintptr_t threadCtx() const;
  uintptr_t setHandleCtx(uintptr_t word) const;
  uintptr_t handleCtx() const;

  // Record the error with the core as the error of the call in progress.
  void setError(const VobErrorFull& error) const;
  void setError(const VobError& error) const;
  // Records the preallocated out-of-memory error.
  void setBadAlloc() const;

 private:
  template <class F>
  F service(uint32_t slot) const;

  PYLXCTL* control_;
  const PYLCORESERVICE* services_;
  HPYL handle_;
};

class ZEMILS_EXPORT ZemIlsAction {
 public:
  explicit ZemIlsAction(PYLSERVACT_2* record) : record_(record) {}

  // New message data (bits 0x1 and 0x2).
  void setMsgBuffer(void* buffer, int32_t dataLength, uint32_t bufferSize) const;
  // New tag data (bits 0x4 and 0x8).
  void setTagBuffer(void* buffer, int32_t dataLength, uint32_t bufferSize) const;
  // This exit's service trailer (bit 0x40).
  void setTrlBuffer(void* buffer, uint32_t length) const;
  // The replacement descriptor read for bits 0x40000 and 0x400000.
  void setMsgPointer(PYLMSG_3* message) const;
  void addAction(uint32_t bits) const;

  PYLSERVACT_2* record() const { return record_; }

 private:
  PYLSERVACT_2* record_;
};
