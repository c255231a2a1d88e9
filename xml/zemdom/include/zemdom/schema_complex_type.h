// ZemSchComplexTypeDef: a complex type of the model, adopted from XML
// Schema complex type information or a DTD element declaration, or
// anyType. It keeps, built on first request: the content items, the map of
// children by local name, the declaration-use cache and the content
// automaton used to reorder children.
#pragma once

#include <xercesc/validators/DTD/DTDElementDecl.hpp>
#include <xercesc/validators/common/ContentSpecNode.hpp>
#include <xercesc/validators/schema/ComplexTypeInfo.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zem_export.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_type.h"

class ZemDFAModel;
class ZemSchSimpleTypeDef;

class ZEM_EXPORT ZemSchComplexTypeDef : public VobSchComplexTypeDef, public ZemSchTypeDef {
 public:
  using ContentItem = std::pair<const VobSchElementDecl*, bool>;

  // Content elements and attributes by local name.
  class ZEM_EXPORT LocalNameMap {
   public:
    virtual ZemSchDecl* findDecl(VobRc& rc, const VobUniString& name) const = 0;
    virtual ZemSchDecl* findDecl(VobRc& rc, bool isAttribute, const VobUniString& name) const = 0;
    virtual ~LocalNameMap() = default;
  };

  explicit ZemSchComplexTypeDef(ZemXmlSchema* schema);
  ~ZemSchComplexTypeDef() override;

  // anyType: the schema's own, or the process-wide one without schema.
  static ZemSchComplexTypeDef* create(ZemXmlSchema* schema);
  // The type of complex type information (XML Schema) or of a DTD element
  // declaration; null for a null key.
  static ZemSchComplexTypeDef* create(ZemXmlSchema* schema, const void* key);
  static ZemSchComplexTypeDef* getAnyType() { return create(nullptr); }

  int32_t getDerivationMethod() const override { return m_derivationMethod; }
  int32_t getFinal() const override { return m_final; }
  bool getAbstract() const override { return m_abstract; }
  const std::vector<const VobSchAttributeDecl*>& getAttributes() const override {
    return m_attributes;
  }
  std::vector<const VobSchAttributeDecl*>& getAttributes() { return m_attributes; }
  const VobSchWildcard* getAttributeWildcard() const override { return m_attributeWildcard; }
  ContentType getContentType() const override { return m_contentType; }
  const VobSchSimpleTypeDef* getContentSimpleType() const override { return m_contentSimpleType; }
  const VobSchParticle* getContent() const override { return m_content; }
  int32_t getProhibitedSubstitutions() const override { return m_prohibited; }

  TypeDef getTypeDefType() const override { return COMPLEX_TYPE; }
  const VobSchComplexTypeDef* castToComplexTypeDef() const override { return this; }
  ZemSchComplexTypeDef* toComplexTypeDef() override { return this; }
  ZemSchSimpleTypeDef* getSimpleTypeDef() override;
  ZemSchDeclUse* findDeclUseImpl(bool isAttribute, const VobUniString& name,
                                 const VobUniString& uri, bool needLock) override;

  void setDerivationMethod(int32_t method) { m_derivationMethod = method; }
  void setFinal(int32_t final) { m_final = final; }
  void setAbstract(bool isAbstract) { m_abstract = isAbstract; }
  void setContentType(ContentType type) { m_contentType = type; }
  void setContentSimpleType(const VobSchSimpleTypeDef* type) { m_contentSimpleType = type; }
  void setContent(const VobSchParticle* content) { m_content = content; }
  void setAttributeWildcard(const VobSchWildcard* wildcard) { m_attributeWildcard = wildcard; }
  void setProhibitedSubstitutions(int32_t set) { m_prohibited = set; }

  // The content model the automaton is built from, or null.
  const xercesc::ContentSpecNode* getContentSpec() const { return m_contentSpec; }
  const std::vector<ContentItem>& getContentItems();
  const LocalNameMap* getLocalNameMap(bool needLock);
  // Null with rc set when the content is too complex for an automaton.
  const ZemDFAModel* getDFAModel(VobRc& rc, bool needLock);
  ZemUtUserDataContainer& getAssignInfo() { return m_assignInfo; }
  const ZemUtUserDataContainer& getAssignInfo() const { return m_assignInfo; }

  void adoptAny(ZemXmlSchema* schema);

 private:
  void adoptComplexTypeInfo(ZemXmlSchema* schema, const xercesc::ComplexTypeInfo& info);
  void adoptDTDElementDecl(ZemXmlSchema* schema, const xercesc::DTDElementDecl& decl);
  void processParticle(const VobSchParticle* particle);
  void addElement(const VobSchElementDecl* element, bool fromWildcard);
  bool findMatchedDecl(const VobSchParticle& particle, const VobUniString& name,
                       const VobUniString& uri, ZemSchDecl*& decl, ZemUtRange& range,
                       bool& unknownCardinality);
  bool findMatchedElement(const ZemSchElementDecl& element, const VobUniString& name,
                          const VobUniString& uri, ZemSchDecl*& decl, int depth);
  void findAttribute(const VobUniString& name, const VobUniString& uri, ZemSchDecl*& decl,
                     ZemUtRange& range);

  int32_t m_derivationMethod = 0;
  int32_t m_final = 0;
  int32_t m_prohibited = 0;
  ContentType m_contentType = MIXED;
  bool m_abstract = false;
  bool m_contentItemsBuilt = false;
  std::vector<const VobSchAttributeDecl*> m_attributes;
  std::vector<ContentItem> m_contentItems;
  std::map<const VobSchElementDecl*, std::pair<bool, uint32_t>> m_contentItemIndex;
  const VobSchSimpleTypeDef* m_contentSimpleType = nullptr;
  const VobSchWildcard* m_attributeWildcard = nullptr;
  const VobSchParticle* m_content = nullptr;
  std::map<ZemSchDeclUseKey, std::unique_ptr<ZemSchDeclUse>> m_declUses;
  std::unique_ptr<LocalNameMap> m_localNameMap;
  bool m_localNameMapBuilt = false;
  std::unique_ptr<ZemDFAModel> m_dfa;
  bool m_dfaBuilt = false;
  const xercesc::ContentSpecNode* m_contentSpec = nullptr;
  ZemUtUserDataContainer m_assignInfo;
};
