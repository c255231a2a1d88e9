// The families' own run-time type scheme: one static VobTypeInfo per class,
// compared by the identity of its name text, and a cast chain through each
// class's single base.
#pragma once

#include <type_traits>

#include "vobutil_export.h"

class VobRttiBase;

class VOBUTIL_EXPORT VobTypeInfo {
 public:
  VobTypeInfo(const char* name, void* link) : name_(name), link_(link) {}
  virtual ~VobTypeInfo() = default;
  VobTypeInfo(const VobTypeInfo&) = delete;
  VobTypeInfo& operator=(const VobTypeInfo&) = delete;

  int operator==(const VobTypeInfo& other) const { return name_ == other.name_; }
  int operator!=(const VobTypeInfo& other) const { return name_ != other.name_; }
  int before(const VobTypeInfo&) const { return 0; }
  const char* name() const { return name_; }
  void* link() const { return link_; }

  // The object as this class; raise std::runtime_error when it is not one.
  void* refCast(VobRttiBase& object) const;
  const void* constRefCast(const VobRttiBase& object) const;
  // The same, giving null for null or for an object of another class.
  void* ptrCast(VobRttiBase* object) const;
  const void* constPtrCast(const VobRttiBase* object) const;

 private:
  [[noreturn]] void badRefCast(const VobTypeInfo& actual) const;
  const char* name_;
  void* link_;
};

class VOBUTIL_EXPORT VobRttiBase {
 public:
  VobRttiBase() = default;
  VobRttiBase(const VobRttiBase&) {}
  VobRttiBase& operator=(const VobRttiBase&) { return *this; }
  virtual const VobTypeInfo& rttiTypeInfo() const = 0;
  virtual const void* rttiCast(const VobTypeInfo& type, const void* unused) const = 0;
  virtual ~VobRttiBase() = default;
  void* rttiCast(const VobTypeInfo& type, void*) {
    return const_cast<void*>(static_cast<const VobRttiBase*>(this)->rttiCast(type, nullptr));
  }
};

// Typed casts over the scheme.
template <typename T>
T* vobPtrCast(VobRttiBase* object) {
  return static_cast<T*>(T::rttiClassInfo().ptrCast(object));
}
template <typename T>
T& vobRefCast(VobRttiBase& object) {
  return *static_cast<T*>(T::rttiClassInfo().refCast(object));
}

// In a participating class's body.
#define VOB_RTTI_DECLARE(Class)                                                     \
 public:                                                                            \
  static const VobTypeInfo& rttiClassInfo();                                        \
  const VobTypeInfo& rttiTypeInfo() const override { return rttiClassInfo(); }      \
  const void* rttiCast(const VobTypeInfo& type, const void* unused) const override; \
  using VobRttiBase::rttiCast

// In the class's source file. A class directly below VobRttiBase passes
// VobRttiBase as its base.
#define VOB_RTTI_DEFINE(Class, Base)                                               \
  const VobTypeInfo& Class::rttiClassInfo() {                                      \
    static const VobTypeInfo info(#Class, nullptr);                                \
    return info;                                                                   \
  }                                                                                \
  const void* Class::rttiCast(const VobTypeInfo& type, const void* unused) const { \
    if (type == rttiClassInfo()) return static_cast<const Class*>(this);           \
    return vobRttiBaseCast<Base>(this, type, unused);                              \
  }

template <typename Base, typename Derived>
const void* vobRttiBaseCast(const Derived* object, const VobTypeInfo& type, const void* unused) {
  if constexpr (std::is_same_v<Base, VobRttiBase>) {
    (void)object, (void)type, (void)unused;
    return nullptr;
  } else {
    return object->Base::rttiCast(type, unused);
  }
}
