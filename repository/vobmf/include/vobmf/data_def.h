// The roots of the message-format definitions: the public handle
// VobDataDef over its counted implementation VobDataDefImpl, the visitor
// through which callers walk a definition without testing its class, and
// the reader of escaped literals.
#pragma once

#include <string>

#include "vobcore/impl/object_impl.h"
#include "vobcore/object.h"
#include "vobmf/def_handle.h"
#include "vobmf_export.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"

class VobDataDef;
class VobGroupDef;
class VobVariantDef;
class VobXmlDocDef;
class VobPrimitiveDef;
class VobNumberDef;
class VobDateTimeDef;
class VobBinaryDef;
class VobStringDef;

// Each operation's default passes the definition on to the next more
// general one: numbers, date-times, binaries and strings to visitPrimitive,
// groups, variants, XML documents and primitives to visitDef.
class VOBMF_EXPORT VobVisitor {
 public:
  virtual void visitDef(const VobDataDef*) {}
  virtual void visitGroup(const VobGroupDef* def);
  virtual void visitVariant(const VobVariantDef* def);
  virtual void visitXmlDoc(const VobXmlDocDef* def);
  virtual void visitPrimitive(const VobPrimitiveDef* def);
  virtual void visitNumber(const VobNumberDef* def);
  virtual void visitDateTime(const VobDateTimeDef* def);
  virtual void visitBinary(const VobBinaryDef* def);
  virtual void visitString(const VobStringDef* def);

 protected:
  ~VobVisitor() = default;
};

// The type numbers of the concrete definition kinds.
enum VobDataDefType : int32_t {
  VOB_DEF_GROUP = 0,
  VOB_DEF_VARIANT = 1,
  VOB_DEF_NUMBER = 2,
  VOB_DEF_STRING = 3,
  VOB_DEF_BINARY = 4,
  VOB_DEF_DATE_TIME = 5,
  VOB_DEF_XML_DOC = 6
};

class VOBMF_EXPORT VobDataDefImpl : public VobObjectImpl {
  VOB_RTTI_DECLARE(VobDataDefImpl);

 public:
  // The message-format domain.
  const VobDomain& domain() const override;
  std::string print() const override { return std::string(); }
  virtual bool isRawDef() const { return false; }
  virtual bool isPrimitiveDef() const { return false; }
  virtual int32_t typeId() const = 0;

 protected:
  VobDataDefImpl() = default;
  VobDataDefImpl(const VobDataDefImpl& other) = default;
  ~VobDataDefImpl() override = default;
};

class VOBMF_EXPORT VobDataDef : public VobObject {
  VOB_RTTI_DECLARE(VobDataDef);

 public:
  bool isRawDef() const { return defImpl().isRawDef(); }
  bool isPrimitiveDef() const { return defImpl().isPrimitiveDef(); }
  int32_t typeId() const { return defImpl().typeId(); }
  // The identifier, of the message-format domain (an identifier carries
  // its domain).
  VobId domainId() const { return id(); }
  VobDataDefImpl& defImpl() { return static_cast<VobDataDefImpl&>(impl()); }
  const VobDataDefImpl& defImpl() const { return static_cast<const VobDataDefImpl&>(impl()); }
  virtual void accept(VobVisitor& visitor) const { visitor.visitDef(this); }

  // Decodes the backslash escapes of a stored literal, appending to `out`:
  // \x, \h (up to 4 hex digits), \0-\7 (up to 6 octal digits, at most
  // 65535), \a \b \f \n \r \t \v, a backslash before a line feed continues
  // the line, any other escaped character stands for itself. A literal
  // ending in a lone backslash sets 21034 VOBRC_INVALID_VALUE in rc.
  static VobUniString& scanString(VobRc& rc, const std::u16string& literal, VobUniString& out);

 protected:
  explicit VobDataDef(VobDataDefImpl& impl) : VobObject(impl) {}
  ~VobDataDef() override = default;
};
