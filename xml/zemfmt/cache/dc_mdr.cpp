#include "zemfmt/dc_mdr.h"

#include "vobmf/xml_doc_def.h"
#include "vobutil/trace_stream.h"
#include "zemfmt/format_handling.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

// The settings of an XML document definition that contradict each other;
// the first failing check raises with its position.
void checkXmlDocOptions(const VobXmlDocDef& def) {
  const bool schema = def.xmlSchema().hasValue();
  struct Check {
    bool failed;
    const char* reason;
  };
  const Check checks[] = {
      {def.validateType().value() != VobXmlDocDefScope::VALIDATE_NONE && !schema &&
           !def.hasDtdRef(),
       "If the validate property is not none then either XML schema or DTD should be "
       "specified."},
      {schema && !def.handleNamespaces().value(),
       "handleNamespaces should be set to 'yes' if xmlSchema is specified."},
      {schema && !def.useXmlSchemaTypes().value(),
       "useXmlSchemaTypes should be set to 'yes' if xmlSchema is specified."},
  };
  for (uint32_t position = 0; position < 3; ++position) {
    if (!checks[position].failed) continue;
    const std::string detail = "Invalid object: '" + def.print() + "'\n" + checks[position].reason;
    zemThrow(VOBRC_INVALID_OBJECT, "VOBRC_INVALID_OBJECT", ZEMOP_CONVERSION, "ZEMOP_CONVERSION",
             detail.c_str(), position, __LINE__, "ZemXmlFormatHandling::validate",
             "$Revision: 1.1 $", "zemdom/zemdcfmt", zemBuildDate(), nullptr, VobError::ERROR, 0,
             nullptr);
  }
}

}  // namespace

ZemDcMdr& ZemDcMdr::get() {
  static ZemDcMdr factory;
  return factory;
}

ZemCachedFmtData* ZemDcMdr::validate(VobRc& rc, const VobDataDef& def) {
  VOB_TRACE_ENTRY(<< "Def(" << def.print() << ") ");
  try {
    if (def.isRawDef()) return ZemFormatHandling::validate(def);
    if (const auto* doc = vobPtrCast<VobXmlDocDef>(const_cast<VobDataDef*>(&def)))
      checkXmlDocOptions(*doc);
    return nullptr;
  } catch (const VobErrorFull& error) {
    if (error.getReturnCode() == ZEMRC_INTERNAL_ERROR) throw;
    if (rc.type() == VobRc::NULL_RC)
      rc.setRc(static_cast<int32_t>(error.getReturnCode()));
    else
      rc.setRc(static_cast<int32_t>(error.getReturnCode()), error.getErrString());
    return nullptr;
  }
}
