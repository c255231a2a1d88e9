// The owning counted pointer of the object model, and its null check: each
// dereference checks its pointer first.
#pragma once

#include <utility>

#include "vobcore_export.h"

class VobRttiBase;

class VOBCORE_EXPORT VobCountRefBase {
 public:
  // Raise VOBRC_INTERNAL_ERROR "Internal error: p != NULL" for null.
  static void checkPointer(const void* pointer);
  static void checkPointer(const VobRttiBase* pointer);
};

// Holds one reference (addRef/delRef of T) to its object, or none.
template <typename T>
class VobCountRef : public VobCountRefBase {
 public:
  VobCountRef() = default;
  VobCountRef(T* object) : m_ptr(object) {  // NOLINT: made from a pointer, as the callers do
    if (m_ptr) m_ptr->addRef();
  }
  VobCountRef(const VobCountRef& other) : VobCountRef(other.m_ptr) {}
  VobCountRef(VobCountRef&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
  // From a reference to a derived class.
  template <typename U>
  VobCountRef(const VobCountRef<U>& other) : VobCountRef(other.get()) {}  // NOLINT
  VobCountRef& operator=(VobCountRef other) noexcept {
    std::swap(m_ptr, other.m_ptr);
    return *this;
  }
  ~VobCountRef() { reset(); }

  T* get() const { return m_ptr; }
  T& operator*() const { return *checked(); }
  T* operator->() const { return checked(); }
  bool isNull() const { return m_ptr == nullptr; }
  explicit operator bool() const { return m_ptr != nullptr; }
  bool operator==(const VobCountRef& other) const { return m_ptr == other.m_ptr; }
  // Drops the reference.
  void reset() {
    if (T* object = std::exchange(m_ptr, nullptr)) object->delRef();
  }

 private:
  T* checked() const {
    checkPointer(m_ptr);
    return m_ptr;
  }

  T* m_ptr = nullptr;
};
