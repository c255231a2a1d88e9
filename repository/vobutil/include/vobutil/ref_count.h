// Intrusive reference counts (not thread-safe) and their counting pointer.
#pragma once

#include <cstdint>
#include <ostream>
#include <utility>

#include "vobutil_export.h"

class VOBUTIL_EXPORT VobUtRefBase {
 public:
  VobUtRefBase() = default;
  // A copy is a new, unreferenced object.
  VobUtRefBase(const VobUtRefBase&) {}
  VobUtRefBase& operator=(const VobUtRefBase&) { return *this; }
  virtual ~VobUtRefBase() = default;

  void addRef() {
    if (++m_count == 1) referenced();
  }
  void delRef() {
    if (--m_count == 0) unreferenced();
  }
  int32_t getRefCount() const { return m_count; }

 protected:
  // Called when the count goes from 0 to 1.
  virtual void referenced() {}
  // Called when the count falls to 0; deletes the object.
  virtual void unreferenced() { delete this; }

 private:
  int32_t m_count = 0;
};

class VOBUTIL_EXPORT VobUtRefUtils {
 public:
  // Raises the internal error of dereferencing an empty reference.
  [[noreturn]] static void raiseError(const void* ref, char kind);
  static void trace(std::ostream& os, const void* ref, const void* object, int32_t count);
};

template <typename T>
class VobUtRef {
 public:
  VobUtRef() = default;
  VobUtRef(T* object) : ptr_(object) {  // NOLINT: a reference is made from a pointer
    if (ptr_) ptr_->addRef();
  }
  VobUtRef(const VobUtRef& other) : VobUtRef(other.ptr_) {}
  VobUtRef(VobUtRef&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  VobUtRef& operator=(const VobUtRef& other) {
    VobUtRef copy(other);
    std::swap(ptr_, copy.ptr_);
    return *this;
  }
  VobUtRef& operator=(VobUtRef&& other) noexcept {
    VobUtRef moved(std::move(other));
    std::swap(ptr_, moved.ptr_);
    return *this;
  }
  ~VobUtRef() {
    if (ptr_) ptr_->delRef();
  }

  T* get() const { return ptr_; }
  bool isNull() const { return ptr_ == nullptr; }
  explicit operator bool() const { return ptr_ != nullptr; }
  T& operator*() const { return *checked(); }
  T* operator->() const { return checked(); }
  bool operator==(const VobUtRef& other) const { return ptr_ == other.ptr_; }
  void trace(std::ostream& os) const {
    VobUtRefUtils::trace(os, this, ptr_, ptr_ ? ptr_->getRefCount() : 0);
  }

 private:
  T* checked() const {
    if (!ptr_) VobUtRefUtils::raiseError(this, 'r');
    return ptr_;
  }
  T* ptr_ = nullptr;
};
