// The registry's shared parts: grammar values, namespace prefixes, the
// no-schema answers and the update lock.
#include "zemdom/xml_schema.h"

#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include "schema/pool.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_type.h"
#include "zemdom/schema_util.h"
#include "zemutil/error_raise.h"

ZemGrammarValue::ZemGrammarValue(const VobUniString& prefix)
    : m_prefix(prefix.data(), prefix.length()) {}

// The members start with their defaults and are then assigned, so both ways of copying follow one
// rule. The next declaration number is copied too, and the copy goes on counting from there.
ZemGrammarValue::ZemGrammarValue(const ZemGrammarValue& other) { *this = other; }

ZemGrammarValue& ZemGrammarValue::operator=(const ZemGrammarValue& other) {
  if (this == &other) return *this;
  m_prefix = VobUniString(other.m_prefix.data(), other.m_prefix.length());
  m_nextDeclId = other.m_nextDeclId;
  return *this;
}

ZemGrammarValue::~ZemGrammarValue() = default;

// The base map starts empty instead of being copied. Copied entries would point to the other map's
// values, and the cleanup in the assignment would delete them.
ZemGrammarInfo::ZemGrammarInfo(const ZemGrammarInfo& other)
    : std::map<VobUniString, ZemGrammarValue*>() {
  *this = other;
}

ZemGrammarInfo& ZemGrammarInfo::operator=(const ZemGrammarInfo& other) {
  // Without this check cleanup would delete the very values that are about to be cloned.
  if (this == &other) return *this;
  cleanup();
  for (const auto& [uri, value] : other) emplace(uri, value->clone());
  return *this;
}

ZemGrammarInfo::~ZemGrammarInfo() { cleanup(); }

// The map owns its values through plain pointers, so clear alone would leak them. Afterwards the
// map is empty and can be filled again.
void ZemGrammarInfo::cleanup() {
  for (auto& entry : *this) delete entry.second;
  clear();
}

// A null URI is looked up as the empty one. The result still belongs to the map and must not be
// deleted by the caller; an unknown URI gives null.
ZemGrammarValue* ZemXmlSchema::getZemGrammar(const XMLCh* uri) const {
  const ZemGrammarInfo& info = getGrammarInfo();
  const auto found = info.find(VobUniString(uri ? uri : u""));
  return found == info.end() ? nullptr : found->second;
}

// The two XML Schema namespaces are answered first, so they work without a schema and no schema
// can give them another prefix.
const XMLCh* ZemXmlSchema::getNamespacePrefix(const ZemXmlSchema* schema, const XMLCh* uri) {
  const std::u16string_view text = uri ? uri : u"";
  if (text == xercesc::SchemaSymbols::fgURI_SCHEMAFORSCHEMA) return u"xs";
  if (text == xercesc::SchemaSymbols::fgURI_XSI) return u"xsi";
  if (!schema) return xercesc::XMLUni::fgZeroLenString;
  // The original pointer is passed on, so implementations must accept a null URI.
  return schema->getNamespacePrefix(uri);
}

namespace {

constexpr const char* kSource = "zemdom/zemschem";

// What every schema-less document shares; never changes once built.
struct NoSchemaData {
  // Recursive, so a thread that holds it can enter again.
  VobMutex mutex{VobMutex::RECURSIVE};
  std::vector<const VobSchElementDecl*> elements;
  std::vector<const XMLCh*> elementNames;
  ZemGrammarInfo grammars;
  std::vector<const VobSchAttributeDecl*> attributes;
  ZemXmlSchema::PrefixMap prefixes;
};

// Guards the creation of the shared data, whose own mutex cannot be used before it exists.
VobMutex g_noSchemaCreation;
VobPoolCtrl g_noSchemaCtrl;

// The accessors below return references into this object, so what they return is valid only as
// long as the pool keeps it.
NoSchemaData& noSchemaData() {
  return vobPoolGet<NoSchemaData>(g_noSchemaCtrl, g_noSchemaCreation, zemSchemaPoolList(),
                                  [] { return new NoSchemaData; });
}

}  // namespace

VobMutex& ZemXmlSchemaNone::processMutex() { return noSchemaData().mutex; }

// Calls that would change a schema raise a check failure here, while the queries below answer with
// empty shared collections, an empty prefix or the any element.
VobXmlSchema::SchemaUpdateStatus ZemXmlSchemaNone::update(const VobXmlDocDef&) {
  zemThrowCheck("0", 152, kSource);
}

const VobSchElementDecl* ZemXmlSchemaNone::getRootElementDecl() const {
  return ZemSchElementDecl::getAnyElement();
}

const std::vector<const VobSchElementDecl*>& ZemXmlSchemaNone::getGlobalElements() const {
  return noSchemaData().elements;
}

const std::vector<const XMLCh*>& ZemXmlSchemaNone::getGlobalElementNames() const {
  return noSchemaData().elementNames;
}

const XMLCh* ZemXmlSchemaNone::getNamespacePrefix(const XMLCh*) const {
  return xercesc::XMLUni::fgZeroLenString;
}

const ZemXmlSchema::PrefixMap& ZemXmlSchemaNone::getSchemaPrefixMap() const {
  return noSchemaData().prefixes;
}

const std::vector<const VobSchAttributeDecl*>& ZemXmlSchemaNone::getGlobalAttributes() const {
  return noSchemaData().attributes;
}

const ZemGrammarInfo& ZemXmlSchemaNone::getGrammarInfo() const { return noSchemaData().grammars; }

VobMutex& ZemXmlSchemaNone::getMutex() const { return processMutex(); }

ZemSchWildcard* ZemXmlSchemaNone::addOrFindWildcard(Key) { zemThrowCheck("0", 201, kSource); }

ZemSchParticle* ZemXmlSchemaNone::addOrFindParticle(Key) { zemThrowCheck("0", 207, kSource); }

ZemSchModelGroup* ZemXmlSchemaNone::addOrFindModelGroup(Key) { zemThrowCheck("0", 213, kSource); }

ZemSchValueConstraint* ZemXmlSchemaNone::addOrFindValueConstraint(Key) {
  zemThrowCheck("0", 219, kSource);
}

void ZemXmlSchemaNone::checkRoot(ZemSchElementDecl*) { zemThrowCheck("0", 307, kSource); }

void ZemXmlSchemaNone::addGlobalElement(ZemSchElementDecl*) { zemThrowCheck("0", 322, kSource); }

void ZemXmlSchemaNone::addType(const ZemSchDeclKey&, ZemSchTypeDef*) {
  zemThrowCheck("0", 332, kSource);
}

ZemSchTypeDef* ZemXmlSchemaNone::addOrFindSchemaType(Key, VobSchTypeDef::TypeDef) {
  zemThrowCheck("0", 337, kSource);
}

xercesc::Grammar* ZemXmlSchemaNone::setCurrentGrammar(xercesc::Grammar*) {
  zemThrowCheck("0", 366, kSource);
}

// Unlocks only what lock recorded. Each mutex was entered once at most, so a single unlock is
// enough.
ZemSchUpdateLock::~ZemSchUpdateLock() {
  if (m_processMutex) m_processMutex->unlock();
  if (m_schemaMutex) m_schemaMutex->unlock();
}

void ZemSchUpdateLock::lock(const ZemSchTypeDef& type) { lock(type.getSchema()); }

// Holds up to two mutexes: that of a schema and the process-wide one for types without a schema.
// Once a schema mutex is held, further schemas are not compared with it, so the types passed to
// one lock object must belong to the same schema.
void ZemSchUpdateLock::lock(const ZemXmlSchema* schema) {
  if (schema) {
    if (m_schemaMutex) return;
    m_schemaMutex = &schema->getMutex();
    m_schemaMutex->lock();
    return;
  }
  if (m_processMutex) return;
  m_processMutex = &ZemXmlSchemaNone::processMutex();
  m_processMutex->lock();
}
