/*
 * Builds the small RDF pieces that the definition writers combine, and renders a finished resource
 * into a free form by way of a temporary DOM document.
 */
#include "rdf_build.h"

#include "tool_support.h"

#include <xercesc/dom/DOM.hpp>

#include "vobcore/rdf/writer.h"
#include "vobcore/stanza/free_form.h"
#include "vobutil/text_conversion.h"

namespace mfwriter {

std::unique_ptr<RdfLiteral> number(int32_t value) { return literal(vobToUString(value)); }

std::unique_ptr<RdfLiteral> tableText(const VobXlatEntry& table, int32_t value) {
  return literal(vobToUnicode(table.getText(value, nullptr), VOB_NUL_TERMINATED, false));
}

void addType(RdfResource& resource, int32_t typeCode) {
  resource.addProperty(RdfSyntax::getId(RdfSyntax::TYPE),
                       new RdfIdRef(VobMfFactory::getId(typeCode)));
}

std::u16string renderDefinition(const RdfResource& resource, VobFreeForm& fform) {
  const std::unique_ptr<xercesc::DOMDocument, vobtool::ReleaseDoc> doc(
      RdfWriter::createDocument(&resource));
  fform.setAttrValue("definition", RdfWriter::makeDefinition(doc.get()));
  // The tag text belongs to the document, which is released when this function returns, so the
  // result is a copy.
  const XMLCh* tag = doc->getDocumentElement()->getTagName();
  return std::u16string(tag);
}

}  // namespace mfwriter
