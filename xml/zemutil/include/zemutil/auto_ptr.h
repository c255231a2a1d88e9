// zemauto_ptr: the owning pointer of the XML core. Copying hands the object
// over (the source is left empty), so one pointer owns an object at a time.
// Dereferencing an empty pointer raises an internal error.
#pragma once

#include <ostream>
#include <utility>

#include "zem_export.h"

// Raises the error of an empty zemauto_ptr dereferenced through operator
// '*' or '>' (operator->); never returns.
[[noreturn]] ZEM_EXPORT void zemCheckAutoPtr(const void* pointerObject, char op);

// Writes "zemauto_ptr(<address>,<0|1>)".
ZEM_EXPORT std::ostream& zemTraceAutoPtr(std::ostream& os, const void* object, bool owns);

template <typename T>
class zemauto_ptr {
 public:
  explicit zemauto_ptr(T* object = nullptr, bool owns = true)
      : owns_(object != nullptr && owns), ptr_(object) {}
  zemauto_ptr(zemauto_ptr& other) { takeFrom(other); }
  zemauto_ptr(zemauto_ptr&& other) noexcept { takeFrom(other); }
  zemauto_ptr& operator=(zemauto_ptr& other) {
    takeFrom(other);
    return *this;
  }
  zemauto_ptr& operator=(zemauto_ptr&& other) noexcept {
    takeFrom(other);
    return *this;
  }
  ~zemauto_ptr() {
    if (owns_) delete ptr_;
  }

  // Holds object (owned when owns is set); the previous object is deleted
  // when it was owned and is not the new one.
  void reset(T* object = nullptr, bool owns = true) {
    if (owns_ && ptr_ != object) delete ptr_;
    ptr_ = object;
    owns_ = object != nullptr && owns;
  }
  // Gives up ownership and returns the object; the pointer is left empty.
  T* release() {
    owns_ = false;
    return std::exchange(ptr_, nullptr);
  }

  T* get() const { return ptr_; }
  bool isOwner() const { return owns_; }
  T& operator*() const {
    if (!ptr_) zemCheckAutoPtr(this, '*');
    return *ptr_;
  }
  T* operator->() const {
    if (!ptr_) zemCheckAutoPtr(this, '>');
    return ptr_;
  }
  std::ostream& trace(std::ostream& os) const { return zemTraceAutoPtr(os, ptr_, owns_); }

 private:
  // The target takes the source's object and ownership; the source is left
  // empty. When both already hold the same object, ownership moves to the
  // target only if the source had it.
  void takeFrom(zemauto_ptr& source) noexcept {
    if (this == &source) return;
    if (ptr_ == source.ptr_) {
      if (source.owns_) {
        owns_ = true;
        source.owns_ = false;
        source.ptr_ = nullptr;
      }
      return;
    }
    if (owns_) delete ptr_;
    ptr_ = std::exchange(source.ptr_, nullptr);
    owns_ = std::exchange(source.owns_, false);
  }

  bool owns_ = false;
  T* ptr_ = nullptr;
};
