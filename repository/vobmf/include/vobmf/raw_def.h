// Raw definitions: record (non-XML) data. The common base of groups and
// primitives holds the record syntax both may carry (escape, tag, suffix)
// and the byte order and code page the data is written in; each of the
// last two may stand for the platform's native setting.
#pragma once

#include <string>
#include <vector>

#include "vobmf/data_def.h"
#include "vobmf/syntax_object.h"
#include "vobmf_export.h"

class VOBMF_EXPORT VobByteOrder {
 public:
  enum Type : int32_t { BIG_ENDIAN_ORDER = 0, LITTLE_ENDIAN_ORDER = 1 };

  // The native byte order.
  VobByteOrder() { setNative(); }
  explicit VobByteOrder(Type type) : m_type(type) {}

  void setNative() {
    m_type = getNative();
    m_native = true;
  }
  void set(Type type) {
    m_type = type;
    m_native = false;
  }
  Type get() const { return m_type; }
  bool isNative() const { return m_native; }
  static Type getNative() { return LITTLE_ENDIAN_ORDER; }
  bool operator==(const VobByteOrder& other) const {
    return m_native == other.m_native && m_type == other.m_type;
  }
  // "BIG_ENDIAN" or "LITTLE_ENDIAN".
  std::string print() const;

 private:
  Type m_type = LITTLE_ENDIAN_ORDER;
  bool m_native = false;
};

class VOBMF_EXPORT VobCodepage {
 public:
  // The native code page.
  VobCodepage() { setNative(); }
  explicit VobCodepage(const std::u16string& name) { setName(name); }
  explicit VobCodepage(const VobSyntaxObject& name) { set(name); }

  void setNative();
  void setName(const std::u16string& name);
  void set(const VobSyntaxObject& name);
  const VobSyntaxObject& get() const { return m_name; }
  // The name's text, whatever the syntax object's kind.
  std::u16string getName() const;
  bool isNative() const { return m_native; }
  // The process's native code page name, read once per process.
  static std::u16string getNative();
  bool operator==(const VobCodepage& other) const {
    return m_native == other.m_native && m_name == other.m_name;
  }
  std::string print() const { return m_name.print(); }

 private:
  VobSyntaxObject m_name;
  bool m_native = false;
};

VOBMF_EXPORT std::ostream& operator<<(std::ostream& os, const VobByteOrder& order);
VOBMF_EXPORT std::ostream& operator<<(std::ostream& os, const VobCodepage& codepage);

class VOBMF_EXPORT VobRawDefImpl : public VobDataDefImpl {
  VOB_RTTI_DECLARE(VobRawDefImpl);

 public:
  using SyntaxHolder = VobTypeHolder<VobSyntaxObject>;

  bool isRawDef() const override { return true; }
  virtual bool allowsByteOrder() const { return false; }
  virtual bool allowsCodepage() const { return false; }

  const SyntaxHolder& escape() const { return m_escape; }
  VobSyntaxObjectSlot& escape() { return m_escape; }
  const SyntaxHolder& tag() const { return m_tag; }
  VobSyntaxObjectSlot& tag() { return m_tag; }
  const SyntaxHolder& suffix() const { return m_suffix; }
  VobSyntaxObjectSlot& suffix() { return m_suffix; }
  const VobTypeHolder<VobByteOrder>& byteOrder() const { return m_byteOrder; }
  VobTypeHolder<VobByteOrder>& byteOrder() { return m_byteOrder; }
  const VobTypeHolder<VobCodepage>& codepage() const { return m_codepage; }
  VobTypeHolder<VobCodepage>& codepage() { return m_codepage; }

  void setEscape(const VobSyntaxObject& object) { m_escape = SyntaxHolder(object); }
  void setTag(const VobSyntaxObject& object) { m_tag = SyntaxHolder(object); }
  void setSuffix(const VobSyntaxObject& object) { m_suffix = SyntaxHolder(object); }
  void setByteOrder(const VobTypeHolder<VobByteOrder>& holder) { m_byteOrder = holder; }
  void setCodepage(const VobTypeHolder<VobCodepage>& holder) { m_codepage = holder; }

 protected:
  VobRawDefImpl();
  VobRawDefImpl(const VobRawDefImpl& other);
  ~VobRawDefImpl() override = default;
  // Tag, escape and suffix references, each when its slot is set.
  std::vector<VobRefImpl*> getRefs() override;
  // Appends the references of a set slot.
  static void appendRefs(std::vector<VobRefImpl*>& refs, VobSyntaxObjectSlot& slot);

 private:
  VobSyntaxObjectSlot m_escape{VOBMF_SOTYPE_ESCAPE};
  VobSyntaxObjectSlot m_tag{VOBMF_SOTYPE_TAG};
  VobSyntaxObjectSlot m_suffix{VOBMF_SOTYPE_SUFFIX};
  VobTypeHolder<VobByteOrder> m_byteOrder{VobByteOrder(), VOBHOLDER_DEFAULT};
  VobTypeHolder<VobCodepage> m_codepage{VobCodepage(), VOBHOLDER_DEFAULT};
};
