// XML schema definitions: the text of an XML Schema document with its
// target namespace (read from the document when the object is validated)
// and the namespace prefix that documents using it write.
#pragma once

#include <ostream>
#include <string>

#include "vobcore/holder.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/object.h"
#include "vobcore/ref_base.h"
#include "vobmf_export.h"

class VOBMF_EXPORT VobXmlSchemaDefImpl : public VobObjectImpl {
  VOB_RTTI_DECLARE(VobXmlSchemaDefImpl);

 public:
  VobXmlSchemaDefImpl() = default;
  // The XML schema domain.
  const VobDomain& domain() const override;

  std::u16string uri() const { return name(); }
  VobTypeHolder<std::u16string>& document() { return m_document; }
  const VobTypeHolder<std::u16string>& document() const { return m_document; }
  const std::u16string& namespacePrefix() const { return m_namespacePrefix; }
  // Stored first; a non-empty prefix that is no NCName then raises
  // VOBRC_INVALID_VALUE.
  void setNamespacePrefix(const std::u16string& prefix);
  // Known only after validate.
  const std::u16string& targetNamespace() const;
  // Reads the target namespace; a document that is no schema raises
  // VOBRC_INVALID_OBJECT.
  void validate() const override;

 private:
  VobXmlSchemaDefImpl(const VobXmlSchemaDefImpl& other) = default;
  VobObjectImpl* makeClone() const override { return new VobXmlSchemaDefImpl(*this); }
  VobObject* makePeer() override;

  VobTypeHolder<std::u16string> m_document;
  mutable VobTypeHolder<std::u16string> m_targetNamespace;
  std::u16string m_namespacePrefix;
};

class VOBMF_EXPORT VobXmlSchemaDef : public VobObject {
  VOB_RTTI_DECLARE(VobXmlSchemaDef);

 public:
  const VobXmlSchemaDefImpl& xmlSchemaImpl() const {
    return vobRefCast<VobXmlSchemaDefImpl>(const_cast<VobObjectImpl&>(impl()));
  }
  VobXmlSchemaDefImpl& xmlSchemaImpl() { return vobRefCast<VobXmlSchemaDefImpl>(impl()); }
  std::u16string uri() const { return xmlSchemaImpl().uri(); }
  const std::u16string& targetNamespace() const { return xmlSchemaImpl().targetNamespace(); }
  const std::u16string& namespacePrefix() const { return xmlSchemaImpl().namespacePrefix(); }
  const VobTypeHolder<std::u16string>& document() const { return xmlSchemaImpl().document(); }

  // The "targetNamespace" of the document's root element ("" when absent).
  // A document that does not parse, or whose root is not "schema", raises
  // VOBRC_XMLSCHEMA_ERROR. External entities are never read.
  static std::u16string getTargetNamespace(const std::u16string& document);

 private:
  friend class VobXmlSchemaDefImpl;
  explicit VobXmlSchemaDef(VobXmlSchemaDefImpl& impl) : VobObject(impl) {}
};

// A reference to an XML schema, by identifier or inline.
class VOBMF_EXPORT VobXmlSchemaRef : public VobRefBase {
 public:
  VobXmlSchemaRef() = default;
  explicit VobXmlSchemaRef(const VobId& id) : VobRefBase(VobRefImpl(id)) {}
  explicit VobXmlSchemaRef(VobXmlSchemaDefImpl* inlineSchema)
      : VobRefBase(VobRefImpl(static_cast<VobObjectImpl*>(inlineSchema))) {}
  // The pinned (or inline) schema; a reference to another kind raises.
  const VobXmlSchemaDef* schema() const;
};

VOBMF_EXPORT std::ostream& operator<<(std::ostream& os, const VobXmlSchemaRef& ref);
