// ZemXmlSchema: the registry of the in-memory XML Schema model. Every model
// object (declaration, particle, model group, wildcard, value constraint,
// type) is made by the registry the first time it is asked for, keyed by
// the parser object it stands for, and then adopts that object once.
// ZemXmlSchemaNone is the schema of documents without one.
#pragma once

#include <xercesc/framework/XMLAttDef.hpp>
#include <xercesc/util/QName.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "vobdom/xml_schema.h"
#include "vobutil/pool_ctrl.h"
#include "vobutil/uni_string.h"
#include "zem_export.h"
#include "zemutil/ref_count.h"

namespace xercesc_3_2 {
class ComplexTypeInfo;
}

class ZemSchDecl;
class ZemSchDeclKey;
class ZemSchElementDecl;
class ZemSchAttributeDecl;
class ZemSchParticle;
class ZemSchModelGroup;
class ZemSchWildcard;
class ZemSchValueConstraint;
class ZemSchTypeDef;

// What the registry knows of one grammar: its prefix and the counter that
// numbers its declarations. Other layers derive kinds of their own.
class ZEM_EXPORT ZemGrammarValue {
 public:
  enum Type : int32_t { PLAIN = 0 };

  ZemGrammarValue() = default;
  explicit ZemGrammarValue(const VobUniString& prefix);
  ZemGrammarValue(const ZemGrammarValue& other);
  ZemGrammarValue& operator=(const ZemGrammarValue& other);
  virtual ~ZemGrammarValue();

  virtual Type getType() const { return PLAIN; }
  virtual bool equal(const ZemGrammarValue& other) const { return other.getType() == PLAIN; }
  virtual ZemGrammarValue* clone() const { return new ZemGrammarValue(*this); }

  const VobUniString& getPrefix() const { return m_prefix; }
  // 1 on the first call, then 2, 3 ...
  int32_t getNextDeclId() { return ++m_nextDeclId; }

 private:
  VobUniString m_prefix;
  int32_t m_nextDeclId = 0;
};

// Target namespace -> grammar value; owns the values, copies clone them.
class ZEM_EXPORT ZemGrammarInfo : public std::map<VobUniString, ZemGrammarValue*> {
 public:
  ZemGrammarInfo() = default;
  ZemGrammarInfo(const ZemGrammarInfo& other);
  ZemGrammarInfo& operator=(const ZemGrammarInfo& other);
  ~ZemGrammarInfo();

 private:
  void cleanup();
};

class ZEM_EXPORT ZemXmlSchema : public VobXmlSchema, public ZemTSRefCountBase {
 public:
  using Key = const void*;
  using PrefixMap = std::map<VobUniString, VobUniString>;

  ZemXmlSchema() = default;
  ~ZemXmlSchema() override = default;

  virtual const XMLCh* getNamespacePrefix(const XMLCh* uri) const = 0;
  virtual const PrefixMap& getSchemaPrefixMap() const = 0;
  virtual bool isGrammarAdopted() const = 0;
  virtual const std::vector<const VobSchAttributeDecl*>& getGlobalAttributes() const = 0;
  virtual ZemSchTypeDef* findSchTypeDef(const XMLCh* name, const XMLCh* uri) const = 0;
  virtual const ZemGrammarInfo& getGrammarInfo() const = 0;
  virtual xercesc::Grammar* getCurrentGrammar() const = 0;
  virtual VobMutex& getMutex() const = 0;
  virtual ZemSchDecl* addOrFindSchemaDecl(Key key, VobSchDecl::DeclType kind) = 0;
  virtual ZemSchWildcard* addOrFindWildcard(Key key) = 0;
  virtual ZemSchParticle* addOrFindParticle(Key key) = 0;
  virtual ZemSchModelGroup* addOrFindModelGroup(Key key) = 0;
  virtual ZemSchValueConstraint* addOrFindValueConstraint(Key key) = 0;
  virtual const XMLCh* getNamespaceUri(uint32_t id) const = 0;
  virtual void checkRoot(ZemSchElementDecl* decl) = 0;
  virtual const XMLCh* getRootName() const = 0;
  virtual const XMLCh* getRootQName() const = 0;
  virtual void addGlobalElement(ZemSchElementDecl* decl) = 0;
  virtual uint32_t getNamespaceId(const XMLCh* uri) const = 0;
  virtual void addType(const ZemSchDeclKey& key, ZemSchTypeDef* type) = 0;
  virtual ZemSchTypeDef* addOrFindSchemaType(Key key, VobSchTypeDef::TypeDef kind) = 0;
  virtual ZemSchAttributeDecl* findAttr(const ZemSchDeclKey& key) const = 0;
  virtual bool isGlobal(const xercesc::XMLAttDef& attDef) const = 0;
  virtual ZemSchElementDecl* findElem(const ZemSchDeclKey& key) const = 0;
  // The parser declaration of a content leaf; `grammar` becomes the
  // grammar where it was found.
  virtual const xercesc::XMLElementDecl* findElementDecl(
      xercesc::Grammar*& grammar, const xercesc::QName* name,
      const xercesc::ComplexTypeInfo* info) const = 0;
  virtual xercesc::Grammar* setCurrentGrammar(xercesc::Grammar* grammar) = 0;
  virtual void finalizeCompose() = 0;

  bool isXmlSchema() const { return getSchemaType() == XML_SCHEMA; }
  // The grammar value of a target namespace (null: none), or null.
  ZemGrammarValue* getZemGrammar(const XMLCh* uri) const;
  // "xs" and "xsi" for the schema namespaces, else the schema's prefix (the
  // empty text without schema).
  static const XMLCh* getNamespacePrefix(const ZemXmlSchema* schema, const XMLCh* uri);
};

using ZemXmlSchemaPtr = ZemTSRefCountPtr<ZemXmlSchema>;

// The schema of a document without schema: knows nothing, changes nothing.
class ZEM_EXPORT ZemXmlSchemaNone : public ZemXmlSchema {
 public:
  ZemXmlSchemaNone() = default;

  SchemaUpdateStatus update(const VobXmlDocDef& definition) override;
  SchemaType getSchemaType() const override { return NO_SCHEMA; }
  const VobSchElementDecl* getRootElementDecl() const override;
  const std::vector<const VobSchElementDecl*>& getGlobalElements() const override;
  const std::vector<const XMLCh*>& getGlobalElementNames() const override;
  bool getHandleNamespaces() const override { return false; }
  const XMLCh* getNamespacePrefix(const XMLCh* uri) const override;
  const PrefixMap& getSchemaPrefixMap() const override;
  bool isGrammarAdopted() const override { return false; }
  const std::vector<const VobSchAttributeDecl*>& getGlobalAttributes() const override;
  ZemSchTypeDef* findSchTypeDef(const XMLCh*, const XMLCh*) const override { return nullptr; }
  const ZemGrammarInfo& getGrammarInfo() const override;
  xercesc::Grammar* getCurrentGrammar() const override { return nullptr; }
  VobMutex& getMutex() const override;
  ZemSchDecl* addOrFindSchemaDecl(Key, VobSchDecl::DeclType) override { return nullptr; }
  ZemSchWildcard* addOrFindWildcard(Key key) override;
  ZemSchParticle* addOrFindParticle(Key key) override;
  ZemSchModelGroup* addOrFindModelGroup(Key key) override;
  ZemSchValueConstraint* addOrFindValueConstraint(Key key) override;
  const XMLCh* getNamespaceUri(uint32_t) const override { return nullptr; }
  void checkRoot(ZemSchElementDecl* decl) override;
  const XMLCh* getRootName() const override { return nullptr; }
  const XMLCh* getRootQName() const override { return nullptr; }
  void addGlobalElement(ZemSchElementDecl* decl) override;
  uint32_t getNamespaceId(const XMLCh*) const override { return 0; }
  void addType(const ZemSchDeclKey& key, ZemSchTypeDef* type) override;
  ZemSchTypeDef* addOrFindSchemaType(Key key, VobSchTypeDef::TypeDef kind) override;
  ZemSchAttributeDecl* findAttr(const ZemSchDeclKey&) const override { return nullptr; }
  bool isGlobal(const xercesc::XMLAttDef&) const override { return false; }
  ZemSchElementDecl* findElem(const ZemSchDeclKey&) const override { return nullptr; }
  const xercesc::XMLElementDecl* findElementDecl(xercesc::Grammar*&, const xercesc::QName*,
                                                 const xercesc::ComplexTypeInfo*) const override {
    return nullptr;
  }
  xercesc::Grammar* setCurrentGrammar(xercesc::Grammar* grammar) override;
  void finalizeCompose() override {}

  // The mutex that guards model objects belonging to no schema.
  static VobMutex& processMutex();
};

// Scoped lock for lazy builds on schema objects: the schema's mutex of a
// type, or the process-wide one for types without schema; each entered at
// most once, the process-wide one left first.
class ZEM_EXPORT ZemSchUpdateLock {
 public:
  ZemSchUpdateLock() = default;
  ~ZemSchUpdateLock();
  ZemSchUpdateLock(const ZemSchUpdateLock&) = delete;
  ZemSchUpdateLock& operator=(const ZemSchUpdateLock&) = delete;

  void lock(const ZemSchTypeDef& type);
  void lock(const ZemXmlSchema* schema);

 private:
  VobMutex* m_schemaMutex = nullptr;
  VobMutex* m_processMutex = nullptr;
};

// Iteration over global declarations; the vector is referenced.
class ZEM_EXPORT ZemSchDeclIterator {
 public:
  virtual ~ZemSchDeclIterator() = default;
  virtual const VobSchDecl* nextItem() = 0;
  virtual bool hasMoreItems() const = 0;
  virtual void reset() = 0;
};

template <typename Decl>
class ZemSchVectorIterator : public ZemSchDeclIterator {
 public:
  explicit ZemSchVectorIterator(const std::vector<const Decl*>& decls) : m_decls(decls) {}
  ZemSchVectorIterator(const ZemSchVectorIterator&) = default;
  const VobSchDecl* nextItem() override {
    const Decl* decl = m_decls[static_cast<size_t>(m_position++)];
    return decl;
  }
  bool hasMoreItems() const override { return static_cast<size_t>(m_position) < m_decls.size(); }
  void reset() override { m_position = 0; }

 private:
  const std::vector<const Decl*>& m_decls;
  int32_t m_position = 0;
};

using ZemSchElementIterator = ZemSchVectorIterator<VobSchElementDecl>;
using ZemSchAttributeIterator = ZemSchVectorIterator<VobSchAttributeDecl>;
