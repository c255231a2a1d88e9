// ZemDcObject, the root of every value and field of the data core, and its
// counted handles ZemDcObjectRef (untyped) and ZemDcRef<T> (typed).
//
// Every interface class inherits ZemDcObject as a virtual base, so an object
// has one count and one heap. Objects live on the fast heap their creator
// chose (zemDcCreate) and hold a reference on it; the last handle to go
// deletes the object through `unreferenced`.
#pragma once
#include <atomic>
#include <cstdint>
#include <ostream>
#include <type_traits>
#include <utility>

#include "vobutil/fast_heap.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zem_export.h"
#include "zemdata/options.h"
#include "zemdata/type_id.h"
#include "zemutil/ref_count.h"

class ZemDcComplexType;
class ZemDcObjectRef;
class ZemDcTypeIdList;
template <typename T>
class ZemDcRef;
class ZemDcString;
class ZemDcDefinition;

class ZEM_EXPORT ZemDcObject : public VobFastHeapBase {
 public:
  static constexpr ZemDcTypeId TYPE_ID = ZEMDC_OBJECT;

  ZemDcObject() = default;
  // A copy is a new object: count 0 and no heap.
  ZemDcObject(const ZemDcObject&) : VobFastHeapBase() {}
  ZemDcObject& operator=(const ZemDcObject&) = delete;
  virtual ~ZemDcObject();

  virtual ZemDcTypeId getClassId() const = 0;
  virtual const ZemDcComplexType& getComplexType() const = 0;
  virtual bool hasValue() const { return hasActualValue(); }
  virtual bool hasActualValue() const = 0;
  virtual ZemDcObjectRef clone(const VobFastHeapRef& heap, uint32_t options) const = 0;
  // Writes the type name and, when the object has a text form, "(text)".
  virtual void trace(std::ostream& os) const;
  // The name that messages give the object's type.
  virtual VobUniString getComplexTypeName() const;
  // The part of the object that answers to the id, or null.
  virtual void* cast(ZemDcTypeId id);
  // The object's field definition: by default the definition of its class.
  virtual ZemRef<ZemDcDefinition> getDef() const;
  virtual const VobFastHeapRef& getFastHeap() const { return heap_; }
  virtual bool shouldBeClonedOnSet() const { return false; }
  virtual VobFastHeapRef createDefaultHeap() const { return VobFastHeapRef(); }

  void addRef() {
    if (count_.fetch_add(1, std::memory_order_relaxed) + 1 == 1) referenced();
  }
  void delRef() {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) - 1 == 0) unreferenced();
  }
  uint32_t getRefCount() const { return count_.load(std::memory_order_relaxed); }
  // The id is the class id or one of its bases in the static type table.
  bool canCast(ZemDcTypeId id) const;
  void setFastHeap(const VobFastHeapRef& heap) {
    if (&heap != &heap_) heap_ = heap;
  }
  VobFastHeapRef getFastHeapToClone(const VobFastHeapRef& heap, uint32_t options) const;
  VobFastHeapRef getFastHeapToConvert(const VobFastHeapRef& heap) const;
  VobFastHeapRef getSelfFastHeap() const;

  // The object as the wanted type, by cast, supported value, text form or
  // conversion; null with the failure in rc otherwise.
  ZemDcObjectRef getObjectOfType(VobRc& rc, ZemDcTypeId type, uint32_t options,
                                 const VobFastHeapRef& heap);
  ZemDcObjectRef getObjectOfType(VobRc& rc, const ZemDcTypeIdList& types, uint32_t options,
                                 const VobFastHeapRef& heap);

 protected:
  friend class ZemDcConversion;
  virtual ZemDcRef<ZemDcString> toString(const VobFastHeapRef& heap, uint32_t options) const;
  virtual ZemDcObjectRef getSupportedType(VobRc& rc, ZemDcTypeId type) const;
  virtual ZemDcObjectRef convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                                 uint32_t options) const;
  virtual void referenced() {}
  virtual void unreferenced() { delete this; }

 private:
  std::atomic<uint32_t> count_{0};
  VobFastHeapRef heap_;
};

ZEM_EXPORT std::ostream& operator<<(std::ostream& os, const ZemDcObject& object);

// Untyped counted handle.
class ZEM_EXPORT ZemDcObjectRef {
 public:
  ZemDcObjectRef() = default;
  ZemDcObjectRef(ZemDcObject* object) : ptr_(object) {  // NOLINT: made from a pointer
    if (ptr_) ptr_->addRef();
  }
  ZemDcObjectRef(const ZemDcObjectRef& other) : ZemDcObjectRef(other.ptr_) {}
  ZemDcObjectRef(ZemDcObjectRef&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  ZemDcObjectRef& operator=(const ZemDcObjectRef& other) {
    if (this != &other) reset(other.ptr_);
    return *this;
  }
  ZemDcObjectRef& operator=(ZemDcObjectRef&& other) noexcept {
    if (this != &other) {
      ZemDcObject* old = std::exchange(ptr_, std::exchange(other.ptr_, nullptr));
      if (old) old->delRef();
    }
    return *this;
  }
  ~ZemDcObjectRef() {
    if (ptr_) ptr_->delRef();
  }
  void reset(ZemDcObject* object = nullptr) {
    if (object) object->addRef();
    ZemDcObject* old = std::exchange(ptr_, object);
    if (old) old->delRef();
  }
  ZemDcObject* get() const { return ptr_; }
  bool isNull() const { return ptr_ == nullptr; }
  explicit operator bool() const { return ptr_ != nullptr; }
  ZemDcObject* operator->() const;
  ZemDcObject& operator*() const { return *operator->(); }
  // False for null, else the object's hasValue.
  bool hasValue() const { return ptr_ != nullptr && ptr_->hasValue(); }
  // The definition of Nothing for null, else the object's.
  ZemRef<ZemDcDefinition> getDef() const;
  bool operator==(const ZemDcObjectRef& other) const { return ptr_ == other.ptr_; }

 private:
  ZemDcObject* ptr_ = nullptr;
};

// Handle typed to one data-core class or interface T (which names its id as
// T::TYPE_ID); counts the object through its ZemDcObject virtual base.
template <typename T>
class ZemDcRef {
 public:
  ZemDcRef() = default;
  ZemDcRef(T* object) : ptr_(object) {  // NOLINT: made from a pointer
    if (ptr_) root(ptr_)->addRef();
  }
  ZemDcRef(const ZemDcRef& other) : ZemDcRef(other.ptr_) {}
  ZemDcRef(ZemDcRef&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  template <typename U,
            std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>, bool> = true>
  ZemDcRef(const ZemDcRef<U>& other) : ZemDcRef(static_cast<T*>(other.get())) {}  // NOLINT
  // The object as T through getObjectOfType; null when it cannot be one.
  ZemDcRef(VobRc& rc, const ZemDcObjectRef& source, uint32_t options = 0,
           const VobFastHeapRef& heap = VobFastHeapRef()) {
    take(rc, source, options, heap);
  }
  // The same with a code-only return code that is dropped.
  explicit ZemDcRef(const ZemDcObjectRef& source, uint32_t options = 0,
                    const VobFastHeapRef& heap = VobFastHeapRef()) {
    VobNullRc rc;
    take(rc, source, options, heap);
  }
  ZemDcRef& operator=(ZemDcRef other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~ZemDcRef() {
    if (ptr_) root(ptr_)->delRef();
  }
  operator ZemDcObjectRef() const { return ZemDcObjectRef(ptr_ ? root(ptr_) : nullptr); }  // NOLINT
  ZemDcObjectRef toObjectRef() const { return *this; }
  T* get() const { return ptr_; }
  bool isNull() const { return ptr_ == nullptr; }
  explicit operator bool() const { return ptr_ != nullptr; }
  T* operator->() const {
    if (!ptr_) raiseNull(this);
    return ptr_;
  }
  T& operator*() const { return *operator->(); }

 private:
  static ZemDcObject* root(T* object) { return static_cast<ZemDcObject*>(object); }
  [[noreturn]] static void raiseNull(const void* handle);
  void take(VobRc& rc, const ZemDcObjectRef& source, uint32_t options, const VobFastHeapRef& heap) {
    if (!source) return;
    ZemDcObjectRef found = source->getObjectOfType(rc, T::TYPE_ID, options, heap);
    if (!found) return;
    ptr_ = static_cast<T*>(found->cast(T::TYPE_ID));
    if (ptr_) root(ptr_)->addRef();
  }

  T* ptr_ = nullptr;
};

// Raises the null-reference error of a typed handle dereferenced when empty.
[[noreturn]] ZEM_EXPORT void zemDcRaiseNullRef(const void* handle);

template <typename T>
void ZemDcRef<T>::raiseNull(const void* handle) {
  zemDcRaiseNullRef(handle);
}

// Makes a T on the heap (the global allocator when the reference is empty)
// and gives it that heap.
template <typename T, typename... Args>
ZemDcRef<T> zemDcCreate(const VobFastHeapRef& heap, Args&&... args) {
  T* object = new (heap) T(std::forward<Args>(args)...);
  object->setFastHeap(heap);
  return ZemDcRef<T>(object);
}
