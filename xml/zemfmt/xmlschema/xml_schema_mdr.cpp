// ZemXmlSchemaMdr: construction, reset, the parse of a definition, grammar
// adoption and reuse, update and the component registry.
#include "zemfmt/xml_schema_mdr.h"

#include <xercesc/framework/XMLGrammarPool.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <new>

#include "vobcore/accessor_error.h"
#include "vobcore/impl/object_impl.h"
#include "vobdom/xml_checks.h"
#include "vobutil/trace_stream.h"
#include "xmlinput/xml_parser_mdr.h"
#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_content.h"
#include "zemdom/schema_simple_type.h"
#include "zemfmt/def_property.h"
#include "zemfmt/mdr_utils.h"
#include "zemfmt/msg_recognizer.h"
#include "zemfmt/xml_mdr_io.h"
#include "zemutil/error_raise.h"

// Builds the schema model of one document definition and owns the grammars behind it. A parse
// first resets the model, then turns the definition into a generic XML document and passes the
// model along with it to the parser; adoptSchema takes over the grammars a parser loaded. Schema
// components are created on demand in maps keyed by the object they describe, and they point into
// the grammars, so they are deleted first. A model made over a base keeps its own grammars and
// falls back to the base's pool.
RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

constexpr const char* kSource = "zemdom/zemschmd";
// The generic document of a definition: namespaces and the document type
// declaration even with a schema, never validated.
constexpr uint32_t kGenericParseOptions = 0x242;

// The reference must not be empty; getXmlDocDef and getHandleNamespaces test for that before they
// call this.
const VobXmlDocDef& heldDef(const VobCountRef<VobObject>& def) {
  return vobRefCast<VobXmlDocDef>(*def);
}

// The model's own copy of a definition.
VobCountRef<VobObject> detachedCopy(const VobXmlDocDef& def) {
  // A clone keeps later changes to the caller's definition out of the model. Its class is checked
  // once here, since heldDef casts the copy at every use.
  VobCountRef<VobObject> copy = def.clone();
  if (!vobPtrCast<VobXmlDocDef>(copy.get()))
    VobAccessorError::badCast(*copy, VobXmlDocDef::rttiClassInfo());
  return copy;
}

std::u16string entityId(const VobXmlDocDef& def) {
  if (!def.externalDtd().hasValue()) return std::u16string();
  return def.externalDtd().value().idRef().toString();
}

std::u16string internalDtd(const VobXmlDocDef& def) { return zemTextOf(def.internalDtd()); }

// The first difference that needs new grammars.
bool grammarsDiffer(const VobXmlDocDef& held, const VobXmlDocDef& def) {
  // Whether a schema or a DTD is present is compared first, so the code below may read a value
  // from both sides.
  if (held.xmlSchema().hasValue() != def.xmlSchema().hasValue()) return true;
  if (held.hasDtdRef() != def.hasDtdRef()) return true;
  // With a schema on both sides only the ids count: 'urn:po.xsd' against 'urn:un.xsd' is a
  // difference. The schema text is not compared, and neither are the details of a DTD.
  if (held.xmlSchema().hasValue())
    return held.xmlSchema().value().idRef() != def.xmlSchema().value().idRef();
  // Neither side has a schema or a DTD, so there are no grammars that could differ.
  if (!held.hasDtdRef()) return false;
  if (held.externalDtd().hasValue() != def.externalDtd().hasValue()) return true;
  if (held.internalDtd().hasValue() != def.internalDtd().hasValue()) return true;
  if (held.externalDtd().hasValue() && entityId(held) != entityId(def)) return true;
  // Internal DTDs are compared as text, so even a change in spacing counts as different.
  return held.internalDtd().hasValue() && internalDtd(held) != internalDtd(def);
}

}  // namespace

ZemXmlSchemaMdr::ZemXmlSchemaMdr() { resetSchema(nullptr); }

// With deferParse the model knows its definition, schema type and root name but has no grammars
// yet.
ZemXmlSchemaMdr::ZemXmlSchemaMdr(const VobXmlDocDef& def, bool deferParse) {
  parseSchema(def, deferParse);
}

// Makes a model over another one: it takes the grammars this parser loaded and reaches the rest
// through the base's pool. The reset must come first because it clears the members filled after
// it.
ZemXmlSchemaMdr::ZemXmlSchemaMdr(ZemXmlSchemaMdr& base, ZemXmlParserMdr& parser)
    : m_baseSchema(&base) {
  resetSchema(base.getXmlDocDef());
  m_ownGrammars = parser.releaseLoadedGrammars();
  m_grammarInfo = parser.releaseGrammarInfo();
  // A parser without grammar information of its own leaves this model with a copy of the base's.
  if (!m_grammarInfo) m_grammarInfo = std::make_unique<ZemGrammarInfo>(base.getGrammarInfo());
  if (m_schemaType == XML_SCHEMA) registerAnyType();
}

ZemXmlSchemaMdr::~ZemXmlSchemaMdr() {
  if (m_genericDoc) m_genericDoc->release();
  releaseGrammars();
}

void ZemXmlSchemaMdr::releaseGrammars() {
  // Components point into the grammars: they go first.
  for (ComponentMap& map : m_declMap) releaseMap(map);
  for (ComponentMap& map : m_typeMap) releaseMap(map);
  releaseMap(m_wildcardMap);
  releaseMap(m_particleMap);
  releaseMap(m_modelGroupMap);
  releaseMap(m_valueConstraintMap);
  m_ownGrammars.clear();
  m_grammarPool.reset();
}

const VobXmlDocDef* ZemXmlSchemaMdr::getXmlDocDef() const {
  return m_docDef.get() ? &heldDef(m_docDef) : nullptr;
}

bool ZemXmlSchemaMdr::getHandleNamespaces() const {
  return m_docDef.get() && zemFlagOn(heldDef(m_docDef).handleNamespaces());
}

// Returns the model to the state before a parse. The composed lists and lookup tables are emptied
// before releaseGrammars deletes the components, so they don't keep pointers to deleted objects. A
// null definition gives an empty model of type NO_SCHEMA.
void ZemXmlSchemaMdr::resetSchema(const VobXmlDocDef* def) {
  m_modelComposed = false;
  m_namesComposed = false;
  m_rootDecl = nullptr;
  m_grammarInfo = std::make_unique<ZemGrammarInfo>();
  m_globalElementNames.clear();
  m_globalElements.clear();
  m_globalElementsByKey.clear();
  m_globalAttributes.clear();
  m_globalAttributesByKey.clear();
  m_namedTypes.clear();
  m_currentGrammar = nullptr;
  m_globalElementsSorted = false;
  m_globalAttributesSorted = false;
  resetAdopted();
  releaseGrammars();
  if (!def) {
    m_schemaType = NO_SCHEMA;
    m_docDef = VobCountRef<VobObject>();
    return;
  }
  m_docDef = detachedCopy(*def);
  const VobXmlDocDef& held = heldDef(m_docDef);
  // An XML Schema takes precedence: a definition with both a schema and a DTD counts as
  // XML_SCHEMA.
  m_schemaType = held.xmlSchema().hasValue() ? XML_SCHEMA : held.hasDtdRef() ? DTD : NO_SCHEMA;
  m_rootQName = held.getQDocName();
  m_rootName = held.getDocName();
}

void ZemXmlSchemaMdr::parseSchema(const VobXmlDocDef& def, bool deferParse) {
  VOB_TRACE_ENTRY(<< "deferParse(" << deferParse << ") ");
  // Holds a counted reference so that the definition stays alive throughout the parse.
  VobCountRef<VobObject> hold(const_cast<VobXmlDocDef*>(&def));
  // A detached definition has no repository to resolve its references in.
  if (def.impl().isAttached()) hold->pin();
  resetSchema(&def);
  // The reset has already copied the definition and set the schema type, which is all a deferred
  // model offers.
  if (deferParse) return;
  const std::u16string docName = def.getDocName();
  if (!vobCheckXmlName(docName.c_str(), nullptr)) {
    // The caller's object names its documents "Unnamed" from now on; this
    // model's copy keeps the name it had.
    auto& impl = const_cast<VobXmlDocDef&>(def).xmlDocImpl();
    impl.resetQDocName();
    impl.setDocName(u"Unnamed");
  }
  // Made from the caller's definition after the name was replaced, so the generated document has a
  // valid root name even if the definition's own name is not one.
  const std::string text = zemCrtGenericXml(&def);
  ZemXmlSchema* self = this;
  xercesc::DOMDocument* document =
      zemParseDocImpl(&def, text.data(), static_cast<uint32_t>(text.size()), kGenericParseOptions,
                      nullptr, nullptr, nullptr, &self, nullptr);
  // The model owns its generic document. A new one is kept only if it has a document type
  // declaration and is released at once otherwise.
  if (m_genericDoc) m_genericDoc->release();
  m_genericDoc = nullptr;
  if (document && document->getDoctype())
    m_genericDoc = document;
  else if (document)
    document->release();
}

// The key needs the namespace's number from the URI pool, so the grammars must be in place before
// this runs.
void ZemXmlSchemaMdr::registerAnyType() {
  addType(ZemSchDeclKey(u"anyType", getNamespaceId(xercesc::SchemaSymbols::fgURI_SCHEMAFORSCHEMA)),
          ZemSchComplexTypeDef::create(this));
}

void ZemXmlSchemaMdr::addDtdGrammarValue() {
  const VobXmlDocDef* def = getXmlDocDef();
  std::unique_ptr<ZemGrammarValue> value;
  if (def && def->hasDtdRef())
    value = std::make_unique<ZemGrammarValueMdr>(*def, VobUniString());
  else
    value = std::make_unique<ZemGrammarValue>(VobUniString());
  // The map takes the value over only if the empty namespace had no entry yet. Otherwise the
  // existing entry stays and the unique_ptr deletes the new value.
  if (m_grammarInfo->emplace(VobUniString(u""), value.get()).second) value.release();
}

// Takes the pool, the loaded grammars and the grammar information from the parser. The pool is
// locked last, because a locked pool accepts no further grammars.
void ZemXmlSchemaMdr::takeGrammars(ZemXmlParserMdr& parser) {
  m_grammarPool = parser.releaseGrammarPool();
  // The grammars the parse loaded move from the parser into the pool (a
  // cached grammar would forbid a document's internal subset).
  for (std::unique_ptr<xercesc::Grammar>& grammar : parser.releaseLoadedGrammars()) {
    // cacheGrammar answers false when the pool already has a grammar under the same key. The pool
    // then doesn't own this one, so the model keeps it in m_ownGrammars.
    if (m_grammarPool && m_grammarPool->cacheGrammar(grammar.get()))
      grammar.release();
    else
      m_ownGrammars.push_back(std::move(grammar));
  }
  std::unique_ptr<ZemGrammarInfo> info = parser.releaseGrammarInfo();
  // Replaces a null result with an empty map, because other methods use m_grammarInfo without
  // testing it.
  m_grammarInfo = info ? std::move(info) : std::make_unique<ZemGrammarInfo>();
  // From here on the pool only reads: reusing parsers on other threads
  // add the URIs they meet to a synchronized pool of their own.
  if (m_grammarPool) m_grammarPool->lockPool();
}

void ZemXmlSchemaMdr::adoptSchema(ZemXmlParserMdr& parser, const XMLCh* rootName) {
  VOB_TRACE_ENTRY(<< "");
  // With reused grammars the parser has nothing to hand over, and the model keeps the pool it has.
  if (!parser.isGrammarReused()) {
    takeGrammars(parser);
    if (m_schemaType == XML_SCHEMA) {
      // A schema model cannot number its namespaces without a URI pool, so a missing pool is
      // reported before the first key is built.
      if (!getUriPool()) zemThrowCheck("m_uriPool.get()", __LINE__, kSource);
      registerAnyType();
    }
  }
  // Runs for reused grammars too; an entry that already exists is left as it is.
  if (m_schemaType == DTD) addDtdGrammarValue();
  if (rootName) {
    m_rootName = rootName;
    m_rootQName = rootName;
  }
  const std::vector<std::u16string>& loaded = parser.getLoadedNamespaces();
  // Brings lists that were composed earlier up to date with the namespaces this parse loaded.
  // Names and full declarations are tracked apart, and a list not composed yet is skipped because
  // it is built when first asked for.
  for (const bool namesOnly : {true, false}) {
    if (!(namesOnly ? m_namesComposed : m_modelComposed)) continue;
    for (const std::u16string& uri : loaded) {
      xercesc::Grammar* grammar = grammarOf(uri.c_str());
      // The empty URI needs a schema grammar of its own to count. For any other URI updateContent
      // is called even when no grammar was found, and then gets null.
      if (!grammar && uri.empty()) continue;
      updateContent(grammar, namesOnly);
    }
  }
}

// Lends the grammar information by reference; the model stays its owner.
void ZemXmlSchemaMdr::reuseGrammar(ZemXmlParserMdr& parser) { parser.useGrammar(*m_grammarInfo); }

ZemXmlSchema::SchemaUpdateStatus ZemXmlSchemaMdr::update(const VobXmlDocDef& def) {
  VOB_TRACE_ENTRY(<< "");
  // The lock is held through a complete rebuild, so two updates of one model run one after the
  // other.
  ZemMutexLock lock(m_mutex);
  const VobXmlDocDef* held = getXmlDocDef();
  // Grammars are compared before names, so a definition that differs in both is rebuilt. A model
  // without a definition is rebuilt as well.
  if (!held || grammarsDiffer(*held, def)) {
    parseSchema(def, false);
    return SCHEMA_REBUILT;
  }
  if (held->getQDocName() == def.getQDocName()) return UNCHANGED;
  // This replaces the copy that held points to, so held must not be used from here on.
  m_docDef = detachedCopy(def);
  // The root is looked up again under the new name.
  m_rootQName = def.getQDocName();
  m_rootName = def.getDocName();
  m_rootDecl = nullptr;
  return DOC_NAME_CHANGED;
}

// ---- grammars and URIs

std::vector<xercesc::Grammar*> ZemXmlSchemaMdr::grammars() const {
  // The model's own grammars come before those of the pool, so grammarOf prefers them when both
  // have the same namespace. The pointers are borrowed and last only as long as the model and its
  // pool.
  std::vector<xercesc::Grammar*> all;
  for (const auto& own : m_ownGrammars) all.push_back(own.get());
  if (xercesc::XMLGrammarPool* pool = getGrammarPool()) {
    xercesc::RefHashTableOfEnumerator<xercesc::Grammar> it = pool->getGrammarEnumerator();
    while (it.hasMoreElements()) all.push_back(&it.nextElement());
  }
  return all;
}

xercesc::Grammar* ZemXmlSchemaMdr::grammarOf(const XMLCh* uri) const {
  // A null URI and an empty one mean the same, here and for a grammar's target namespace, so
  // either finds a schema without a target namespace.
  const std::u16string_view wanted = uri ? uri : u"";
  for (xercesc::Grammar* grammar : grammars()) {
    // DTD grammars have no target namespace and would otherwise be taken for a match of the empty
    // URI.
    if (grammar->getGrammarType() != xercesc::Grammar::SchemaGrammarType) continue;
    const XMLCh* target = grammar->getTargetNamespace();
    if (wanted == (target ? target : u"")) return grammar;
  }
  return nullptr;
}

// A model without a pool asks its base, which may in turn ask its own base.
xercesc::XMLGrammarPool* ZemXmlSchemaMdr::getGrammarPool() const {
  if (m_grammarPool) return m_grammarPool.get();
  return m_baseSchema ? m_baseSchema->getGrammarPool() : nullptr;
}

bool ZemXmlSchemaMdr::isGrammarAdopted() const { return getGrammarPool() != nullptr; }

xercesc::XMLStringPool* ZemXmlSchemaMdr::getUriPool() const {
  xercesc::XMLGrammarPool* pool = getGrammarPool();
  return pool ? pool->getURIStringPool() : nullptr;
}

const XMLCh* ZemXmlSchemaMdr::getNamespaceUri(uint32_t id) const {
  xercesc::XMLStringPool* pool = getUriPool();
  // The pool throws for an id it doesn't know, so unknown ids are filtered out first and answered
  // with an empty string.
  if (!pool || id == 0 || !pool->exists(id)) return u"";
  return pool->getValueForId(id);
}

// Looks the URI up without adding it; a URI the pool has not seen gives 0, as does a model without
// a pool.
uint32_t ZemXmlSchemaMdr::getNamespaceId(const XMLCh* uri) const {
  xercesc::XMLStringPool* pool = getUriPool();
  return pool ? pool->getId(uri ? uri : u"") : 0;
}

// Returns the previous grammar so that a caller can put it back when it is done.
xercesc::Grammar* ZemXmlSchemaMdr::setCurrentGrammar(xercesc::Grammar* grammar) {
  xercesc::Grammar* previous = m_currentGrammar;
  m_currentGrammar = grammar;
  return previous;
}

// ---- component registry

void ZemXmlSchemaMdr::releaseMap(ComponentMap& map) {
  for (auto& entry : map) delete entry.second;
  map.clear();
}

template <typename T, typename... Args>
T* ZemXmlSchemaMdr::addOrFind(ComponentMap& map, Key key, Args... args) {
  // The slot is a reference into the map: a new key starts with null and is filled once, and a
  // later call with the same key gets the same object. The cast is unchecked, so each map must
  // hold components of a single class.
  ZemSchAdoptable*& slot = map[key];
  if (!slot) slot = new T(args...);
  return static_cast<T*>(slot);
}

// Elements and attributes live in separate maps, which keeps the cast in addOrFind valid. Any kind
// other than ELEMENT_DECL gives an attribute.
ZemSchDecl* ZemXmlSchemaMdr::addOrFindSchemaDecl(Key key, VobSchDecl::DeclType kind) {
  if (!key) return nullptr;
  if (kind == VobSchDecl::ELEMENT_DECL) return addOrFind<ZemSchElementDecl>(m_declMap[0], key);
  return addOrFind<ZemSchAttributeDecl>(m_declMap[1], key, false);
}

// Simple and complex types also have a map each; any kind but SIMPLE_TYPE gives a complex type.
ZemSchTypeDef* ZemXmlSchemaMdr::addOrFindSchemaType(Key key, VobSchTypeDef::TypeDef kind) {
  if (kind != VobSchTypeDef::SIMPLE_TYPE)
    return addOrFind<ZemSchComplexTypeDef>(m_typeMap[1], key, static_cast<ZemXmlSchema*>(this));
  return addOrFind<ZemSchSimpleTypeDef>(m_typeMap[0], key, static_cast<ZemXmlSchema*>(this));
}

// A null key means the schema has no such component and gives null instead of an entry; the three
// methods below follow the same rule.
ZemSchWildcard* ZemXmlSchemaMdr::addOrFindWildcard(Key key) {
  return key ? addOrFind<ZemSchWildcard>(m_wildcardMap, key, false) : nullptr;
}

ZemSchParticle* ZemXmlSchemaMdr::addOrFindParticle(Key key) {
  return key ? addOrFind<ZemSchParticle>(m_particleMap, key) : nullptr;
}

ZemSchModelGroup* ZemXmlSchemaMdr::addOrFindModelGroup(Key key) {
  return key ? addOrFind<ZemSchModelGroup>(m_modelGroupMap, key) : nullptr;
}

ZemSchValueConstraint* ZemXmlSchemaMdr::addOrFindValueConstraint(Key key) {
  return key ? addOrFind<ZemSchValueConstraint>(m_valueConstraintMap, key) : nullptr;
}

// The first type registered under a key stays; emplace ignores a later one.
void ZemXmlSchemaMdr::addType(const ZemSchDeclKey& key, ZemSchTypeDef* type) {
  m_namedTypes.emplace(key, type);
}

// ---- the exported factory

extern "C" VobXmlSchema* zemCreateVobXmlSchema(const VobXmlDocDef& def) {
  // Null is returned only when memory for the model itself cannot be allocated. Errors thrown
  // while parsing still reach the caller, who owns the model on success.
  return new (std::nothrow) ZemXmlSchemaMdr(def, false);
}
