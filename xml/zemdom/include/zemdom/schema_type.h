// ZemSchTypeDef: the common base of the model's simple and complex types:
// names split from the parser's "uri,local" form, the qualified name with
// the schema's prefix, the base type and a slot for another layer's data.
#pragma once

#include <string>

#include "vobdom/xml_schema.h"
#include "zem_export.h"
#include "zemdom/schema_util.h"

class ZemXmlSchema;
class ZemSchComplexTypeDef;
class ZemSchSimpleTypeDef;
class ZemSchDeclUse;
class VobUniString;

namespace xercesc_3_2 {
class SchemaElementDecl;
class DTDElementDecl;
class ComplexTypeInfo;
}  // namespace xercesc_3_2

class ZEM_EXPORT ZemSchTypeDef : public ZemSchAdoptable, public virtual VobSchTypeDef {
 public:
  explicit ZemSchTypeDef(ZemXmlSchema* schema) : m_schema(schema) {}
  ~ZemSchTypeDef() override = default;
  ZemSchTypeDef(const ZemSchTypeDef&) = delete;
  ZemSchTypeDef& operator=(const ZemSchTypeDef&) = delete;

  static ZemSchTypeDef& cast(VobSchTypeDef& type);

  const XMLCh* getName() const override { return orEmpty(m_name); }
  const XMLCh* getQName() const override { return orEmpty(m_qName); }
  const XMLCh* getNamespaceUri() const override { return orEmpty(m_namespaceUri); }
  const VobSchTypeDef* getBaseType() const override;
  const XMLCh* getDocumentation() const override { return orEmpty(m_documentation); }
  const VobSchComplexTypeDef* castToComplexTypeDef() const override { return nullptr; }
  const VobSchSimpleTypeDef* castToSimpleTypeDef() const override { return nullptr; }

  virtual ZemSchComplexTypeDef* toComplexTypeDef() { return nullptr; }
  virtual ZemSchSimpleTypeDef* toSimpleTypeDef() { return nullptr; }
  // The simple type of the content (the type itself for a simple type).
  virtual ZemSchSimpleTypeDef* getSimpleTypeDef() = 0;
  virtual ZemSchDeclUse* findDeclUseImpl(bool isAttribute, const VobUniString& name,
                                         const VobUniString& uri, bool needLock) = 0;

  // The declaration a child element or attribute matches, with how often
  // it may occur; null when the type does not declare it.
  ZemSchDeclUse* findDeclUse(bool isAttribute, const VobUniString& name, const VobUniString& uri,
                             const VobUniString& prefix, bool needLock);

  // The type of an element declaration, of a DTD element, or the base type
  // of complex type information.
  static ZemSchTypeDef* create(ZemXmlSchema* schema, const xercesc::SchemaElementDecl& decl);
  static ZemSchTypeDef* create(ZemXmlSchema* schema, const xercesc::DTDElementDecl& decl);
  static ZemSchTypeDef* create(ZemXmlSchema* schema, const xercesc::ComplexTypeInfo& info);

  ZemXmlSchema* getSchema() const { return m_schema; }
  ZemSchTypeDef* getZemBaseType() const { return m_baseType; }
  ZemUtUserDataContainer& getUserDataContainer() { return m_userData; }

  void setName(const XMLCh* name) { m_name = name; }
  void setQName(const XMLCh* qName) { m_qName = qName; }
  void setNamespaceUri(const XMLCh* uri) { m_namespaceUri = uri; }
  void setDocumentation(const XMLCh* documentation) { m_documentation = documentation; }
  void setBaseType(ZemSchTypeDef* base) { m_baseType = base; }
  // From the parser's "namespace,local" name; a named type is registered
  // in the schema.
  void setFullName(ZemXmlSchema* schema, const XMLCh* fullName, bool anonymous);

 protected:
  static const XMLCh* orEmpty(const XMLCh* text) { return text ? text : u""; }

 private:
  ZemUtUserDataContainer m_userData;
  ZemXmlSchema* m_schema;
  const XMLCh* m_name = nullptr;
  const XMLCh* m_qName = nullptr;
  const XMLCh* m_namespaceUri = nullptr;
  const XMLCh* m_documentation = nullptr;
  std::u16string m_nameText;
  std::u16string m_namespaceText;
  std::u16string m_qNameText;
  ZemSchTypeDef* m_baseType = nullptr;
};
