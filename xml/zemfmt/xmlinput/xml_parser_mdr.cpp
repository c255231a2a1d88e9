#include "xmlinput/xml_parser_mdr.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/GrammarResolver.hpp>

#include <cstdlib>
#include <cstring>

#include "vobcore/impl/domain.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/impl/rep_interface.h"
#include "vobdom/dom_helpers.h"
#include "vobmf/def_domains.h"
#include "vobmf/xml_entity_def.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "xmlinput/buf_input_source.h"
#include "xmlinput/doc_schemas.h"
#include "xmlinput/nesting_depth.h"
#include "zemfmt/def_property.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/xml_mdr_io.h"
#include "zemfmt/xml_schema_mdr.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

using Opt = ZemMdrParseOptions;
constexpr XMLByte kNoBytes[] = {0};
// Entity expansions one message may make: a message's content rarely
// refers to entities at all, and each expansion costs a reader, so a
// message that nests entities fails early.
constexpr XMLSize_t kEntityExpansionLimit = 1000;
// Schema documents and external entities read inside one another.
constexpr size_t kMaxEntityDepth = 64;
// Element nesting of a schema document: Xerces-C reads schemas by
// recursion, and real schemas nest a few dozen levels.
constexpr size_t kMaxSchemaDepth = 256;

xercesc::InputSource* emptySource(const XMLCh* systemId) {
  return new xercesc::MemBufInputSource(kNoBytes, 0, systemId ? systemId : u"", false);
}

// A memory source over UTF-16 text (copied; the source owns the copy).
xercesc::InputSource* textSource(const std::u16string& text, const XMLCh* systemId) {
  auto* bytes = new XMLByte[text.size() * 2 + 1];
  std::memcpy(bytes, text.data(), text.size() * 2);
  auto* source = new xercesc::MemBufInputSource(bytes, text.size() * 2, systemId, true);
  source->setEncoding(xercesc::XMLUni::fgUTF16LEncodingString2);
  return source;
}

std::string mbcs(const std::u16string& text) {
  return vobToMbcs(text.c_str(), VOB_NUL_TERMINATED, false);
}

}  // namespace

bool zemMdrValidatesInput(const VobXmlDocDef& def) {
  if (!zemHasProperty(def.validateType())) return false;
  const auto kind = def.validateType().value();
  return kind == VobXmlDocDefScope::VALIDATE_INPUT ||
         kind == VobXmlDocDefScope::VALIDATE_INPUT_OUTPUT;
}

uint32_t zemMdrEffectiveOptions(const VobXmlDocDef& def, uint32_t options) {
  const bool validating =
      ((options & Opt::VALIDATE) || zemMdrValidatesInput(def)) && !(options & Opt::NO_VALIDATE);
  if (!(options & Opt::NO_DEF_VALIDATE) && validating) options |= Opt::VALIDATE;
  if (zemFlagOn(def.handleNamespaces())) options |= Opt::NAMESPACES;
  return options;
}

bool zemIsGrammarReuseOff() {
  static const bool off = [] {
    const char* value = std::getenv("ZEM_REUSE_GRAMMAR");
    return value && std::strcmp(value, "off") == 0;
  }();
  return off;
}

ZemGrammarPoolHolder::ZemGrammarPoolHolder(bool own) {
  if (own) ownPool = std::make_unique<xercesc::XMLGrammarPoolImpl>();
}

ZemXmlParserMdr::ZemXmlParserMdr(const VobXmlDocDef& def, uint32_t options, const char* encoding,
                                 ZemAttrMap* attrMap, ZemElementList* elements,
                                 ZemXmlSchemaMdr* cached, bool collect)
    : ZemGrammarPoolHolder(!cached && collect),
      ZemXmlParser(zemMdrEffectiveOptions(def, options), encoding, attrMap, elements,
                   cached ? cached->getGrammarPool() : ownPool.get()),
      m_def(def),
      m_xmlDocDef(const_cast<VobXmlDocDef*>(&def)),
      m_schemas(zemMdrDocSchemas(def)),
      m_ownGrammarInfo(std::make_unique<ZemGrammarInfo>()) {
  if (def.impl().isAttached()) m_xmlDocDef->pin();
  m_parseGrammarInfo = m_ownGrammarInfo.get();
  m_security.setEntityExpansionLimit(kEntityExpansionLimit);
  setSecurityManager(&m_security);
  // The definition's DTD comes from the repository only (resolveDtdEntity).
  setServesExternalSubset(def.externalDtd().hasValue());
  if (!def.xmlSchema().hasValue()) return;
  setDoSchema(true);
  setValidationSchemaFullChecking(true);
  // Schema locations that a message names are not followed: the
  // definition's schemas are the external schema locations.
  setLoadSchema(false);
  setSchemaLocations();
}

ZemXmlParserMdr::~ZemXmlParserMdr() = default;

void ZemXmlParserMdr::useGrammar(const ZemGrammarInfo& info) {
  m_ownGrammarInfo.reset();
  m_parseGrammarInfo = &info;
  useCachedGrammarInParse(true);
  m_grammarReused = true;
}

std::unique_ptr<ZemGrammarInfo> ZemXmlParserMdr::releaseGrammarInfo() {
  m_parseGrammarInfo = nullptr;
  return std::move(m_ownGrammarInfo);
}

std::vector<std::unique_ptr<xercesc::Grammar>> ZemXmlParserMdr::releaseLoadedGrammars() {
  std::vector<std::unique_ptr<xercesc::Grammar>> loaded;
  xercesc::GrammarResolver* resolver = getGrammarResolver();
  std::vector<std::u16string> keys;
  xercesc::RefHashTableOfEnumerator<xercesc::Grammar> grammars = resolver->getGrammarEnumerator();
  while (grammars.hasMoreElements()) {
    xercesc::Grammar& grammar = grammars.nextElement();
    if (grammar.getGrammarType() == xercesc::Grammar::DTDGrammarType) {
      keys.push_back(xercesc::XMLUni::fgDTDEntityString);
      continue;
    }
    const XMLCh* target = grammar.getTargetNamespace();
    keys.push_back(target ? target : u"");
  }
  for (const std::u16string& key : keys)
    if (xercesc::Grammar* grammar = resolver->orphanGrammar(key.c_str()))
      loaded.emplace_back(grammar);
  return loaded;
}

void ZemXmlParserMdr::parseImpl(const void* data, uint32_t length, ZemXmlSchema**) {
  VOB_TRACE_ENTRY(<< "length(" << length << ") ");
  const std::string encoding = vobToMbcs(getEnc().c_str(), VOB_NUL_TERMINATED, false);
  // The source holds the document type declaration back only for a parse
  // that has the cached grammar.
  const uint32_t options = m_grammarReused ? getOpt() : getOpt() & ~Opt::REUSE_GRAMMAR;
  ZemBufInputSource source(static_cast<const XMLByte*>(data), length, m_def, encoding.c_str(),
                           options);
  setValidationScheme((options & Opt::VALIDATE) ? Val_Always : Val_Never);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Parses the input source" << std::flush;
  setDocumentBytes({static_cast<const char*>(data), length});
  VobXmlParser::parse(source);
}

// The definition's schemas as external schema locations: one with a
// target namespace as a pair, one without as the no-namespace location.
void ZemXmlParserMdr::setSchemaLocations() {
  std::u16string locations;
  std::u16string noNamespace;
  for (size_t i = 0; i < m_schemas.size(); ++i) {
    const VobXmlSchemaDef* schema = m_schemas[i];
    const std::u16string target =
        i == 0 ? zemTextOf(m_def.namespaceUri()) : schema->targetNamespace();
    if (target.empty()) {
      noNamespace = schema->uri();
      continue;
    }
    if (!locations.empty()) locations += u' ';
    locations += target + u' ' + schema->uri();
  }
  if (!locations.empty()) setExternalSchemaLocation(locations.c_str());
  if (!noNamespace.empty()) setExternalNoNamespaceSchemaLocation(noNamespace.c_str());
}

xercesc::InputSource* ZemXmlParserMdr::resolveEntity(xercesc::XMLResourceIdentifier* resource) {
  switch (resource->getResourceIdentifierType()) {
    case xercesc::XMLResourceIdentifier::SchemaGrammar:
    case xercesc::XMLResourceIdentifier::SchemaImport:
    case xercesc::XMLResourceIdentifier::SchemaInclude:
    case xercesc::XMLResourceIdentifier::SchemaRedefine:
      return loadXmlSchema(resource->getSystemId());
    case xercesc::XMLResourceIdentifier::ExternalEntity:
      return resolveDtdEntity(resource->getSystemId());
    default:
      return emptySource(resource->getSystemId());
  }
}

// Raised where the parser stands, so that the parse reports it there.
void ZemXmlParserMdr::raiseAtLocation(const std::string& message) const {
  const std::u16string text = vobToUnicode(message.c_str(), VOB_NUL_TERMINATED, false);
  const xercesc::Locator* where = getScanner()->getLocator();
  throw xercesc::SAXParseException(text.c_str(), where->getPublicId(), where->getSystemId(),
                                   where->getLineNumber(), where->getColumnNumber());
}

// The external subset is the definition's, whatever the document names;
// an entity the document or a DTD refers to is an entity definition of
// the repository, found relative to the definition or DTD that names it.
xercesc::InputSource* ZemXmlParserMdr::resolveDtdEntity(const XMLCh* systemId) {
  if (m_entityStack.size() >= kMaxEntityDepth) raiseAtLocation("Entities are nested too deeply");
  VobCountRef<VobObject> entity;
  try {
    if (resolvingSubsetEntity() || (m_entityStack.empty() && !m_inDocument)) {
      if (!m_def.externalDtd().hasValue()) return emptySource(systemId);
      entity = m_def.externalDtd().value().get();
    } else {
      VobId id = VobXmlEntityDomain::getInstance().parseId(systemId ? systemId : u"");
      const VobObject& context = m_entityStack.empty() ? static_cast<const VobObject&>(m_def)
                                                       : *m_entityStack.back().definition;
      entity = m_def.repInterface().get(context, id);
    }
  } catch (const VobError& error) {
    raiseAtLocation(error.getErrorMessage());
  }
  const auto* definition = vobPtrCast<VobXmlEntityDef>(entity.get());
  if (!definition || !definition->value().hasValue()) return emptySource(systemId);
  m_entityStack.push_back({entity, false, systemId ? systemId : u""});
  return textSource(definition->value().value(), definition->name().c_str());
}

const VobXmlSchemaDef* ZemXmlParserMdr::findSchema(const XMLCh* systemId,
                                                   VobCountRef<VobObject>& hold) {
  const std::u16string location = systemId ? systemId : u"";
  VobRepInterface& repository = m_def.repInterface();
  try {
    VobId id = VobXmlSchemaDomain::getInstance().newId();
    id.set(location, VobId::null(), true);
    if (!m_entityStack.empty()) {
      hold = repository.get(*m_entityStack.back().definition, id);
    } else {
      for (const VobXmlSchemaDef* schema : m_schemas)
        if (schema->uri() == location) return schema;
      id.setScope(zemGetFmtCache().getRep().defaultNamespace());
      hold = zemGetFmtCache().getRep().get(id);
    }
  } catch (const VobError& error) {
    raiseAtLocation(error.getErrorMessage());
  }
  return vobPtrCast<VobXmlSchemaDef>(hold.get());
}

// A schema document is a schema definition of the repository: one of the
// definition's schemas, or one a schema being read includes or imports.
xercesc::InputSource* ZemXmlParserMdr::loadXmlSchema(const XMLCh* systemId) {
  VOB_TRACE_ENTRY(<< "systemId(" << mbcs(systemId ? systemId : u"") << ") ");
  if (m_entityStack.size() >= kMaxEntityDepth) raiseAtLocation("Schemas are nested too deeply");
  VobCountRef<VobObject> hold;
  const VobXmlSchemaDef* schema = findSchema(systemId, hold);
  if (!schema) return emptySource(systemId);
  noteLoadedSchema(*schema);
  if (!hold.get()) hold = VobCountRef<VobObject>(const_cast<VobXmlSchemaDef*>(schema));
  if (!schema->document().hasValue()) {
    m_entityStack.push_back({hold, true, systemId ? systemId : u""});
    return emptySource(systemId);
  }
  const std::u16string& document = schema->document().value();
  if (zemNestsDeeperThan(document, kMaxSchemaDepth))
    raiseAtLocation("XML Schema '" + schema->id().print() + "' nests elements more than " +
                    std::to_string(kMaxSchemaDepth) + " deep.");
  m_entityStack.push_back({hold, true, systemId ? systemId : u""});
  return textSource(document, systemId);
}

void ZemXmlParserMdr::noteLoadedSchema(const VobXmlSchemaDef& schema) {
  if (m_grammarReused && !m_grammarChanged) {
    // The model's grammar information stays as it is; this parse goes on
    // with a copy.
    m_ownGrammarInfo = std::make_unique<ZemGrammarInfo>(*m_parseGrammarInfo);
    m_parseGrammarInfo = m_ownGrammarInfo.get();
  }
  m_grammarChanged = true;
  if (!m_ownGrammarInfo) return;
  const VobUniString target(schema.targetNamespace());
  if (m_ownGrammarInfo->count(target)) return;
  const VobUniString prefix(schema.namespacePrefix());
  m_ownGrammarInfo->emplace(target, new ZemGrammarValueMdr(schema, prefix));
  const auto [known, added] = m_prefixMap.emplace(schema.namespacePrefix(), schema.id().print());
  if (!added)
    zemMdrRaiseInvalid(m_def,
                       "XML Schema '" + known->second + "' has the same prefix '" +
                           mbcs(known->first) + "' as XML Schema '" + schema.id().print() + "'.",
                       "ZemXmlParserMdr::loadXmlSchema", 0);
  m_loadedNamespaces.push_back(schema.targetNamespace());
}

void ZemXmlParserMdr::startIntSubset() {
  m_inDocument = true;
  ZemXmlParser::startIntSubset();
}

void ZemXmlParserMdr::endIntSubset() {
  m_inDocument = false;
  // The external subset, read as the internal subset's last entity, ends
  // with it.
  if (subsetReadAsEntity() && !m_entityStack.empty()) m_entityStack.pop_back();
  ZemXmlParser::endIntSubset();
}

void ZemXmlParserMdr::endExtSubset() {
  if (!m_entityStack.empty()) m_entityStack.pop_back();
  ZemXmlParser::endExtSubset();
}

void ZemXmlParserMdr::endInputSource(const xercesc::InputSource& source) {
  if (!m_entityStack.empty() && m_entityStack.back().isSchema) {
    const XMLCh* id = source.getSystemId();
    if (m_entityStack.back().systemId == (id ? id : u"")) m_entityStack.pop_back();
  }
  ZemXmlParser::endInputSource(source);
}

bool ZemXmlParserMdr::expandSystemId(const XMLCh*, xercesc::XMLBuffer&) { return false; }

void ZemXmlParserMdr::startElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId,
                                   const XMLCh* elemPrefix,
                                   const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                                   XMLSize_t attrCount, bool isEmpty, bool isRoot) {
  m_inDocument = true;
  ZemXmlParser::startElement(elemDecl, urlId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
}
