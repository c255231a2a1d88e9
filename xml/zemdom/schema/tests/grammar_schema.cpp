/*
 * Loads a grammar from text with a Xerces-C parser and serves it to the declaration code as an
 * in-memory registry. The constructor parses the text and keeps the grammar inside the parser.
 * Lookups by name go to that grammar, and the add-or-find methods create wrapper objects on first
 * request and return the same ones later. Namespaces are compared by the numeric ids of the
 * parser's scanner, so text URIs are translated before a key is built. XML Schema and DTD take
 * separate branches wherever namespaces or scopes matter.
 */
#include "grammar_schema.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPool.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/DTD/DTDGrammar.hpp>
#include <xercesc/validators/schema/ComplexTypeInfo.hpp>
#include <xercesc/validators/schema/SchemaGrammar.hpp>

#include "vobdom/dom_helpers.h"

// Xerces-C 3.2 loses a record for every DTD grammar it loads and every
// external DTD subset it reads.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  // LeakSanitizer finds this function by its name at run time. Its patterns are matched against
  // the stack of a leak, and they include the versioned Xerces-C namespace, so they have to change
  // along with the library version.
  return "leak:xercesc_3_2::IGXMLScanner::loadGrammar\n"
         "leak:xercesc_3_2::XMLScanner::scanProlog\n";
}

namespace {

// Exclusive limit for the id search: ids 1 to 255 are tried, and a URI beyond them is reported as
// 0, just like an unknown one.
constexpr uint32_t kMaxUris = 256;

}  // namespace

GrammarSchema::GrammarSchema(Kind kind, const std::string& text,
                             std::map<std::u16string, std::u16string> prefixes)
    : m_kind(kind), m_prefixes(std::move(prefixes)) {
  // Has to stay ahead of the parser, because Xerces-C objects may only be created once the library
  // has been set up.
  zemDomInit();
  m_parser = std::make_unique<Parser>();
  // Namespaces stay off for a DTD, so its names remain raw names, colon included, and the lookups
  // below search for them in that form.
  m_parser->setDoNamespaces(kind == Kind::Xsd);
  m_parser->setDoSchema(kind == Kind::Xsd);
  m_parser->setLoadExternalDTD(false);
  m_parser->setDisableDefaultEntityResolution(true);
  // The last argument leaves the buffer with the caller. The text is read only during the load
  // below and need not outlive the constructor.
  xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                    u"grammar", false);
  // The final true puts the grammar into the parser's cache, so it stays valid after loading and
  // belongs to the parser. It is never deleted here.
  m_grammar = m_parser->loadGrammar(
      source,
      kind == Kind::Xsd ? xercesc::Grammar::SchemaGrammarType : xercesc::Grammar::DTDGrammarType,
      true);
  m_current = m_grammar;
  // Turns the map around: the entry urn:t to p becomes p to urn:t. If two URIs share a prefix, the
  // one that sorts last stays.
  for (const auto& [uri, prefix] : m_prefixes)
    m_prefixMap[VobUniString(prefix)] = VobUniString(uri);
  if (m_grammar) {
    const XMLCh* target = m_grammar->getTargetNamespace();
    m_grammarInfo.emplace(VobUniString(target ? target : u""), new ZemGrammarValue);
  }
}

// Declarations and types go while the grammar they were made from still exists, and only then the
// parser that owns it. Particles, groups, wildcards and value constraints are destroyed later with
// the remaining members, so their destructors cannot rely on the grammar.
GrammarSchema::~GrammarSchema() {
  m_decls.clear();
  m_simpleTypes.clear();
  m_complexTypes.clear();
  m_parser.reset();
}

const xercesc::XMLElementDecl* GrammarSchema::parserElement(const XMLCh* name) const {
  // A DTD is searched by raw name alone, with URI id and scope left at 0.
  if (m_kind == Kind::Dtd) return m_grammar->getElemDecl(0, nullptr, name, 0);
  const XMLCh* target = m_grammar->getTargetNamespace();
  // Top-level scope restricts the search to global elements, so a local element of the same name
  // is not found.
  return m_grammar->getElemDecl(getNamespaceId(target ? target : u""), name, nullptr,
                                xercesc::Grammar::TOP_LEVEL_SCOPE);
}

const xercesc::XMLAttDef* GrammarSchema::parserAttribute(const XMLCh* element,
                                                         const XMLCh* name) const {
  const xercesc::XMLElementDecl* decl = parserElement(element);
  if (!decl) return nullptr;
  if (m_kind == Kind::Dtd)
    return static_cast<const xercesc::DTDElementDecl*>(decl)->getAttDef(name);
  const auto* info = static_cast<const xercesc::SchemaElementDecl*>(decl)->getComplexTypeInfo();
  // Elements of simple type have no type information, and a complex type may have no attributes.
  // Both end in null.
  if (!info || const_cast<xercesc::ComplexTypeInfo*>(info)->getAttDefList().isEmpty())
    return nullptr;
  xercesc::XMLAttDefList& list = const_cast<xercesc::ComplexTypeInfo*>(info)->getAttDefList();
  for (XMLSize_t i = 0; i < list.getAttDefCount(); ++i) {
    const auto& def = static_cast<const xercesc::SchemaAttDef&>(list.getAttDef(i));
    // Only the local part is compared, so of two attributes that differ just in namespace the
    // first in the list is returned.
    if (std::u16string_view(def.getAttName()->getLocalPart()) == name) return &def;
  }
  return nullptr;
}

void GrammarSchema::adoptGlobals() {
  // A DTD has no global declarations in this sense, and the cast below holds only for a schema
  // grammar.
  if (m_kind == Kind::Dtd) return;
  auto* grammar = static_cast<xercesc::SchemaGrammar*>(m_grammar);
  auto elements = grammar->getElemEnumerator();
  while (elements.hasMoreElements()) {
    const xercesc::SchemaElementDecl& decl = elements.nextElement();
    // The enumerator also yields local elements, hence the filter. The result can be dropped, as
    // elements reach the global list through addGlobalElement.
    if (decl.isGlobalDecl()) ZemSchElementDecl::create(this, decl);
  }
  if (auto* attributes = grammar->getAttributeDeclRegistry()) {
    // False leaves the table with the grammar, so the enumerator does not delete it at the end of
    // the block.
    xercesc::RefHashTableOfEnumerator<xercesc::XMLAttDef> it(attributes, false);
    while (it.hasMoreElements()) {
      if (ZemSchAttributeDecl* decl = ZemSchAttributeDecl::create(this, it.nextElement()))
        m_globalAttributes.push_back(decl);
    }
  }
}

// A null URI counts as the empty one, and an unknown URI gives an empty string, not null. A found
// prefix points into m_prefixes and lives as long as the registry.
const XMLCh* GrammarSchema::getNamespacePrefix(const XMLCh* uri) const {
  const auto found = m_prefixes.find(uri ? uri : u"");
  return found == m_prefixes.end() ? xercesc::XMLUni::fgZeroLenString : found->second.c_str();
}

ZemSchTypeDef* GrammarSchema::findSchTypeDef(const XMLCh* name, const XMLCh* uri) const {
  // Only types entered through addType are found. The URI becomes an id first, because keys hold
  // numbers and not text.
  const auto found = m_types.find(ZemSchDeclKey(name, getNamespaceId(uri)));
  return found == m_types.end() ? nullptr : found->second;
}

ZemSchDecl* GrammarSchema::addOrFindSchemaDecl(Key key, VobSchDecl::DeclType kind) {
  // The kind is part of the map key, so an element and an attribute under the same key get
  // separate objects. Later requests return the first object unchanged.
  auto& slot = m_decls[{key, kind}];
  if (!slot) {
    if (kind == VobSchDecl::ELEMENT_DECL)
      slot = std::make_unique<ZemSchElementDecl>();
    else
      slot = std::make_unique<ZemSchAttributeDecl>(false);
  }
  return slot.get();
}

// Simple and complex types live in separate maps, so the kind has to be the same on each request
// for a key to reach the same object.
ZemSchTypeDef* GrammarSchema::addOrFindSchemaType(Key key, VobSchTypeDef::TypeDef kind) {
  if (kind == VobSchTypeDef::COMPLEX_TYPE) {
    auto& complex = m_complexTypes[key];
    if (!complex) complex = std::make_unique<ZemSchComplexTypeDef>(this);
    return complex.get();
  }
  auto& slot = m_simpleTypes[key];
  if (!slot) slot = std::make_unique<ZemSchSimpleTypeDef>(this);
  return slot.get();
}

const XMLCh* GrammarSchema::getNamespaceUri(uint32_t id) const {
  return m_parser->scanner()->getURIText(id);
}

uint32_t GrammarSchema::getNamespaceId(const XMLCh* uri) const {
  // The scanner's URI pool, searched through its public lookup by id.
  const std::u16string_view wanted = uri ? uri : u"";
  for (uint32_t id = 1; id < kMaxUris; ++id) {  // the pool numbers from 1
    try {
      const XMLCh* known = m_parser->scanner()->getURIText(id);
      if (known && wanted == known) return id;
    } catch (const xercesc::XMLException&) {
      // An exception from the lookup ends the search, and the URI counts as unknown.
      break;
    }
  }
  // The search starts at 1, so 0 is free to mean not found.
  return 0;
}

void GrammarSchema::addGlobalElement(ZemSchElementDecl* decl) {
  m_globalElements.push_back(decl);
  // Stores the pointer and not a copy of the text, so the declaration must already have its name
  // when it is added. Both lists grow together and keep the same order.
  m_names.push_back(decl->getName());
}

ZemSchAttributeDecl* GrammarSchema::findAttr(const ZemSchDeclKey& key) const {
  for (const VobSchAttributeDecl* decl : m_globalAttributes) {
    auto* attr = const_cast<ZemSchAttributeDecl*>(dynamic_cast<const ZemSchAttributeDecl*>(decl));
    // Keys offer only an order, so two are equal when neither is less than the other. The URI is
    // translated to an id to match how the key was built.
    if (!(ZemSchDeclKey(attr->getName(), getNamespaceId(attr->getNamespaceUri())) < key) &&
        !(key < ZemSchDeclKey(attr->getName(), getNamespaceId(attr->getNamespaceUri()))))
      return attr;
  }
  return nullptr;
}

bool GrammarSchema::isGlobal(const xercesc::XMLAttDef& def) const {
  if (m_kind == Kind::Dtd) return false;
  auto* registry = static_cast<xercesc::SchemaGrammar*>(m_grammar)->getAttributeDeclRegistry();
  const auto& attr = static_cast<const xercesc::SchemaAttDef&>(def);
  // Compares addresses, not names: a local attribute named like a global one is a different object
  // and does not count as global.
  return registry && registry->get(attr.getAttName()->getLocalPart()) == &def;
}

ZemSchElementDecl* GrammarSchema::findElem(const ZemSchDeclKey& key) const {
  for (const VobSchElementDecl* decl : m_globalElements) {
    auto* element = const_cast<ZemSchElementDecl*>(dynamic_cast<const ZemSchElementDecl*>(decl));
    const ZemSchDeclKey own(element->getName(), getNamespaceId(element->getNamespaceUri()));
    // Equality again means that neither key is less. Elements that were not adopted are not in the
    // list and give null.
    if (!(own < key) && !(key < own)) return element;
  }
  return nullptr;
}

const xercesc::XMLElementDecl* GrammarSchema::findElementDecl(
    xercesc::Grammar*& grammar, const xercesc::QName* name,
    const xercesc::ComplexTypeInfo* info) const {
  // There is a single grammar, so the caller gets this one back even if the element is not found.
  grammar = m_grammar;
  if (m_kind == Kind::Dtd) {
    const xercesc::XMLElementDecl* decl = m_grammar->getElemDecl(0, nullptr, name->getRawName(), 0);
    return decl;
  }
  // The type's own scope comes first, so a local element hides a global one of the same name. A
  // reference to a global element finds nothing there and is resolved by the second search at top
  // level.
  const unsigned int scope = info ? info->getScopeDefined() : xercesc::Grammar::TOP_LEVEL_SCOPE;
  const xercesc::XMLElementDecl* decl =
      m_grammar->getElemDecl(name->getURI(), name->getLocalPart(), nullptr, scope);
  if (!decl)
    decl = m_grammar->getElemDecl(name->getURI(), name->getLocalPart(), nullptr,
                                  xercesc::Grammar::TOP_LEVEL_SCOPE);
  return decl;
}
