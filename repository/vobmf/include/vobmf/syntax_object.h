// One piece of record syntax (tag, suffix, escape, delimiter, length, pad):
// a literal text, hexadecimal bytes, a reference to a primitive definition
// (optionally with a value) or a reference to a group item.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vobcore/holder.h"
#include "vobmf/def_refs.h"
#include "vobmf_export.h"

struct VOBMF_EXPORT VobSyntaxObjectScope {
  enum Type : int32_t { NONE = 0, CHARACTER = 1, BINARY = 2, PRIMITIVE_REF = 3, ITEM_REF = 4 };
};

// The trace text of a kind: "VALUE", "BINARY", "PRIMITIVE_REF", "ITEM_REF".
VOBMF_EXPORT std::string vobPrint(VobSyntaxObjectScope::Type type);

class VOBMF_EXPORT VobSyntaxObjectImpl {
 public:
  using Type = VobSyntaxObjectScope::Type;
  using Value = VobTypeHolder<std::u16string>;

  VobSyntaxObjectImpl() = default;
  explicit VobSyntaxObjectImpl(const VobPrimitiveDefRef& ref);
  VobSyntaxObjectImpl(const VobPrimitiveDefRef& ref, const std::u16string& value);
  explicit VobSyntaxObjectImpl(const VobGroupItemRef& ref);
  // A CHARACTER literal.
  explicit VobSyntaxObjectImpl(const std::u16string& text);
  explicit VobSyntaxObjectImpl(const char16_t* text);
  // A CHARACTER or BINARY literal; any other type raises VOBRC_API_ERROR.
  VobSyntaxObjectImpl(const std::u16string& text, Type type);
  VobSyntaxObjectImpl(const char16_t* text, Type type);
  // The type alone, value not set, unchecked.
  explicit VobSyntaxObjectImpl(Type type) : m_type(type) {}

  Type type() const { return m_type; }
  // Each raises VOBRC_API_ERROR for a syntax object of another kind.
  const VobPrimitiveDefRef& primitiveRef() const;
  VobPrimitiveDefRef& primitiveRef();
  const VobGroupItemRef& itemRef() const;
  const Value& value() const;
  // The primitive reference's implementation for PRIMITIVE_REF.
  void getRefs(std::vector<VobRefImpl*>& refs);
  // Kinds, references (by kind) and value texts; holder states are not
  // compared.
  bool operator==(const VobSyntaxObjectImpl& other) const;
  // "m_type(<n>) m_value(<value or ?>) ".
  std::string print() const;

 private:
  void requirePrimitiveRef() const;

  Type m_type = VobSyntaxObjectScope::NONE;
  VobPrimitiveDefRef m_primitiveRef;
  VobGroupItemRef m_itemRef;
  Value m_value;
};

// A value over one owned implementation, copied (never shared).
class VOBMF_EXPORT VobSyntaxObject {
 public:
  VobSyntaxObject() : m_impl(std::make_unique<VobSyntaxObjectImpl>()) {}
  VobSyntaxObject(const VobSyntaxObjectImpl& impl)  // NOLINT: made from its implementation
      : m_impl(std::make_unique<VobSyntaxObjectImpl>(impl)) {}
  VobSyntaxObject(const VobSyntaxObject& other) : VobSyntaxObject(*other.m_impl) {}
  VobSyntaxObject& operator=(const VobSyntaxObject& other) {
    *m_impl = *other.m_impl;
    return *this;
  }
  ~VobSyntaxObject() = default;

  bool operator==(const VobSyntaxObject& other) const { return *m_impl == *other.m_impl; }
  VobSyntaxObjectScope::Type type() const { return m_impl->type(); }
  const VobSyntaxObjectImpl::Value& value() const { return m_impl->value(); }
  const VobPrimitiveDefRef& primitiveRef() const { return m_impl->primitiveRef(); }
  VobPrimitiveDefRef& primitiveRef() { return m_impl->primitiveRef(); }
  const VobGroupItemRef& itemRef() const { return m_impl->itemRef(); }
  VobSyntaxObjectImpl& impl() { return *m_impl; }
  const VobSyntaxObjectImpl& impl() const { return *m_impl; }
  std::string print() const { return m_impl->print(); }

 private:
  std::unique_ptr<VobSyntaxObjectImpl> m_impl;
};

// The slot kinds of syntax objects, numbered as the inline components.
enum VobSyntaxObjectType : int32_t {
  VOBMF_SOTYPE_UNKNOWN = 0,
  VOBMF_SOTYPE_TAG = 1,
  VOBMF_SOTYPE_SUFFIX = 2,
  VOBMF_SOTYPE_ESCAPE = 3,
  VOBMF_SOTYPE_DELIMITER = 4,
  VOBMF_SOTYPE_LENGTH = 5,
  VOBMF_SOTYPE_PAD = 6
};

// A syntax object holder of one slot kind, fixed by the owning definition.
// Assigning a set syntax object whose primitive reference is inline names
// the inline primitive after the slot ("$__len$", ...).
class VOBMF_EXPORT VobSyntaxObjectSlot : public VobTypeHolder<VobSyntaxObject> {
 public:
  explicit VobSyntaxObjectSlot(VobSyntaxObjectType kind) : m_kind(kind) {}
  VobSyntaxObjectSlot(const VobSyntaxObjectSlot&) = default;

  VobSyntaxObjectSlot& operator=(const VobTypeHolder<VobSyntaxObject>& other);
  VobSyntaxObjectSlot& operator=(const VobSyntaxObjectSlot& other) {
    return *this = static_cast<const VobTypeHolder<VobSyntaxObject>&>(other);
  }
  VobSyntaxObjectSlot& operator=(const VobSyntaxObjectImpl& impl);
  VobSyntaxObjectType kind() const { return m_kind; }

 private:
  VobSyntaxObjectType m_kind;
};

// Holders print their values through this.
VOBMF_EXPORT std::ostream& operator<<(std::ostream& os, const VobSyntaxObject& object);
