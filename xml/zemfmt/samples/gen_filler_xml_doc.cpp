// ZemGenFiller::visitXmlDoc: an XML document field filled with a sample
// document of its definition.
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemfmt/gen_filler.h"
#include "zemfmt/generate_xml.h"
#include "zemutil/error_raise.h"

void ZemGenFiller::visitXmlDoc(const VobXmlDocDef* def) {
  auto* doc = static_cast<ZemDcXmlDoc*>(field_->cast(ZEMDC_XMLDOC));
  if (!doc || !def) zemThrowCheck("rc.isOk()", __LINE__, "zemfmt/zemgen");
  zemGenerateXml(*def, doc->getDocument());
  // The root field finds its element again in the new tree.
  if (ZemDcXmlElem* root = doc->getRoot()) root->setDirty();
}
