/*
 * Turns stored stanzas into repository objects. loadObj and checkDefinition both go through
 * loadChecked, which calls loadDefinition for domains with an RDF definition: a fresh factory
 * parses the text, builds the object and then reports the schema errors it gathered. Failures that
 * mean a bad definition are raised again as VOBRC_INVALID_OBJECT with the id of the object, while
 * other errors pass through unchanged.
 */
#include "vobcore/impl/rdf_factory.h"

#include <cstdio>
#include <vector>

#include "core_check.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/gen_object.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/module.h"
#include "vobcore/namespace_object.h"
#include "vobcore/rdf/parser.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobdom/xml_parser.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {

// The parse options of stored definitions: blanks trimmed, missing
// entities empty.
constexpr uint32_t kParseOptions = VOB_PARSE_TRIM_WHITESPACE | VOB_PARSE_EMPTY_MISSING_ENTITY;

// Xerces documents are freed with release(); this lets unique_ptr do so on every way out,
// including exceptions.
struct DocRelease {
  void operator()(xercesc::DOMDocument* doc) const {
    if (doc) doc->release();
  }
};

// Tells a faulty definition from trouble elsewhere. Adding a code here makes loadChecked hide that
// code behind VOBRC_INVALID_OBJECT.
bool isDefinitionFailure(uint32_t code) {
  return code == VOBRC_INVALID_IDSTR || code == VOBRC_RDFPARSER_ERROR ||
         code == VOBRC_RDFLOADER_ERROR || code == VOBRC_NLS_ERROR ||
         code == VOBRC_DOM_INVALID_XML_DOCUMENT;
}

[[noreturn]] void raiseInvalid(const VobId& id, const VobErrorFull& error) {
  vobRaise(VOB_RC(VOBRC_INVALID_OBJECT), 1, VobError::ERROR,
           {"VobRdfFactory::loadObj", __LINE__, __FILE__, "$Revision: 1.1 $"},
           VobCoreErrorMsg::objInvalid(id, error.what()));
}

}  // namespace

VobRdfFactory::~VobRdfFactory() = default;

// The format may use at most one %s, as one argument is passed. Longer messages are cut to 4095
// characters.
void VobRdfFactory::error(const char* format, const char* argument) {
  std::vector<char> buffer(4096, '\0');
  // A null argument becomes empty text, because printing a null pointer with %s is undefined.
  std::snprintf(buffer.data(), buffer.size(), format, argument ? argument : "");
  error(buffer.data());
}

void VobRdfFactory::error(const char* message) {
  // The stream is made by the first error, so a null m_errors means that there was none;
  // checkError relies on this.
  if (!m_errors) m_errors = std::make_unique<std::ostringstream>();
  *m_errors << "\tSchema error: " << message << "\n";
}

std::u16string VobRdfFactory::schemaId() const { return std::u16string(); }

void VobRdfFactory::init(VobDomainType type, const VobStanza& stanza) {
  m_domainType = type;
  std::u16string version = stanza.compatVersion();
  // The compatible version wins: with "2" there and "3" as the version, the factory works as 2. If
  // both are empty, its version stays as it was.
  if (version.empty()) version = stanza.version();
  if (!version.empty()) setVersion(VobVersion(version));
}

// Gives null when the module has no factory for the domain; the caller has to test for it.
std::unique_ptr<VobRdfFactory> VobRdfFactory::get(const VobDomain& domain,
                                                  const VobStanza& stanza) {
  std::unique_ptr<VobRdfFactory> factory(VobModule::createFactory(domain));
  if (factory) factory->init(domain.type(), stanza);
  return factory;
}

std::unique_ptr<Rdf> VobRdfFactory::parseRdf(const VobStanza& stanza) {
  VOB_TRACE_ENTRY(<< "id(" << stanza.id().print() << ") ");
  const std::u16string text = stanza.getAttrValue("definition", false);
  std::string bytes;
  vobUtf16ToUtf8(text.data(), static_cast<uint32_t>(text.size()), bytes);
  // Text that is not well-formed raises VOBRC_DOM_INVALID_XML_DOCUMENT.
  std::unique_ptr<xercesc::DOMDocument, DocRelease> doc(
      vobParseDoc(bytes.data(), static_cast<uint32_t>(bytes.size()), kParseOptions, nullptr));
  RdfParser parser;
  RdfParserContext context;
  context.addDefaultSchema(schemaId());
  std::unique_ptr<Rdf> rdf(parser.parseRdf(doc.get(), context, u""));
  std::string message;
  // The message is raised under a code that isDefinitionFailure knows, so the caller sees an
  // invalid object and not a bare loader error.
  if (!VobCoreErrorMsg::checkRdf(*rdf, message)) VOBCORE_RAISE(VOBRC_RDFLOADER_ERROR, message);
  return rdf;
}

// The part common to all kinds of object: doLoadRdf builds the object, then the stanza's
// description and the version chosen in init are added.
VobCountRef<VobObjectImpl> VobRdfFactory::loadRdf(const Rdf& rdf, const VobStanza& stanza) {
  VobCountRef<VobObjectImpl> object = doLoadRdf(rdf, stanza);
  VobCountRefBase::checkPointer(object.get());
  const std::u16string description = stanza.description();
  // An empty description leaves untouched whatever doLoadRdf has set.
  if (!description.empty()) object->setDescription(VobTypeHolder<std::u16string>(description));
  object->setVersion(version());
  return object;
}

void VobRdfFactory::checkError() {
  if (!m_errors) return;
  const std::string text = m_errors->str();
  // The text is copied and the list dropped before raising, so a later check on this factory does
  // not report the same errors again.
  m_errors.reset();
  VOBCORE_RAISE(VOBRC_RDFLOADER_ERROR, text);
}

// A given rdf is used as it is; an empty one is filled by the parse and left to the caller. For
// the generic domain the stanza is handed over to the new object, so callers must not count on it
// afterwards. ignoreRdfErrors silences only the gathered schema errors, not those of the parse.
VobCountRef<VobObjectImpl> VobRdfFactory::loadObj(std::unique_ptr<VobStanza>& stanza,
                                                  std::unique_ptr<Rdf>& rdf, bool ignoreRdfErrors) {
  VOBCORE_CHECK(stanza != nullptr, "Internal error: stz.get()");
  // Copied before the load, because the stanza may be gone by the time the id is set.
  const VobId id = stanza->id();
  VOB_TRACE_ENTRY(<< "id(" << id.print() << ") ");
  VobCountRef<VobObjectImpl> object = loadChecked(id, [&]() -> VobCountRef<VobObjectImpl> {
    switch (id.domain().type()) {
      case VOB_DOMAIN_NAMESPACE:
        return new VobNamespaceImpl;
      case VOB_DOMAIN_GENERIC:
        return new VobGenObjectImpl(std::move(stanza));
      default:
        return loadDefinition(*stanza, rdf, ignoreRdfErrors);
    }
  });
  // Outside loadChecked, so a validation error reaches the caller under its own code.
  object->validate();
  return object;
}

// A trial load whose object is thrown away; only an exception tells that the definition is
// refused. Namespaces and generic objects are accepted at once, as they are not built from RDF
// here.
void VobRdfFactory::checkDefinition(const VobStanza& stanza) {
  const VobId id = stanza.id();
  VOB_TRACE_ENTRY(<< "id(" << id.print() << ") ");
  const VobDomainType type = id.domain().type();
  if (type == VOB_DOMAIN_NAMESPACE || type == VOB_DOMAIN_GENERIC) return;
  std::unique_ptr<Rdf> rdf;
  const VobCountRef<VobObjectImpl> object =
      loadChecked(id, [&] { return loadDefinition(stanza, rdf, false); });
  try {
    object->validate();
  } catch (const VobErrorFull& error) {
    // The validation's own text names no object; the refusal must.
    raiseInvalid(id, error);
  }
}

VobCountRef<VobObjectImpl> VobRdfFactory::loadDefinition(const VobStanza& stanza,
                                                         std::unique_ptr<Rdf>& rdf,
                                                         bool ignoreRdfErrors) {
  // One factory for each load keeps the errors of one object from mixing with those of another.
  std::unique_ptr<VobRdfFactory> factory = get(stanza.id().domain(), stanza);
  VOBCORE_CHECK(factory != nullptr, "Internal error: f.get()");
  if (!rdf) rdf = factory->parseRdf(stanza);
  VobCountRef<VobObjectImpl> object = factory->loadRdf(*rdf, stanza);
  // Has to follow loadRdf, so that the errors gathered while building the object are included.
  if (!ignoreRdfErrors) factory->checkError();
  return object;
}

VobCountRef<VobObjectImpl> VobRdfFactory::loadChecked(
    const VobId& id, const std::function<VobCountRef<VobObjectImpl>()>& load) {
  VobCountRef<VobObjectImpl> object;
  try {
    object = load();
  } catch (const VobErrorFull& error) {
    // A plain throw keeps the original error object, with its code and text.
    if (!isDefinitionFailure(error.getReturnCode())) throw;
    raiseInvalid(id, error);
  }
  object->setId(id);
  return object;
}
