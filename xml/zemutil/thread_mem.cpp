// The per-thread store on one thread-local key. The key is made when the
// library is loaded; its destructor releases each thread's store once at
// thread exit, and unloading releases the unloading thread's store.
#include "zemutil/thread_mem.h"

#include <pthread.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <new>

#include "vobutil/trace_stream.h"
#include "zemutil/error_raise.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

constexpr const char* kUnit = "zemutil/zemthmem";

// Shared by the threads whose own store could not be allocated. It has static storage, so release
// must not delete it.
ZemThreadMem outOfMemoryStore;

class ZemThreadMemSlots : public ZemThreadMem {
 public:
  ~ZemThreadMemSlots() override {
    for (ZemThreadObject*& object : slots_) {
      try {
        ZemThreadObject::releasePtr(object);
      } catch (...) {
        // One failing release must not keep the others alive.
      }
      object = nullptr;
    }
  }
  bool isOutOfMem() const override { return false; }
  // The slot is used unchecked here and in setImpl; get and set call checkSlot first.
  ZemThreadObject* getImpl(ZemThreadMemError&, int slot) override { return slots_[slot]; }
  ZemThreadObject* setImpl(ZemThreadMemError&, int slot, ZemThreadObject* object) override {
    ZemThreadObject* previous = slots_[slot];
    slots_[slot] = object;
    return previous;
  }

 private:
  std::array<ZemThreadObject*, kSlotCount> slots_{};
};

// pthreads sets the key's value to null before this call. An object that uses set while being
// released thus gets a new store, which a further round of key destructors can release.
void releaseAtThreadExit(void* store) { ZemThreadMem::release(static_cast<ZemThreadMem*>(store)); }

class ThreadKey {
 public:
  ThreadKey() : status_(pthread_key_create(&key_, releaseAtThreadExit)) {}
  ~ThreadKey() {
    if (status_ != 0) return;
    auto* store = static_cast<ZemThreadMem*>(pthread_getspecific(key_));
    // Cleared before the release so that a get from inside it finds no store instead of a
    // half-destroyed one. pthread_key_delete runs no destructors, hence the explicit release.
    pthread_setspecific(key_, nullptr);
    ZemThreadMem::release(store);
    pthread_key_delete(key_);
  }
  ThreadKey(const ThreadKey&) = delete;
  ThreadKey& operator=(const ThreadKey&) = delete;

  // Null has two meanings: with the error untouched, the thread has no store yet; with
  // RC_OS_ERROR, the key could not be used. set relies on the difference.
  ZemThreadMem* read(ZemThreadMemError& error) const {
    if (status_ != 0) {
      report(error, "ZemThreadMem: thread-local read failed: error %x.\n", status_);
      return nullptr;
    }
    return static_cast<ZemThreadMem*>(pthread_getspecific(key_));
  }
  bool write(ZemThreadMemError& error, ZemThreadMem* store) const {
    const int status = status_ != 0 ? status_ : pthread_setspecific(key_, store);
    if (status != 0) report(error, "ZemThreadMem: thread-local write failed: error %x.\n", status);
    return status == 0;
  }

 private:
  static void report(ZemThreadMemError& error, const char* format, int status) {
    char text[ZemThreadMemError::kTextLength + 1];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(status));
    error.set(ZemThreadMemError::RC_OS_ERROR, text);
  }

  pthread_key_t key_{};
  int status_;
};

const ThreadKey threadKey;

void checkSlot(int slot) { ZEM_CHECK(slot >= 0 && slot < ZemThreadMem::kSlotCount, kUnit); }

}  // namespace

ZemThreadObject::~ZemThreadObject() = default;

void ZemThreadObject::release() { delete this; }

void ZemThreadObject::releasePtr(ZemThreadObject* object) {
  if (object) object->release();
}

void ZemThreadMemError::set(Rc rc) { set(rc, rc == RC_OUT_OF_MEMORY ? "Out of memory." : ""); }

void ZemThreadMemError::set(Rc rc, const char* text) {
  rc_ = rc;
  // At most kTextLength bytes are looked at, so a longer text is cut; null gives an empty text.
  const size_t length = text ? strnlen(text, kTextLength) : 0;
  std::memcpy(text_, text ? text : "", length);
  text_[length] = '\0';
}

ZemThreadMem::~ZemThreadMem() = default;

// The base class itself serves as the out-of-memory store: its getImpl reports the error and
// returns null, its setImpl reports it and hands the object straight back.
bool ZemThreadMem::isOutOfMem() const { return true; }

ZemThreadObject* ZemThreadMem::getImpl(ZemThreadMemError& error, int) {
  error.set(ZemThreadMemError::RC_OUT_OF_MEMORY);
  return nullptr;
}

ZemThreadObject* ZemThreadMem::setImpl(ZemThreadMemError& error, int, ZemThreadObject* object) {
  error.set(ZemThreadMemError::RC_OUT_OF_MEMORY);
  return object;
}

// Never creates a store: a thread that has set nothing gets null and an untouched error.
ZemThreadObject* ZemThreadMem::get(ZemThreadMemError& error, int slot) {
  VOB_TRACE_ENTRY(<< "slot"
                  << "(" << slot << ") ");
  checkSlot(slot);
  ZemThreadMem* store = threadKey.read(error);
  if (!store) return nullptr;
  ZemThreadObject* object = store->getImpl(error, slot);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Return - " << object << std::flush;
  return object;
}

// Returns what the caller is left holding: the slot's previous object on success, the passed
// object if it could not be stored. The error should hold RC_NONE on entry, since a thread without
// a store gets its object back unstored if an earlier code is still there.
ZemThreadObject* ZemThreadMem::set(ZemThreadMemError& error, int slot, ZemThreadObject* object) {
  VOB_TRACE_ENTRY(<< "slot"
                  << "(" << slot << ") "
                  << "o"
                  << "(" << object << ") ");
  checkSlot(slot);
  ZemThreadMem* store = threadKey.read(error);
  // An out-of-memory store is replaced here, so a later set tries the allocation again.
  if (!store || store->isOutOfMem()) {
    if (error.getRc() != ZemThreadMemError::RC_NONE) return object;
    store = new (std::nothrow) ZemThreadMemSlots;
    // Recorded in the key so that later get calls on this thread report the shortage.
    if (!store) store = &outOfMemoryStore;
    if (!threadKey.write(error, store)) {
      release(store);
      return object;
    }
  }
  return store->setImpl(error, slot, object);
}

void ZemThreadMem::release(ZemThreadMem* store) {
  if (store && store != &outOfMemoryStore) delete store;
}
