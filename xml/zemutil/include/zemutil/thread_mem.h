// A small per-thread object store: six slots per thread, each holding one
// ZemThreadObject that the store releases when the thread ends. Failures
// are reported through a ZemThreadMemError; nothing is raised.
#pragma once

#include <cstddef>

#include "zem_export.h"

// Base of the objects kept in a slot.
class ZEM_EXPORT ZemThreadObject {
 public:
  virtual ~ZemThreadObject();
  // Called when the store lets the object go; deletes it by default.
  virtual void release();
  // Calls release unless the object is null.
  static void releasePtr(ZemThreadObject* object);
};

class ZEM_EXPORT ZemThreadMemError {
 public:
  enum Rc { RC_NONE = 0, RC_OUT_OF_MEMORY = 1, RC_OS_ERROR = 2 };
  static constexpr size_t kTextLength = 100;

  // Code 1 alone sets "Out of memory."; any other code alone empties the
  // text.
  void set(Rc rc);
  // Keeps at most 100 characters of the text.
  void set(Rc rc, const char* text);
  Rc getRc() const { return rc_; }
  const char* getError() const { return text_; }

 private:
  Rc rc_ = RC_NONE;
  char text_[kTextLength + 1] = {};
};

// The store of one thread. This base class is the out-of-memory store that
// stands in when a store cannot be allocated: it keeps nothing.
class ZEM_EXPORT ZemThreadMem {
 public:
  static constexpr int kSlotCount = 6;

  ZemThreadMem() = default;
  ZemThreadMem(const ZemThreadMem&) = delete;
  ZemThreadMem& operator=(const ZemThreadMem&) = delete;
  virtual ~ZemThreadMem();

  virtual bool isOutOfMem() const;
  virtual ZemThreadObject* getImpl(ZemThreadMemError& error, int slot);
  virtual ZemThreadObject* setImpl(ZemThreadMemError& error, int slot, ZemThreadObject* object);

  // The calling thread's object in the slot (0 to 5), or null.
  static ZemThreadObject* get(ZemThreadMemError& error, int slot);
  // Stores the object (owned by the store from then on) and gives back the
  // one the slot held before (owned by the caller from then on). When the
  // object cannot be stored it is given back.
  static ZemThreadObject* set(ZemThreadMemError& error, int slot, ZemThreadObject* object);
  // Deletes the store unless it is null or the out-of-memory store.
  static void release(ZemThreadMem* store);
};
