// Intrusive reference counts of the XML core and the counted pointers that
// drive them:
//  - ZemRefCountBase: plain count, one thread at a time;
//  - ZemTSRefCountBase: count changed atomically, shared across threads;
//  - ZemRefBase: plain count with first-reference and last-reference hooks,
//    or no count at all for a shared process-wide object.
// A copy of a counted object is a new object: its count starts at 0.
#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>
#include <utility>

#include "zem_export.h"

class ZEM_EXPORT ZemPtrUtils {
 public:
  // Raises the error of an empty counted pointer dereferenced through
  // operator '*' or '>'; never returns.
  [[noreturn]] static void raiseError(const void* pointerObject, char op);
};

class ZEM_EXPORT ZemRefUtils {
 public:
  // Writes "ZemRef(ref(<pointer>) ptr(<object>) count(<n>) )".
  static void trace(std::ostream& os, const void* pointer, const void* object, uint64_t count);
};

class ZEM_EXPORT ZemRefCountBase {
 public:
  ZemRefCountBase() = default;
  ZemRefCountBase(const ZemRefCountBase&) {}
  ZemRefCountBase& operator=(const ZemRefCountBase&) { return *this; }
  virtual ~ZemRefCountBase();
  int32_t getRefCount() const { return count_; }

 private:
  friend class ZemTURefCountPtrBase;
  int32_t count_ = 0;
};

class ZEM_EXPORT ZemTSRefCountBase {
 public:
  ZemTSRefCountBase() = default;
  ZemTSRefCountBase(const ZemTSRefCountBase&) {}
  ZemTSRefCountBase& operator=(const ZemTSRefCountBase&) { return *this; }
  virtual ~ZemTSRefCountBase();
  int32_t getRefCount() const { return count_.load(std::memory_order_acquire); }

 private:
  friend class ZemTSRefCountPtrBase;
  std::atomic<int32_t> count_{0};
};

class ZEM_EXPORT ZemRefBase {
 public:
  ZemRefBase() = default;
  ZemRefBase(const ZemRefBase&) {}
  ZemRefBase& operator=(const ZemRefBase&) { return *this; }
  virtual ~ZemRefBase();

  // Calls referenced when the count becomes 1.
  void addRef();
  // Calls unreferenced when the count becomes 0.
  void delRef();
  int32_t getRefCount() const { return count_; }
  // For a process-wide object that threads share: from now on handles
  // leave its count alone and never free it. Call it before the object is
  // published.
  void setShared() { shared_ = true; }

 protected:
  virtual void referenced() {}
  // Deletes the object.
  virtual void unreferenced() { delete this; }

 private:
  int32_t count_ = 0;
  bool shared_ = false;
};

// Counting of a ZemTSRefCountBase: the decrement that reaches 0 deletes.
class ZEM_EXPORT ZemTSRefCountPtrBase {
 public:
  static void addRef(ZemTSRefCountBase& object);
  static void delRef(ZemTSRefCountBase& object);
};

// Counting of a ZemRefCountBase, unguarded.
class ZEM_EXPORT ZemTURefCountPtrBase {
 public:
  static void addRef(ZemRefCountBase& object);
  static void delRef(ZemRefCountBase& object);
};

// How each pointer kind counts.
struct ZemTSCounting {
  static void addRef(ZemTSRefCountBase& o) { ZemTSRefCountPtrBase::addRef(o); }
  static void delRef(ZemTSRefCountBase& o) { ZemTSRefCountPtrBase::delRef(o); }
};
struct ZemTUCounting {
  static void addRef(ZemRefCountBase& o) { ZemTURefCountPtrBase::addRef(o); }
  static void delRef(ZemRefCountBase& o) { ZemTURefCountPtrBase::delRef(o); }
};
struct ZemRefCounting {
  static void addRef(ZemRefBase& o) { o.addRef(); }
  static void delRef(ZemRefBase& o) { o.delRef(); }
};

// A counted pointer: holds one reference on its object.
template <typename T, typename Counting>
class ZemCountedPtr {
 public:
  ZemCountedPtr() = default;
  ZemCountedPtr(T* object) : ptr_(object) {  // NOLINT: made from a pointer like the raw form
    if (ptr_) Counting::addRef(*ptr_);
  }
  ZemCountedPtr(const ZemCountedPtr& other) : ZemCountedPtr(other.ptr_) {}
  ZemCountedPtr(ZemCountedPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  ZemCountedPtr& operator=(ZemCountedPtr other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~ZemCountedPtr() {
    if (ptr_) Counting::delRef(*ptr_);
  }

  T* get() const { return ptr_; }
  bool isNull() const { return ptr_ == nullptr; }
  explicit operator bool() const { return ptr_ != nullptr; }
  T& operator*() const {
    if (!ptr_) ZemPtrUtils::raiseError(this, '*');
    return *ptr_;
  }
  T* operator->() const {
    if (!ptr_) ZemPtrUtils::raiseError(this, '>');
    return ptr_;
  }
  bool operator==(const ZemCountedPtr& other) const { return ptr_ == other.ptr_; }
  void trace(std::ostream& os) const {
    ZemRefUtils::trace(os, this, ptr_, ptr_ ? static_cast<uint64_t>(ptr_->getRefCount()) : 0);
  }

 private:
  T* ptr_ = nullptr;
};

template <typename T>
using ZemTSRefCountPtr = ZemCountedPtr<T, ZemTSCounting>;
template <typename T>
using ZemTURefCountPtr = ZemCountedPtr<T, ZemTUCounting>;
template <typename T>
using ZemRef = ZemCountedPtr<T, ZemRefCounting>;
