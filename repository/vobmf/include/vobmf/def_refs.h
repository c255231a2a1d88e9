// References between definitions: to a primitive definition (by
// identifier or inline) and to a group item by name.
#pragma once

#include <ostream>
#include <string>

#include "vobcore/ref_base.h"
#include "vobmf/data_def.h"
#include "vobmf_export.h"

// A reference to a message-format definition of any kind.
class VOBMF_EXPORT VobDataDefRef : public VobRefBase {
 public:
  VobDataDefRef() = default;
  explicit VobDataDefRef(const VobId& id) : VobRefBase(VobRefImpl(id)) {}
  // Inline: the reference holds the definition itself.
  explicit VobDataDefRef(VobDataDefImpl* inlineDef)
      : VobRefBase(VobRefImpl(static_cast<VobObjectImpl*>(inlineDef))) {}
};

class VOBMF_EXPORT VobPrimitiveDefRef : public VobDataDefRef {
 public:
  VobPrimitiveDefRef() = default;
  explicit VobPrimitiveDefRef(const VobId& id) : VobDataDefRef(id) {}
  explicit VobPrimitiveDefRef(VobDataDefImpl* inlinePrimitive) : VobDataDefRef(inlinePrimitive) {}
  explicit VobPrimitiveDefRef(const VobDataDefRef& ref) : VobDataDefRef(ref) {}

  // The pinned (or inline) primitive; VOBRC_UNBOUND_REF when unpinned.
  const VobPrimitiveDef* primitive() const;
};

// The name of a group item that is referred to; copies are deep.
class VOBMF_EXPORT VobGroupItemRef {
 public:
  VobGroupItemRef() = default;
  explicit VobGroupItemRef(std::u16string name) : m_name(std::move(name)) {}

  const std::u16string& name() const { return m_name; }
  bool operator==(const VobGroupItemRef& other) const { return m_name == other.m_name; }
  bool operator!=(const VobGroupItemRef& other) const { return !(*this == other); }

 private:
  std::u16string m_name;
};

// Holders print their values through these.
VOBMF_EXPORT std::ostream& operator<<(std::ostream& os, const VobDataDefRef& ref);
VOBMF_EXPORT std::ostream& operator<<(std::ostream& os, const VobGroupItemRef& ref);
