#include "zemfmt/xml_format_handling.h"

#include <memory>

#include "vobutil/trace_stream.h"
#include "zemfmt/cached_xml.h"
#include "zemfmt/def_text.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

// The settings that contradict each other; the first failing check raises
// with its rank as position.
void checkOptions(const VobXmlDocDef& def) {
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
    const std::string detail =
        "Invalid object: '" + zemDefText(def) + "'\n" + checks[position].reason;
    zemThrow(VOBRC_INVALID_OBJECT, "VOBRC_INVALID_OBJECT", ZEMOP_CONVERSION, "ZEMOP_CONVERSION",
             detail.c_str(), position, __LINE__, "ZemXmlFormatHandling::validate",
             "$Revision: 1.1 $", "zemdom/zemdcfmt", zemBuildDate(), nullptr, VobError::ERROR, 0,
             nullptr);
  }
}

}  // namespace

ZemCachedFmtData* ZemXmlFormatHandling::validate(const VobXmlDocDef& def) {
  VOB_TRACE_ENTRY(<< "Def(" << zemDefText(def) << ") ");
  checkOptions(def);
  auto prepared = std::make_unique<ZemCachedXml>();
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Return - " << static_cast<const void*>(prepared.get()) << std::flush;
  return prepared.release();
}
