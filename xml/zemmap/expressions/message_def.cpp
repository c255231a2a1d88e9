#include "expressions/message_def.h"

#include "expressions/expr_impl.h"
#include "zemdata/definition.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_field.h"
#include "zemfmt/raw_field.h"
#include "zemphf/zem_access.h"
#include "zemutil/return_codes.h"

const VobDataDef& zemExMessageDef(const ZemMessage& message) {
  const ZemDcObjectRef& root = ZemFieldAccess::getObject(message);
  const VobDataDef* def = nullptr;
  if (root && root->canCast(ZEMDC_RAWFIELD)) {
    def = &static_cast<ZemDcRawField*>(root->cast(ZEMDC_RAWFIELD))->getDataDef();
  } else if (root && root->canCast(ZEMDC_XMLFIELD)) {
    ZemDcXmlField* doc = static_cast<ZemDcXmlField*>(root->cast(ZEMDC_XMLFIELD))->getDoc();
    auto* xml = doc != nullptr ? static_cast<ZemDcXmlDoc*>(doc->cast(ZEMDC_XMLDOC)) : nullptr;
    const ZemRef<ZemDcDefinition> docDef = xml != nullptr ? xml->getXmlDocDef() : nullptr;
    if (docDef) def = docDef->getDataDef();
  }
  if (def == nullptr)
    zemExRaise(ZEMRC_NOT_SUPPORTED,
               "The ZemMessage object should be created based on the MDR definition.");
  return *def;
}
