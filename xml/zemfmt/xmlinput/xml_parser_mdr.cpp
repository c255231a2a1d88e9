// ZemXmlParserMdr: the XML core's parser completed by a definition: its
// validation kind and namespace handling, its XML Schemas as external
// schema locations, its external DTD served from the repository, and the
// buffer input source with the definition's document type declaration.
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "vobdom/dom_helpers.h"
#include "vobmf/xml_entity_def.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "xmlinput/buf_input_source.h"
#include "xmlinput/doc_schemas.h"
#include "zemfmt/def_property.h"
#include "zemfmt/xml_mdr_io.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

using Opt = ZemMdrParseOptions;
constexpr XMLByte kNoBytes[] = {0};
// Entity expansions one message may make: a message's content rarely
// refers to entities at all, and each expansion costs a reader, so a
// message that nests entities fails early.
constexpr XMLSize_t kEntityExpansionLimit = 1000;

bool validatesInput(const VobXmlDocDef& def) {
  if (!zemHasProperty(def.validateType())) return false;
  const auto kind = def.validateType().value();
  return kind == VobXmlDocDefScope::VALIDATE_INPUT ||
         kind == VobXmlDocDefScope::VALIDATE_INPUT_OUTPUT;
}

uint32_t effectiveOptions(const VobXmlDocDef& def, uint32_t options) {
  const bool validating =
      ((options & Opt::VALIDATE) || validatesInput(def)) && !(options & Opt::NO_VALIDATE);
  if (!(options & Opt::NO_DEF_VALIDATE) && validating) options |= Opt::VALIDATE;
  if (zemFlagOn(def.handleNamespaces())) options |= Opt::NAMESPACES;
  return options;
}

// A memory source over UTF-16 text (copied; the source owns the copy).
xercesc::InputSource* textSource(const std::u16string& text, const XMLCh* systemId) {
  auto* bytes = new XMLByte[text.size() * 2 + 1];
  std::memcpy(bytes, text.data(), text.size() * 2);
  auto* source = new xercesc::MemBufInputSource(bytes, text.size() * 2, systemId, true);
  source->setEncoding(xercesc::XMLUni::fgUTF16LEncodingString2);
  return source;
}

class ZemXmlParserMdr : public ZemXmlParser {
 public:
  ZemXmlParserMdr(const VobXmlDocDef& def, uint32_t options, const char* encoding,
                  ZemAttrMap* attrMap, ZemElementList* elements)
      : ZemXmlParser(effectiveOptions(def, options), encoding, attrMap, elements),
        def_(def),
        defHold_(const_cast<VobXmlDocDef*>(&def)),
        schemas_(zemMdrDocSchemas(def)) {
    security_.setEntityExpansionLimit(kEntityExpansionLimit);
    setSecurityManager(&security_);
    if (!def.xmlSchema().hasValue()) return;
    setDoSchema(true);
    setValidationSchemaFullChecking(true);
    // Schema locations that a message names are not followed: the
    // definition's schemas are the external schema locations.
    setLoadSchema(false);
    setSchemaLocations();
  }

  using ZemXmlParser::resolveEntity;
  xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resource) override {
    switch (resource->getResourceIdentifierType()) {
      case xercesc::XMLResourceIdentifier::SchemaGrammar:
      case xercesc::XMLResourceIdentifier::SchemaImport:
      case xercesc::XMLResourceIdentifier::SchemaInclude:
      case xercesc::XMLResourceIdentifier::SchemaRedefine:
        return loadXmlSchema(resource->getSystemId());
      default:
        break;
    }
    // The external subset is the definition's, whatever the document
    // names; every other external entity reads as empty text.
    if (resource->getResourceIdentifierType() == xercesc::XMLResourceIdentifier::ExternalEntity &&
        !inDocument_ && def_.externalDtd().hasValue()) {
      VobCountRef<VobObject> object = def_.externalDtd().value().get();
      const auto* entity = vobPtrCast<VobXmlEntityDef>(object.get());
      if (entity && entity->value().hasValue())
        return textSource(entity->value().value(), resource->getSystemId());
    }
    return new xercesc::MemBufInputSource(kNoBytes, 0, resource->getSystemId(), false);
  }
  void startIntSubset() override {
    inDocument_ = true;
    ZemXmlParser::startIntSubset();
  }
  void endIntSubset() override {
    inDocument_ = false;
    ZemXmlParser::endIntSubset();
  }

 private:
  void parseImpl(const void* data, uint32_t length, ZemXmlSchema**) override {
    const std::string encoding = vobToMbcs(getEnc().c_str(), VOB_NUL_TERMINATED, false);
    const uint32_t options = getOpt() & ~Opt::REUSE_GRAMMAR;
    ZemBufInputSource source(static_cast<const XMLByte*>(data), length, def_, encoding.c_str(),
                             options);
    setValidationScheme((options & Opt::VALIDATE) ? Val_Always : Val_Never);
    VobXmlParser::parse(source);
  }

  // The definition's schemas as external schema locations: one with a
  // target namespace as a pair, one without as the no-namespace location.
  void setSchemaLocations() {
    std::u16string locations;
    std::u16string noNamespace;
    for (const VobXmlSchemaDef* schema : schemas_) {
      const std::u16string& target = schema->targetNamespace();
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

  // A schema document is one of the definition's schemas, never a file
  // or URL: a location that names none of them reads as empty text.
  xercesc::InputSource* loadXmlSchema(const XMLCh* systemId) {
    const std::u16string location = systemId ? systemId : u"";
    for (const VobXmlSchemaDef* schema : schemas_) {
      if (schema->uri() != location) continue;
      const auto [known, added] = prefixes_.emplace(schema->namespacePrefix(), schema->print());
      if (!added && known->second != schema->print())
        zemMdrRaiseInvalid(def_,
                           "XML Schema '" + known->second + "' has the same prefix '" +
                               vobToMbcs(known->first.c_str(), VOB_NUL_TERMINATED, false) +
                               "' as XML Schema '" + schema->print() + "'.",
                           "ZemXmlParserMdr::loadXmlSchema", 0);
      if (schema->document().hasValue()) return textSource(schema->document().value(), systemId);
      break;
    }
    return new xercesc::MemBufInputSource(kNoBytes, 0, systemId, false);
  }

  const VobXmlDocDef& def_;
  VobCountRef<VobObject> defHold_;
  std::vector<const VobXmlSchemaDef*> schemas_;
  std::map<std::u16string, std::string> prefixes_;
  bool inDocument_ = false;
  xercesc::SecurityManager security_;
};

}  // namespace

xercesc::DOMDocument* zemParseDocImpl(const VobXmlDocDef* def, const void* data, uint32_t length,
                                      uint32_t options, const char* encoding, ZemAttrMap* attrMap,
                                      ZemElementList* elements, ZemXmlSchema** schema,
                                      ZemEncoding* docEncoding) {
  VOB_TRACE_ENTRY(<< "options(" << options << ") ");
  if (!def)
    return zemParseDocImpl(data, length, options, encoding, attrMap, elements, schema, docEncoding);
  std::string defEncoding;
  if ((!encoding || !*encoding) && zemHasProperty(def->encoding())) {
    defEncoding = vobToMbcs(def->encoding().value().c_str(), VOB_NUL_TERMINATED, false);
    encoding = defEncoding.c_str();
  }
  zemDomInit();
  ZemXmlParserMdr parser(*def, options, encoding, attrMap, elements);
  xercesc::DOMDocument* document = parser.parse(data, length, schema, docEncoding);
  if (trc.entryTraced())
    trc.os(__LINE__) << "Return - " << static_cast<const xercesc::DOMNode*>(document) << std::flush;
  return document;
}
