// Element and attribute declarations of the XML Schema model, the uses of
// declarations in content models and the keys of the registry maps.
#pragma once

#include <xercesc/framework/XMLAttDef.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/util/QName.hpp>
#include <xercesc/validators/DTD/DTDAttDef.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>
#include <xercesc/validators/common/ContentSpecNode.hpp>
#include <xercesc/validators/schema/SchemaAttDef.hpp>
#include <xercesc/validators/schema/SchemaElementDecl.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "vobdom/xml_schema.h"
#include "vobutil/uni_string.h"
#include "zem_export.h"
#include "zemdom/schema_util.h"

class ZemXmlSchema;
class ZemGrammarValue;
class ZemSchTypeDef;
class ZemSchComplexTypeDef;
class ZemSchValueConstraint;
class ZemSchAttributeDecl;
class ZemSchElementDecl;
class ZemSchSimpleTypeDef;

class ZEM_EXPORT ZemSchDecl : public ZemSchAdoptable, public virtual VobSchDecl {
 public:
  ZemSchDecl() = default;
  ZemSchDecl(const ZemSchDecl&) = delete;
  ZemSchDecl& operator=(const ZemSchDecl&) = delete;
  ~ZemSchDecl() override = default;

  const XMLCh* getName() const override { return orEmpty(m_name); }
  const XMLCh* getNamespaceUri() const override { return orEmpty(m_namespaceUri); }
  const VobSchTypeDef* getType() const override;
  const VobSchComplexTypeDef* getScope() const override;
  const VobSchValueConstraint* getValueConstraint() const override;
  const XMLCh* getDocumentation() const override { return orEmpty(m_documentation); }
  const XMLCh* getQName() const override { return orEmpty(m_qName); }
  const VobSchAttributeDecl* castToAttributeDecl() const override { return nullptr; }
  const VobSchElementDecl* castToElementDecl() const override { return nullptr; }

  virtual ZemSchAttributeDecl* toAttributeDecl() { return nullptr; }
  virtual ZemSchElementDecl* toElementDecl() { return nullptr; }

  ZemSchTypeDef* getZemType() const { return m_type; }
  ZemSchTypeDef* getZemScope() const { return m_scope; }
  ZemSchValueConstraint* getZemValueConstraint() const { return m_valueConstraint; }
  ZemUtUserDataContainer& getUserDataContainer() { return m_userData; }
  bool isAny() const { return m_isAny; }
  int32_t getId() const { return m_id; }
  const ZemGrammarValue* getGrammar() const { return m_grammar; }
  bool isAdoptedDecl() const { return isAdopted(); }

  void setName(const XMLCh* name) { m_name = name; }
  void setNamespaceUri(const XMLCh* uri) { m_namespaceUri = uri; }
  void setQName(const XMLCh* qName) { m_qName = qName; }
  void setDocumentation(const XMLCh* text) { m_documentation = text; }
  void setType(ZemSchTypeDef* type) { m_type = type; }
  // The complex type of a local declaration.
  void setScope(ZemSchTypeDef* scope) { m_scope = scope; }
  void setValueConstraint(ZemSchValueConstraint* constraint) { m_valueConstraint = constraint; }

  // The same declaration: both any, or the same id in equal grammars.
  bool equal(const ZemSchDecl& other) const;

 protected:
  static const XMLCh* orEmpty(const XMLCh* text) { return text ? text : u""; }
  // Numbers the declaration within the schema's current grammar.
  void setId(ZemXmlSchema* schema);
  void setAny() { m_isAny = true; }
  // Local name, namespace and prefixed name from a parser QName; the
  // prefixed name is built in `storage`.
  void setSchemaName(ZemXmlSchema* schema, const xercesc::QName& name, std::u16string& storage);

 private:
  ZemUtUserDataContainer m_userData;
  ZemSchTypeDef* m_type = nullptr;
  ZemSchTypeDef* m_scope = nullptr;
  ZemSchValueConstraint* m_valueConstraint = nullptr;
  bool m_isAny = false;
  const XMLCh* m_name = nullptr;
  const XMLCh* m_namespaceUri = nullptr;
  const XMLCh* m_qName = nullptr;
  const XMLCh* m_documentation = nullptr;
  const ZemGrammarValue* m_grammar = nullptr;
  int32_t m_id = 0;
};

class ZEM_EXPORT ZemSchAttributeDecl : public VobSchAttributeDecl, public ZemSchDecl {
 public:
  enum SpecialAttributes {
    XSI_NIL = 0,
    XSI_TYPE = 1,
    XSI_NONAMESPACESCHEMALOCATION = 2,
    XSI_SCHEMALOCATION = 3,
    XMLNS = 4
  };

  explicit ZemSchAttributeDecl(bool required);
  explicit ZemSchAttributeDecl(SpecialAttributes special);
  ~ZemSchAttributeDecl() override;

  // The adopted declaration of the parser's definition; null for a
  // prohibited one or one the parser made up for an undeclared attribute.
  static ZemSchAttributeDecl* create(ZemXmlSchema* schema, const xercesc::XMLAttDef& def);
  static ZemSchAttributeDecl* getAnyAttribute();
  static ZemSchAttributeDecl* getSpecialAttribute(int32_t special);

  DeclType getDeclType() const override { return ATTRIBUTE_DECL; }
  const VobSchAttributeDecl* castToAttributeDecl() const override { return this; }
  ZemSchAttributeDecl* toAttributeDecl() override { return this; }
  bool getRequired() const override { return m_required; }
  void setRequired(bool required) { m_required = required; }

  void adoptAny();

 private:
  void adoptDTDAttDef(ZemXmlSchema* schema, const xercesc::DTDAttDef& def);
  void adoptSchemaAttDef(ZemXmlSchema* schema, const xercesc::SchemaAttDef& def);

  bool m_required;
  std::u16string m_qNameStorage;
  std::unique_ptr<ZemSchSimpleTypeDef> m_specialType;
};

class ZEM_EXPORT ZemSchElementDecl : public VobSchElementDecl, public ZemSchDecl {
 public:
  ZemSchElementDecl() = default;

  // The schema's any element (the process-wide one without schema).
  static ZemSchElementDecl* create(ZemXmlSchema* schema);
  // The adopted declaration of a parser declaration; raises 21002 for an
  // element a DTD uses without declaring it.
  static ZemSchElementDecl* create(ZemXmlSchema* schema, const xercesc::XMLElementDecl& decl);
  // The declaration registered for a content node, not adopted.
  static ZemSchElementDecl* create(ZemXmlSchema* schema, const xercesc::ContentSpecNode& node);
  static ZemSchElementDecl* getAnyElement();

  DeclType getDeclType() const override { return ELEMENT_DECL; }
  const VobSchElementDecl* castToElementDecl() const override { return this; }
  ZemSchElementDecl* toElementDecl() override { return this; }
  bool getNillable() const override { return m_nillable; }
  const VobSchElementDecl* getSubstitutionGroup() const override { return m_substitutionGroup; }
  int32_t getSubstitutionGroupExclusion() const override { return m_substitutionGroupExclusion; }
  int32_t getDisallowedSubstitution() const override { return m_disallowedSubstitution; }
  bool getAbstract() const override { return m_abstract; }
  const std::vector<const VobSchElementDecl*>& getSubstitutionElements() const override {
    return m_substitutionElements;
  }
  std::vector<const VobSchElementDecl*>& getSubstitutionElements() {
    return m_substitutionElements;
  }
  const xercesc::XMLElementDecl* getXMLElementDecl() const { return m_parserDecl; }
  ZemSchElementDecl* getZemSubstitutionGroup() const { return m_substitutionGroup; }

  void setNillable(bool nillable) { m_nillable = nillable; }
  void setSubstitutionGroupExclusion(int32_t set) { m_substitutionGroupExclusion = set; }
  void setDisallowedSubstitution(int32_t set) { m_disallowedSubstitution = set; }
  void setAbstract(bool isAbstract) { m_abstract = isAbstract; }
  void setSubstitutionGroup(ZemSchElementDecl* head) { m_substitutionGroup = head; }

  // Takes over what describes the element; not its identity (adopted and
  // any flags, grammar, id, parser declaration).
  void copy(const ZemSchElementDecl& other);
  void adoptAny(ZemXmlSchema* schema);

 private:
  void adoptDTDElementDecl(ZemXmlSchema* schema, const xercesc::DTDElementDecl& decl);
  void adoptSchemaElementDecl(ZemXmlSchema* schema, const xercesc::SchemaElementDecl& decl);

  ZemSchElementDecl* m_substitutionGroup = nullptr;
  bool m_nillable = false;
  int32_t m_substitutionGroupExclusion = 0;
  int32_t m_disallowedSubstitution = 0;
  bool m_abstract = false;
  std::vector<const VobSchElementDecl*> m_substitutionElements;
  std::u16string m_qNameStorage;
  const xercesc::XMLElementDecl* m_parserDecl = nullptr;
};

// One use of a declaration in a content model.
class ZEM_EXPORT ZemSchDeclUse {
 public:
  ZemSchDeclUse(ZemSchDecl* decl, const ZemUtRange& cardinality, bool unknownCardinality)
      : m_decl(decl), m_cardinality(cardinality), m_unknownCardinality(unknownCardinality) {}
  // The any element (0..unbounded) or the any attribute (0..1).
  ZemSchDeclUse(VobSchDecl::DeclType kind, bool unknownCardinality);
  ZemSchDeclUse(const ZemSchDeclUse&) = default;
  // The process-wide use of the any element (kind 0) or any attribute.
  static ZemSchDeclUse* getAnyDecl(VobSchDecl::DeclType kind);

  ZemSchDecl* getDecl() const { return m_decl; }
  const ZemUtRange& getCardinality() const { return m_cardinality; }
  bool hasUnknownCardinality() const { return m_unknownCardinality; }
  void setHasUnknownCardinality(bool unknown) { m_unknownCardinality = unknown; }

 private:
  ZemSchDecl* m_decl;
  ZemUtRange m_cardinality;
  bool m_unknownCardinality;
};

// Key of the declaration-use cache: kind, local name, namespace.
class ZEM_EXPORT ZemSchDeclUseKey {
 public:
  ZemSchDeclUseKey() = default;
  ZemSchDeclUseKey(bool isAttribute, const VobUniString& name, const VobUniString& uri)
      : m_isAttribute(isAttribute), m_name(name), m_uri(uri) {}
  bool operator<(const ZemSchDeclUseKey& other) const;
  // Private copies of both texts, before the key is stored.
  void unshare();

 private:
  bool m_isAttribute = false;
  VobUniString m_name;
  VobUniString m_uri;
};

// Registry key of a global declaration or named type.
class ZEM_EXPORT ZemSchDeclKey {
 public:
  ZemSchDeclKey() = default;
  ZemSchDeclKey(const XMLCh* name, uint32_t namespaceId);
  bool operator<(const ZemSchDeclKey& other) const;
  const VobUniString& getName() const { return m_name; }
  uint32_t getNamespaceId() const { return m_namespaceId; }

 private:
  VobUniString m_name;
  uint32_t m_namespaceId = 0xFFFFFFFFu;
};
