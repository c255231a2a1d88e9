// XML document definitions: the message format of one XML document type
// (root name, namespace, encoding, DTD, XML Schemas, validation and output
// flags). Without an XML Schema the namespace is its own; with one it is
// taken from the schema once the reference is resolved, and the
// namespace-handling flags default to on.
#pragma once

#include <string>
#include <vector>

#include "vobcore/holder.h"
#include "vobmf/data_def.h"
#include "vobmf/xml_entity_def.h"
#include "vobmf/xml_schema_def.h"
#include "vobmf_export.h"

class VobRepository;

struct VobXmlDocDefScope {
  enum DtdType : int32_t { NONE = 0, DTD = 1 };
  enum ValidateType : int32_t {
    VALIDATE_NONE = 0,
    VALIDATE_INPUT = 1,
    VALIDATE_OUTPUT = 2,
    VALIDATE_INPUT_OUTPUT = 3
  };
};

VOBMF_EXPORT std::string vobPrint(VobXmlDocDefScope::DtdType type);
VOBMF_EXPORT std::string vobPrint(VobXmlDocDefScope::ValidateType type);

// The holder of an XML document's external DTD: an inline entity assigned
// to it gets the inline identifier of that place.
class VOBMF_EXPORT VobXmlEntitySlot : public VobTypeHolder<VobXmlEntityRef> {
 public:
  VobXmlEntitySlot() = default;
  VobXmlEntitySlot& operator=(const VobTypeHolder<VobXmlEntityRef>& other);
  VobXmlEntitySlot& operator=(const VobXmlEntityRef& ref) {
    return *this = VobTypeHolder<VobXmlEntityRef>(ref);
  }
};

class VOBMF_EXPORT VobXmlDocDefImpl : public VobDataDefImpl {
  VOB_RTTI_DECLARE(VobXmlDocDefImpl);

 public:
  using DtdType = VobXmlDocDefScope::DtdType;
  using ValidateType = VobXmlDocDefScope::ValidateType;
  using SchemaList = std::vector<VobXmlSchemaRef>;

  VobXmlDocDefImpl();
  VobXmlDocDefImpl(const VobXmlDocDefImpl& other);
  int32_t typeId() const override { return VOB_DEF_XML_DOC; }

  VobTypeHolder<DtdType>& dtdType() { return m_dtdType; }
  const VobTypeHolder<DtdType>& dtdType() const { return m_dtdType; }
  VobTypeHolder<std::u16string>& internalDtd() { return m_internalDtd; }
  const VobTypeHolder<std::u16string>& internalDtd() const { return m_internalDtd; }
  VobXmlEntitySlot& externalDtd() { return m_externalDtd; }
  const VobTypeHolder<VobXmlEntityRef>& externalDtd() const { return m_externalDtd; }
  VobTypeHolder<std::u16string>& docName() { return m_docName; }
  const VobTypeHolder<std::u16string>& docName() const { return m_docName; }
  VobTypeHolder<std::u16string>& encoding() { return m_encoding; }
  const VobTypeHolder<std::u16string>& encoding() const { return m_encoding; }
  VobTypeHolder<ValidateType>& validateType() { return m_validateType; }
  const VobTypeHolder<ValidateType>& validateType() const { return m_validateType; }
  VobTypeHolder<bool>& formatMargins() { return m_formatMargins; }
  const VobTypeHolder<bool>& formatMargins() const { return m_formatMargins; }
  VobTypeHolder<bool>& preserveXmlSpaces() { return m_preserveXmlSpaces; }
  const VobTypeHolder<bool>& preserveXmlSpaces() const { return m_preserveXmlSpaces; }
  SchemaList& additionalXmlSchemaList() { return m_additionalXmlSchemaList; }
  const SchemaList& additionalXmlSchemaList() const { return m_additionalXmlSchemaList; }
  const VobTypeHolder<bool>& handleNamespaces() const { return m_handleNamespaces; }
  const VobTypeHolder<bool>& useXmlSchemaTypes() const { return m_useXmlSchemaTypes; }
  const VobTypeHolder<bool>& writeSchemaLocation() const { return m_writeSchemaLocation; }
  const VobTypeHolder<VobXmlSchemaRef>& xmlSchema() const { return m_xmlSchema; }
  // Own values, or the resolved schema's once it is known.
  const VobTypeHolder<std::u16string>& namespaceUri() const;
  const VobTypeHolder<std::u16string>& namespacePrefix() const;

  // Also puts the DTD kind NONE into the value state.
  void setDocName(const std::u16string& name);
  // The document name when set, else the object's name.
  std::u16string getDocName() const;
  // "prefix:name" when namespaces are handled and a prefix is known; kept
  // until resetQDocName.
  std::u16string getQDocName() const;
  void resetQDocName();
  // The setters store first and raise VOBRC_INVALID_VALUE afterwards.
  void setEncoding(const VobTypeHolder<std::u16string>& encoding);
  // Only for definitions without an XML Schema.
  void setNamespaceUri(const VobTypeHolder<std::u16string>& uri);
  void setNamespacePrefix(const VobTypeHolder<std::u16string>& prefix);
  void setXmlSchema(const VobTypeHolder<VobXmlSchemaRef>& schema);
  void setHandleNamespaces(const VobTypeHolder<bool>& flag);
  void setUseXmlSchemaTypes(const VobTypeHolder<bool>& flag);
  void setWriteSchemaLocation(const VobTypeHolder<bool>& flag);

  void validate() const override;

 protected:
  // The object's, the external DTD, the XML Schema, the additional schemas.
  std::vector<VobRefImpl*> getRefs() override;

 private:
  VobObjectImpl* makeClone() const override;
  VobObject* makePeer() override;
  void initXmlSchemaDefaults();
  void checkXmlSchemaDefault(VobTypeHolder<bool>& flag) const;
  void checkEncoding() const;
  const VobTypeHolder<std::u16string>& fromSchema(VobTypeHolder<std::u16string>& own,
                                                  bool prefix) const;

  VobTypeHolder<DtdType> m_dtdType{VobXmlDocDefScope::NONE, VOBHOLDER_DEFAULT};
  VobTypeHolder<std::u16string> m_internalDtd;
  VobXmlEntitySlot m_externalDtd;
  VobTypeHolder<std::u16string> m_docName;
  VobTypeHolder<std::u16string> m_encoding;
  VobTypeHolder<ValidateType> m_validateType{VobXmlDocDefScope::VALIDATE_NONE, VOBHOLDER_DEFAULT};
  VobTypeHolder<bool> m_formatMargins{true, VOBHOLDER_DEFAULT};
  mutable VobTypeHolder<std::u16string> m_namespaceUri;
  mutable VobTypeHolder<std::u16string> m_namespacePrefix;
  VobTypeHolder<bool> m_handleNamespaces{false, VOBHOLDER_DEFAULT};
  VobTypeHolder<bool> m_useXmlSchemaTypes{false, VOBHOLDER_DEFAULT};
  VobTypeHolder<VobXmlSchemaRef> m_xmlSchema;
  SchemaList m_additionalXmlSchemaList;
  VobTypeHolder<bool> m_writeSchemaLocation{false, VOBHOLDER_DEFAULT};
  VobTypeHolder<bool> m_preserveXmlSpaces{false, VOBHOLDER_DEFAULT};
  mutable VobTypeHolder<std::u16string> m_qDocName;
};

class VOBMF_EXPORT VobXmlDocDef : public VobDataDef {
  VOB_RTTI_DECLARE(VobXmlDocDef);

 public:
  using Impl = VobXmlDocDefImpl;
  void accept(VobVisitor& visitor) const override { visitor.visitXmlDoc(this); }
  const Impl& xmlDocImpl() const { return vobRefCast<Impl>(const_cast<VobObjectImpl&>(impl())); }
  Impl& xmlDocImpl() { return vobRefCast<Impl>(impl()); }

  std::u16string getDocName() const { return xmlDocImpl().getDocName(); }
  std::u16string getQDocName() const { return xmlDocImpl().getQDocName(); }
  const VobTypeHolder<std::u16string>& docName() const { return xmlDocImpl().docName(); }
  const VobTypeHolder<Impl::DtdType>& dtdType() const { return xmlDocImpl().dtdType(); }
  const VobTypeHolder<std::u16string>& internalDtd() const { return xmlDocImpl().internalDtd(); }
  const VobTypeHolder<VobXmlEntityRef>& externalDtd() const { return xmlDocImpl().externalDtd(); }
  const VobTypeHolder<std::u16string>& encoding() const { return xmlDocImpl().encoding(); }
  const VobTypeHolder<Impl::ValidateType>& validateType() const {
    return xmlDocImpl().validateType();
  }
  const VobTypeHolder<bool>& formatMargins() const { return xmlDocImpl().formatMargins(); }
  const VobTypeHolder<bool>& handleNamespaces() const { return xmlDocImpl().handleNamespaces(); }
  const VobTypeHolder<bool>& useXmlSchemaTypes() const { return xmlDocImpl().useXmlSchemaTypes(); }
  const VobTypeHolder<VobXmlSchemaRef>& xmlSchema() const { return xmlDocImpl().xmlSchema(); }
  const Impl::SchemaList& additionalXmlSchemaList() const {
    return xmlDocImpl().additionalXmlSchemaList();
  }
  const VobTypeHolder<bool>& writeSchemaLocation() const {
    return xmlDocImpl().writeSchemaLocation();
  }
  const VobTypeHolder<bool>& preserveXmlSpaces() const { return xmlDocImpl().preserveXmlSpaces(); }
  const VobTypeHolder<std::u16string>& namespaceUri() const { return xmlDocImpl().namespaceUri(); }
  const VobTypeHolder<std::u16string>& namespacePrefix() const {
    return xmlDocImpl().namespacePrefix();
  }
  // An external DTD, or an internal one that is not only white space.
  bool hasDtdRef() const;

  // The definition of a document name (not handling namespaces), from the
  // repository's default namespace outwards; null when none.
  static VobId searchDoc(VobRepository& repository, const std::u16string& docName);
  // The definition of a document name in a namespace URI; null when none.
  static VobId searchNamespace(VobRepository& repository, const std::u16string& docName,
                               const std::u16string& namespaceUri);

 private:
  friend class VobXmlDocDefImpl;
  explicit VobXmlDocDef(VobXmlDocDefImpl& impl) : VobDataDef(impl) {}
};
