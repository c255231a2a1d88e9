// A registry over a grammar that Xerces-C loads from XML Schema or DTD
// text: the stand-in for the record-format library's schema in tests.
#pragma once

#include <xercesc/parsers/XercesDOMParser.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_content.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_simple_type.h"
#include "zemdom/schema_type.h"
#include "zemdom/xml_schema.h"

// A parser text for an expectation; "(null)" for none.
inline std::u16string schemaText(const XMLCh* chars) { return chars ? chars : u"(null)"; }

// Owns the objects it hands out, in maps of unique_ptr. The plain pointers it returns stay valid
// while the maps grow and end with the registry. Objects are made on first request, so asking
// again with the same key gives the same address.
class GrammarSchema : public ZemXmlSchema {
 public:
  // Fixed at construction. It sets up the parser and also decides which casts on the grammar are
  // valid later.
  enum class Kind { Xsd, Dtd };
  // Raises nothing itself: a grammar that does not load gives a null grammar.
  GrammarSchema(Kind kind, const std::string& text,
                std::map<std::u16string, std::u16string> prefixes = {});
  ~GrammarSchema() override;

  // Null if the text did not load. Test for that first, since the lookups below use the grammar
  // without checking it.
  xercesc::Grammar* grammar() const { return m_grammar; }
  // The parser declaration of a global element or of an attribute of one.
  const xercesc::XMLElementDecl* parserElement(const XMLCh* name) const;
  // Null if the element is unknown, has no attributes or lacks this one.
  const xercesc::XMLAttDef* parserAttribute(const XMLCh* element, const XMLCh* name) const;
  // Adopts every global element and attribute of the grammar.
  void adoptGlobals();

  // The grammar is loaded once in the constructor, so a document never changes it.
  SchemaUpdateStatus update(const VobXmlDocDef&) override { return UNCHANGED; }
  SchemaType getSchemaType() const override { return m_kind == Kind::Xsd ? XML_SCHEMA : DTD; }
  const VobSchElementDecl* getRootElementDecl() const override { return nullptr; }
  const std::vector<const VobSchElementDecl*>& getGlobalElements() const override {
    return m_globalElements;
  }
  const std::vector<const XMLCh*>& getGlobalElementNames() const override { return m_names; }
  bool getHandleNamespaces() const override { return m_kind == Kind::Xsd; }
  const XMLCh* getNamespacePrefix(const XMLCh* uri) const override;
  const PrefixMap& getSchemaPrefixMap() const override { return m_prefixMap; }
  bool isGrammarAdopted() const override { return true; }
  const std::vector<const VobSchAttributeDecl*>& getGlobalAttributes() const override {
    return m_globalAttributes;
  }
  ZemSchTypeDef* findSchTypeDef(const XMLCh* name, const XMLCh* uri) const override;
  const ZemGrammarInfo& getGrammarInfo() const override { return m_grammarInfo; }
  xercesc::Grammar* getCurrentGrammar() const override { return m_current; }
  VobMutex& getMutex() const override { return m_mutex; }
  ZemSchDecl* addOrFindSchemaDecl(Key key, VobSchDecl::DeclType kind) override;
  // The wildcard's constructor takes an argument, which is passed through here and used only when
  // the object is first made.
  ZemSchWildcard* addOrFindWildcard(Key key) override { return find(m_wildcards, key, false); }
  ZemSchParticle* addOrFindParticle(Key key) override { return find(m_particles, key); }
  ZemSchModelGroup* addOrFindModelGroup(Key key) override { return find(m_groups, key); }
  ZemSchValueConstraint* addOrFindValueConstraint(Key key) override {
    return find(m_constraints, key);
  }
  const XMLCh* getNamespaceUri(uint32_t id) const override;
  // Accepts any root element, in line with getRootElementDecl, which reports none.
  void checkRoot(ZemSchElementDecl*) override {}
  const XMLCh* getRootName() const override { return u"root"; }
  const XMLCh* getRootQName() const override { return u"root"; }
  void addGlobalElement(ZemSchElementDecl* decl) override;
  uint32_t getNamespaceId(const XMLCh* uri) const override;
  // A later type under the same key replaces the earlier entry. The map only refers to the type
  // and does not own it.
  void addType(const ZemSchDeclKey& key, ZemSchTypeDef* type) override { m_types[key] = type; }
  ZemSchTypeDef* addOrFindSchemaType(Key key, VobSchTypeDef::TypeDef kind) override;
  ZemSchAttributeDecl* findAttr(const ZemSchDeclKey& key) const override;
  bool isGlobal(const xercesc::XMLAttDef& def) const override;
  ZemSchElementDecl* findElem(const ZemSchDeclKey& key) const override;
  const xercesc::XMLElementDecl* findElementDecl(
      xercesc::Grammar*& grammar, const xercesc::QName* name,
      const xercesc::ComplexTypeInfo* info) const override;
  // Returns the grammar that was current before, so a caller can switch for a while and put the
  // old one back.
  xercesc::Grammar* setCurrentGrammar(xercesc::Grammar* grammar) override {
    return std::exchange(m_current, grammar);
  }
  void finalizeCompose() override {}

 private:
  template <typename T, typename... Args>
  T* find(std::map<Key, std::unique_ptr<T>>& map, Key key, Args... args) {
    // The index operator inserts an empty slot for a new key, which is filled at once. For a known
    // key the extra arguments have no effect.
    auto& slot = map[key];
    if (!slot) slot = std::make_unique<T>(args...);
    return slot.get();
  }

  Kind m_kind;
  // The scanner accessor is protected in the Xerces-C parser, so a derived class is needed to
  // reach the URI pool.
  struct Parser : xercesc::XercesDOMParser {
    xercesc::XMLScanner* scanner() const { return getScanner(); }
  };
  // Owns the grammar, so the two raw pointers below are valid only while this parser exists.
  std::unique_ptr<Parser> m_parser;
  xercesc::Grammar* m_grammar = nullptr;
  // Starts out equal to m_grammar and changes only through setCurrentGrammar, while name lookups
  // keep using m_grammar.
  xercesc::Grammar* m_current = nullptr;
  // Recursive, so a thread that already holds it can lock it again. Mutable, because the accessor
  // is const.
  mutable VobMutex m_mutex{VobMutex::RECURSIVE};
  // From URI to prefix. The map below holds the same pairs the other way round and is filled from
  // this one in the constructor.
  std::map<std::u16string, std::u16string> m_prefixes;
  PrefixMap m_prefixMap;
  ZemGrammarInfo m_grammarInfo;
  // The int beside the key is the declaration kind, which keeps elements and attributes apart.
  std::map<std::pair<Key, int>, std::unique_ptr<ZemSchDecl>> m_decls;
  std::map<Key, std::unique_ptr<ZemSchWildcard>> m_wildcards;
  std::map<Key, std::unique_ptr<ZemSchParticle>> m_particles;
  std::map<Key, std::unique_ptr<ZemSchModelGroup>> m_groups;
  std::map<Key, std::unique_ptr<ZemSchValueConstraint>> m_constraints;
  std::map<Key, std::unique_ptr<ZemSchSimpleTypeDef>> m_simpleTypes;
  std::map<Key, std::unique_ptr<ZemSchComplexTypeDef>> m_complexTypes;
  // Refers to types by name and namespace id without owning them.
  std::map<ZemSchDeclKey, ZemSchTypeDef*> m_types;
  std::vector<const VobSchElementDecl*> m_globalElements;
  // Holds name pointers borrowed from the declarations in m_globalElements, in the same order.
  std::vector<const XMLCh*> m_names;
  // Filled only by adoptGlobals, so findAttr finds nothing before that call.
  std::vector<const VobSchAttributeDecl*> m_globalAttributes;
};
