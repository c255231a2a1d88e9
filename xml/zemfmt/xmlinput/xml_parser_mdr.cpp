// ZemXmlParserMdr: the XML core's parser completed by a definition: its
// validation kind and namespace handling, its XML Schemas as external
// schema locations, its external DTD served from the repository, and the
// buffer input source with the definition's document type declaration.
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cstring>
#include <string>

#include "vobdom/dom_helpers.h"
#include "vobmf/xml_entity_def.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "xmlinput/buf_input_source.h"
#include "zemfmt/xml_mdr_io.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

using Opt = ZemMdrParseOptions;
constexpr XMLByte kNoBytes[] = {0};

bool validatesInput(const VobXmlDocDef& def) {
  if (!def.validateType().hasValue()) return false;
  const auto kind = def.validateType().value();
  return kind == VobXmlDocDefScope::VALIDATE_INPUT ||
         kind == VobXmlDocDefScope::VALIDATE_INPUT_OUTPUT;
}

uint32_t effectiveOptions(const VobXmlDocDef& def, uint32_t options) {
  const bool validating =
      ((options & Opt::VALIDATE) || validatesInput(def)) && !(options & Opt::NO_VALIDATE);
  if (!(options & Opt::NO_DEF_VALIDATE) && validating) options |= Opt::VALIDATE;
  if (def.handleNamespaces().hasValue() && def.handleNamespaces().value())
    options |= Opt::NAMESPACES;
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
        defHold_(const_cast<VobXmlDocDef*>(&def)) {}

  using ZemXmlParser::resolveEntity;
  xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resource) override {
    // The external subset is the definition's, whatever the document
    // names; every other external entity reads as empty text.
    if (resource->getResourceIdentifierType() ==
            xercesc::XMLResourceIdentifier::ExternalEntity &&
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

  const VobXmlDocDef& def_;
  VobCountRef<VobObject> defHold_;
  bool inDocument_ = false;
};

}  // namespace

xercesc::DOMDocument* zemParseDocImpl(const VobXmlDocDef* def, const void* data, uint32_t length,
                                      uint32_t options, const char* encoding, ZemAttrMap* attrMap,
                                      ZemElementList* elements, ZemXmlSchema** schema,
                                      ZemEncoding* docEncoding) {
  VOB_TRACE_ENTRY(<< "options(" << options << ") ");
  if (!def)
    return zemParseDocImpl(data, length, options, encoding, attrMap, elements, schema,
                           docEncoding);
  std::string defEncoding;
  if ((!encoding || !*encoding) && def->encoding().hasValue()) {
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
