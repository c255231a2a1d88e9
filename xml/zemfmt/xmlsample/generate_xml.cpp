// zemGenerateXml: the schema model of the definition walked into a sample
// document, with the definition's schema locations on the root.
#include "zemfmt/generate_xml.h"

#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include "vobdom/dom_helpers.h"
#include "xmlsample/dom_filler.h"
#include "xmlsample/schema_traversal.h"
#include "zemfmt/def_property.h"
#include "zemfmt/xml_doc_mdr.h"
#include "zemfmt/xml_schema_mdr.h"

namespace {

void writeSchemaLocations(const VobXmlDocDef& def, ZemDomFiller& filler) {
  xercesc::DOMElement* root = filler.getRootElement();
  if (!root) return;
  const XMLCh* xsi = xercesc::SchemaSymbols::fgURI_XSI;
  filler.setAttributeNS(root, xercesc::XMLUni::fgXMLNSURIName, u"xmlns:xsi", xsi);
  VobUniString list;
  VobUniString noNamespace;
  const auto add = [&](const VobRefBase& ref) {
    VobCountRef<VobObject> object = ref.get();
    if (const auto* schema = vobPtrCast<VobXmlSchemaDef>(object.get()))
      ZemDcXmlDocMdr::addSchemaLoc(list, noNamespace, *schema);
  };
  if (def.xmlSchema().hasValue()) add(def.xmlSchema().value());
  for (const auto& schema : def.additionalXmlSchemaList()) add(schema);
  if (!list.empty()) filler.setAttributeNS(root, xsi, u"xsi:schemaLocation", list.c_str());
  if (!noNamespace.empty())
    filler.setAttributeNS(root, xsi, u"xsi:noNamespaceSchemaLocation", noNamespace.c_str());
}

}  // namespace

void zemGenerateXml(const VobXmlDocDef& def, xercesc::DOMDocument* doc) {
  zemDomInit();
  ZemXmlSchemaMdrPtr schema(new ZemXmlSchemaMdr(def, false));
  // The model is this call's own; its lock is held as every reader of a
  // model holds it.
  ZemMutexLock lock(schema->getMutex());
  ZemXmlSchemaTraversal traversal(*schema);
  if (xercesc::DOMElement* old = doc->getDocumentElement()) zemRemoveNode(old);
  ZemDomFiller filler(&def, doc);
  traversal.traverse(filler);
  if (zemFlagOn(def.writeSchemaLocation())) writeSchemaLocations(def, filler);
}
