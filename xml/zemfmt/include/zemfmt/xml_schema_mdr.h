// ZemXmlSchemaMdr: the schema model of one XML document definition. One
// object is both the repository's VobXmlSchema and the XML core's
// ZemXmlSchema. Its grammars (the DTD or XML Schemas of the definition, as
// Xerces-C loads them) are adopted from a parse first; declarations, types
// and global names are composed from them only when a query needs them.
//
// Sharing: the model is counted (ZemTSRefCountPtr). Its grammars only read
// once adopted. Composition, sorting, root checks and updates run under
// getMutex() (recursive: the XML core's ZemSchUpdateLock may hold it
// already); the flags and the root other threads read first are atomic.
// getParseMutex() guards grammar reuse and is only ever tried, never
// waited for.
#pragma once

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/framework/XMLGrammarPool.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "vobcore/count_ref.h"
#include "vobmf/xml_doc_def.h"
#include "vobmf/xml_schema_def.h"
#include "vobutil/pool_ctrl.h"
#include "vobutil/uni_string.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_util.h"
#include "zemdom/xml_schema.h"
#include "zemmdr_export.h"

class ZemXmlParserMdr;
class ZemXmlSchemaMdr;

using ZemXmlSchemaMdrPtr = ZemTSRefCountPtr<ZemXmlSchemaMdr>;

// The grammar value of a repository object: an external DTD entity (1), a
// document definition with an internal DTD (2) or an XML Schema
// definition (3), with the namespace prefix of its grammar.
class ZEMMDR_EXPORT ZemGrammarValueMdr : public ZemGrammarValue {
 public:
  enum MdrType : int32_t { EXTERNAL_DTD = 1, INTERNAL_DTD = 2, XML_SCHEMA = 3 };

  ZemGrammarValueMdr(const VobXmlSchemaDef& schema, const VobUniString& prefix);
  // Type 2 holding the definition when it has an internal DTD, else type 1
  // holding its external DTD entity (which must exist).
  ZemGrammarValueMdr(const VobXmlDocDef& def, const VobUniString& prefix);
  ZemGrammarValueMdr(const ZemGrammarValueMdr& other);
  ZemGrammarValueMdr& operator=(const ZemGrammarValueMdr&) = delete;
  ~ZemGrammarValueMdr() override;

  Type getType() const override { return static_cast<Type>(m_type); }
  // Same kind and same object, or objects of one identifier with equal
  // grammar texts.
  bool equal(const ZemGrammarValue& other) const override;
  ZemGrammarValue* clone() const override { return new ZemGrammarValueMdr(*this); }

  const VobObject* getObject() const { return m_obj.get(); }

 private:
  MdrType m_type;
  VobCountRef<VobObject> m_obj;
};

class ZEMMDR_EXPORT ZemXmlSchemaMdr : public ZemXmlSchema, public ZemSchAdoptable {
 public:
  // An empty model (schema type 0, no definition).
  ZemXmlSchemaMdr();
  // A model of the definition; parsed at once unless deferParse, which
  // waits for adoptSchema.
  ZemXmlSchemaMdr(const VobXmlDocDef& def, bool deferParse);
  // A model derived from `base` for a parse that reused the base's
  // grammars and loaded more; keeps the base alive. adoptSchema completes it.
  ZemXmlSchemaMdr(ZemXmlSchemaMdr& base, ZemXmlParserMdr& parser);
  ~ZemXmlSchemaMdr() override;
  ZemXmlSchemaMdr(const ZemXmlSchemaMdr&) = delete;
  ZemXmlSchemaMdr& operator=(const ZemXmlSchemaMdr&) = delete;

  // ---- VobXmlSchema
  // 0: only the document name changed (root looked up again), 1: rebuilt,
  // 2: nothing changed.
  SchemaUpdateStatus update(const VobXmlDocDef& def) override;
  SchemaType getSchemaType() const override { return m_schemaType; }
  // Validates the definition and settles the root on first use; raises
  // 21002 when the root is not declared.
  const VobSchElementDecl* getRootElementDecl() const override;
  // Sorted by qualified name on the first call after a reset.
  const std::vector<const VobSchElementDecl*>& getGlobalElements() const override;
  const std::vector<const XMLCh*>& getGlobalElementNames() const override;
  bool getHandleNamespaces() const override;

  // ---- ZemXmlSchema
  const XMLCh* getNamespacePrefix(const XMLCh* uri) const override;
  const PrefixMap& getSchemaPrefixMap() const override { return m_schemaPrefixMap; }
  bool isGrammarAdopted() const override;
  const std::vector<const VobSchAttributeDecl*>& getGlobalAttributes() const override;
  ZemSchTypeDef* findSchTypeDef(const XMLCh* name, const XMLCh* uri) const override;
  const ZemGrammarInfo& getGrammarInfo() const override { return *m_grammarInfo; }
  xercesc::Grammar* getCurrentGrammar() const override { return m_currentGrammar; }
  VobMutex& getMutex() const override { return m_mutex; }
  ZemSchDecl* addOrFindSchemaDecl(Key key, VobSchDecl::DeclType kind) override;
  ZemSchWildcard* addOrFindWildcard(Key key) override;
  ZemSchParticle* addOrFindParticle(Key key) override;
  ZemSchModelGroup* addOrFindModelGroup(Key key) override;
  ZemSchValueConstraint* addOrFindValueConstraint(Key key) override;
  // The empty text for id 0 or before adoption.
  const XMLCh* getNamespaceUri(uint32_t id) const override;
  void checkRoot(ZemSchElementDecl* decl) override;
  const XMLCh* getRootName() const override { return m_rootName.c_str(); }
  const XMLCh* getRootQName() const override { return m_rootQName.c_str(); }
  void addGlobalElement(ZemSchElementDecl* decl) override;
  // 0 before adoption or for a text the pool does not hold.
  uint32_t getNamespaceId(const XMLCh* uri) const override;
  void addType(const ZemSchDeclKey& key, ZemSchTypeDef* type) override;
  ZemSchTypeDef* addOrFindSchemaType(Key key, VobSchTypeDef::TypeDef kind) override;
  ZemSchAttributeDecl* findAttr(const ZemSchDeclKey& key) const override;
  bool isGlobal(const xercesc::XMLAttDef& attDef) const override;
  ZemSchElementDecl* findElem(const ZemSchDeclKey& key) const override;
  const xercesc::XMLElementDecl* findElementDecl(
      xercesc::Grammar*& grammar, const xercesc::QName* name,
      const xercesc::ComplexTypeInfo* info) const override;
  xercesc::Grammar* setCurrentGrammar(xercesc::Grammar* grammar) override;
  // Composes the model, settles the root and fills the prefix map.
  void finalizeCompose() override;

  // ---- root checks and definition validation
  // Finds the root declaration for the requested schema type (1 DTD, 2 XML
  // Schema) or raises 21002 "Root element '...' was not defined in ...".
  void checkRootElement(SchemaType requested) const;
  // The definition's names: document name, namespace URI and prefix.
  static void validate(const VobXmlDocDef& def);

  // ---- grammar hand-over with the definition-bound parser
  // Takes over the grammars of a finished parse; a root name replaces both
  // root names.
  void adoptSchema(ZemXmlParserMdr& parser, const XMLCh* rootName = nullptr);
  // Lends the model's grammars to a parser before it parses (the caller
  // holds getParseMutex()).
  void reuseGrammar(ZemXmlParserMdr& parser);
  VobMutex& getParseMutex() const { return m_parseMutex; }
  // The grammar pool a reusing parser is built over (a derived model's is
  // its base's; null before adoption).
  xercesc::XMLGrammarPool* getGrammarPool() const;

  const VobXmlDocDef* getXmlDocDef() const;
  const ZemXmlSchemaMdr* getBaseSchema() const { return m_baseSchema.get(); }

 private:
  using ComponentMap = std::map<Key, ZemSchAdoptable*>;
  using DeclMap = std::map<ZemSchDeclKey, ZemSchDecl*>;

  void parseSchema(const VobXmlDocDef& def, bool deferParse);
  void resetSchema(const VobXmlDocDef* def);
  // Every component, then the grammars they point into.
  void releaseGrammars();
  // Composition fills the model's lists from its grammars; the const
  // queries run it on first use.
  void composeSchema(bool namesOnly);
  void composeIfNeeded(bool namesOnly) const;
  void adoptNoneContent(bool namesOnly);
  void adoptDtdContent(xercesc::Grammar& grammar, std::set<std::u16string>& names, bool namesOnly);
  void adoptSchemaContent(xercesc::Grammar& grammar, bool namesOnly);
  void updateContent(xercesc::Grammar* grammar, bool namesOnly);
  void takeGrammars(ZemXmlParserMdr& parser);
  void addDtdGrammarValue();
  void registerAnyType();
  // Every grammar the model can use: its own, then a base model's.
  std::vector<xercesc::Grammar*> grammars() const;
  xercesc::Grammar* grammarOf(const XMLCh* uri) const;
  xercesc::XMLStringPool* getUriPool() const;
  [[noreturn]] void raiseRootError(bool dtdText, uint32_t position) const;
  // Sorts a global list by qualified name once, under the lock.
  template <typename Decl>
  void sortOnce(std::vector<const Decl*>& decls, std::atomic<bool>& sorted) const;
  ZemXmlSchemaMdr& self() const { return const_cast<ZemXmlSchemaMdr&>(*this); }
  static void releaseMap(ComponentMap& map);
  template <typename T, typename... Args>
  T* addOrFind(ComponentMap& map, Key key, Args... args);

  SchemaType m_schemaType = NO_SCHEMA;
  VobCountRef<VobObject> m_docDef;
  std::unique_ptr<xercesc::XMLGrammarPool> m_grammarPool;
  // Grammars a reusing parse loaded beyond the base model's, owned here.
  std::vector<std::unique_ptr<xercesc::Grammar>> m_ownGrammars;
  // Status words other threads read without the lock.
  std::atomic<ZemSchElementDecl*> m_rootDecl{nullptr};
  ComponentMap m_declMap[2];
  ComponentMap m_typeMap[2];
  ComponentMap m_wildcardMap;
  ComponentMap m_particleMap;
  ComponentMap m_modelGroupMap;
  ComponentMap m_valueConstraintMap;
  std::vector<const VobSchElementDecl*> m_globalElements;
  std::atomic<bool> m_globalElementsSorted{false};
  DeclMap m_globalElementsByKey;
  std::vector<const XMLCh*> m_globalElementNames;
  std::vector<const VobSchAttributeDecl*> m_globalAttributes;
  std::atomic<bool> m_globalAttributesSorted{false};
  DeclMap m_globalAttributesByKey;
  std::map<ZemSchDeclKey, ZemSchTypeDef*> m_namedTypes;
  xercesc::Grammar* m_currentGrammar = nullptr;
  std::unique_ptr<ZemGrammarInfo> m_grammarInfo;
  std::u16string m_rootQName;
  std::u16string m_rootName;
  std::atomic<bool> m_modelComposed{false};
  std::atomic<bool> m_namesComposed{false};
  mutable VobMutex m_mutex{VobMutex::RECURSIVE};
  mutable VobMutex m_parseMutex{VobMutex::RECURSIVE};
  ZemXmlSchemaMdrPtr m_baseSchema;
  PrefixMap m_schemaPrefixMap;
  xercesc::DOMDocument* m_genericDoc = nullptr;
};

// The exported factory the repository looks up by name: a parsed model of
// the definition that the caller owns, or null without memory.
extern "C" ZEMMDR_EXPORT VobXmlSchema* zemCreateVobXmlSchema(const VobXmlDocDef& def);
