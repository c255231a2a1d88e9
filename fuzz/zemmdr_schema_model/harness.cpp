// Schema models of XML document definitions whose grammar text is
// arbitrary: the first byte chooses an internal DTD or an XML Schema (held
// inline by the definition), the rest is the text. The model is built,
// composed and queried, and a document is parsed reusing its grammars.
#include <xercesc/dom/DOMDocument.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "vobdom/dom_helpers.h"
#include "vobutil/error.h"
#include "xerces_dtd_leaks.h"  // reproducers/broken_content_model
#include "zemfmt/xml_mdr_io.h"
#include "zemfmt/xml_schema_mdr.h"
#include "zemmdr_fuzz_schema.h"

namespace {

void query(ZemXmlSchemaMdr& model) {
  for (const XMLCh* name : model.getGlobalElementNames()) (void)name;
  for (const VobSchElementDecl* decl : model.getGlobalElements())
    model.findSchTypeDef(decl->getType() ? decl->getType()->getName() : u"",
                         decl->getNamespaceUri());
  model.getGlobalAttributes();
  model.getNamespacePrefix(nullptr);
  try {
    model.finalizeCompose();
  } catch (const VobError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  zemDomInit();
  ZemXmlSchemaMdrPtr model;
  std::unique_ptr<FuzzSchemaDefinition> made;
  try {
    made =
        std::make_unique<FuzzSchemaDefinition>((data[0] & 1) != 0, fuzzWidened(data + 1, size - 1));
  } catch (const VobError&) {
    return 0;
  }
  const FuzzSchemaDefinition& definition = *made;
  try {
    model = ZemXmlSchemaMdrPtr(new ZemXmlSchemaMdr(definition.def(), false));
    query(*model);
  } catch (const VobError&) {
    return 0;
  }
  const std::string message = "<root/>";
  ZemXmlSchema* place = model.get();
  try {
    xercesc::DOMDocument* doc = zemParseDocImpl(
        &definition.def(), message.data(), static_cast<uint32_t>(message.size()),
        ZemMdrParseOptions::REUSE_GRAMMAR, nullptr, nullptr, nullptr, &place, nullptr);
    doc->release();
  } catch (const VobError&) {
  }
  if (place != model.get()) ZemXmlSchemaPtr owned(place);
  return 0;
}
