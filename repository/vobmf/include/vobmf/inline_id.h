// Identifiers of objects held inside another object (an inline primitive in
// a syntax-object slot, an item's inline definition): the holder's
// identifier as scope, '.' and a system name such as "$__len$" or
// "$__item12$". The component says which inline place is meant; the name
// is fixed at construction and the entry is the holder's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vobcore/impl/id_impl.h"
#include "vobmf_export.h"

class VobDomain;
class VobObjectImpl;

// Which inline place of a holder an inline identifier names.
class VOBMF_EXPORT VobInlineComponent {
 public:
  virtual ~VobInlineComponent() = default;
  virtual std::unique_ptr<VobInlineComponent> clone() const = 0;
  // The canonical inline name.
  virtual std::u16string name() const = 0;
  // The domain the inline object belongs to.
  virtual const VobDomain& domain() const = 0;
  // The inline object inside the holder; VOBRC_UNKNOWN_OBJECT when the
  // holder has none there.
  virtual VobObjectImpl* select(VobObjectImpl* holder) const = 0;
};

// A syntax-object slot of a primitive or group: kinds 1 tag, 2 suffix,
// 3 escape, 4 delimiter, 5 length, 6 pad; 0 is none.
class VOBMF_EXPORT VobSyntaxObjectInlineIdImpl : public VobInlineComponent {
 public:
  explicit VobSyntaxObjectInlineIdImpl(int32_t kind = 0) { setType(kind); }

  // The kind whose inline name equals the text exactly, else kind 0.
  static VobSyntaxObjectInlineIdImpl forName(const std::u16string& name);
  // The inline name of a kind ("" for none).
  static const char16_t* inlineName(int32_t kind);

  void setType(int32_t kind);
  int32_t type() const { return m_type; }
  explicit operator bool() const { return m_type != 0; }

  std::unique_ptr<VobInlineComponent> clone() const override;
  // VOBRC_INTERNAL_ERROR for kind 0.
  std::u16string name() const override;
  const VobDomain& domain() const override;
  VobObjectImpl* select(VobObjectImpl* holder) const override;

 private:
  int32_t m_type = 0;
  std::u16string m_name;
};

// The definition held by the group item at a position ("$__item<n>$").
class VOBMF_EXPORT VobGroupItemInlineIdImpl : public VobInlineComponent {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  explicit VobGroupItemInlineIdImpl(uint32_t index = kNone) : m_index(index) {}

  // "$__item" and a decimal number (leading blanks and zeros allowed,
  // whatever follows it ignored); anything else gives the none position.
  static VobGroupItemInlineIdImpl forName(const std::u16string& name);

  uint32_t index() const { return m_index; }
  explicit operator bool() const { return m_index != kNone; }

  std::unique_ptr<VobInlineComponent> clone() const override;
  // "$__item<n>$"; VOBRC_INTERNAL_ERROR for the none position.
  std::u16string name() const override;
  const VobDomain& domain() const override;
  VobObjectImpl* select(VobObjectImpl* holder) const override;

 private:
  uint32_t m_index;
};

enum VobXmlEntityType : int32_t { VOBMF_XETYPE_UNKNOWN = 0, VOBMF_XETYPE_EXTERNAL_DTD = 1 };

// The XML entity held by an XML document definition ("$__externalDtd$").
class VOBMF_EXPORT VobXmlEntityInlineIdImpl : public VobInlineComponent {
 public:
  explicit VobXmlEntityInlineIdImpl(VobXmlEntityType type = VOBMF_XETYPE_UNKNOWN) { setType(type); }

  // The type whose inline name equals the text exactly, else unknown.
  static VobXmlEntityInlineIdImpl forName(const std::u16string& name);

  void setType(VobXmlEntityType type);
  VobXmlEntityType type() const { return m_type; }
  explicit operator bool() const { return m_type != VOBMF_XETYPE_UNKNOWN; }

  std::unique_ptr<VobInlineComponent> clone() const override;
  // VOBRC_INTERNAL_ERROR for the unknown type.
  std::u16string name() const override;
  // The XML entity domain.
  const VobDomain& domain() const override;
  // The inline external DTD of an XML document definition.
  VobObjectImpl* select(VobObjectImpl* holder) const override;

 private:
  VobXmlEntityType m_type = VOBMF_XETYPE_UNKNOWN;
  std::u16string m_name;
};

// The inline place of an XML schema. No definition holds a schema inline,
// so it is only carried: it names no place and selects nothing.
class VOBMF_EXPORT VobXmlSchemaInlineIdImpl {
 public:
  VobXmlSchemaInlineIdImpl() = default;
  VobXmlSchemaInlineIdImpl(const VobXmlSchemaInlineIdImpl&) = default;
  VobXmlSchemaInlineIdImpl& operator=(const VobXmlSchemaInlineIdImpl&) = default;
  ~VobXmlSchemaInlineIdImpl() = default;

  VobXmlEntityType type() const { return m_type; }
  const std::u16string& name() const { return m_name; }

 private:
  VobXmlEntityType m_type = VOBMF_XETYPE_UNKNOWN;
  std::u16string m_name;
};

class VOBMF_EXPORT VobInlineIdImpl : public VobBaseIdImpl {
 public:
  // An identifier over the component, named by it, with a null scope.
  static VobId create(const VobInlineComponent& component);

  const VobDomain& domain() const override;
  std::u16string name() const override { return m_name; }
  // Refused with VOBRC_INTERNAL_ERROR: the name belongs to the component.
  void setName(const std::u16string& name) override;
  // The holder's entry.
  std::u16string entryDn() const override;
  // The holder's context: the object loaded from that entry is the
  // holder, whatever the inline object's own domain.
  VobId getContext() const override;
  bool isInline() const override { return true; }
  VobIdImpl* clone() const override;
  VobObjectImpl* select(VobObjectImpl* owner) const override;
  const VobInlineComponent& component() const { return *m_component; }

 protected:
  const std::u16string* storedName() const override { return &m_name; }

 private:
  explicit VobInlineIdImpl(std::unique_ptr<VobInlineComponent> component);
  VobInlineIdImpl(const VobInlineIdImpl& other);

  std::unique_ptr<VobInlineComponent> m_component;
  std::u16string m_name;
};
