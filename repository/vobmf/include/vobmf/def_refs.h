// References between definitions: to a primitive definition (by
// identifier or inline) and to a group item by name.
#pragma once

#include <ostream>
#include <string>

#include "vobcore/ref_base.h"
#include "vobmf/data_def.h"
#include "vobmf_export.h"

class VOBMF_EXPORT VobPrimitiveDefRef : public VobRefBase {
 public:
  VobPrimitiveDefRef() = default;
  explicit VobPrimitiveDefRef(const VobId& id) : VobRefBase(VobRefImpl(id)) {}
  // Inline: the reference holds the primitive itself.
  explicit VobPrimitiveDefRef(VobDataDefImpl* inlinePrimitive)
      : VobRefBase(VobRefImpl(static_cast<VobObjectImpl*>(inlinePrimitive))) {}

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
VOBMF_EXPORT std::ostream& operator<<(std::ostream& os, const VobPrimitiveDefRef& ref);
VOBMF_EXPORT std::ostream& operator<<(std::ostream& os, const VobGroupItemRef& ref);
