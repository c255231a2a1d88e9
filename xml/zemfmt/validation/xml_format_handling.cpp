/*
 * Turns an XML document definition into the data cached with its format. The model class checks
 * the definition first, then checkOptions rejects contradictory settings, and only then is the
 * schema model built, checked for its root elements and composed. The finished model is handed to
 * a ZemCachedXml, which the caller receives.
 */
#include "zemfmt/xml_format_handling.h"

#include <memory>

#include "vobutil/trace_stream.h"
#include "xmlinput/doc_schemas.h"
#include "zemfmt/cached_xml.h"
#include "zemfmt/def_text.h"
#include "zemfmt/xml_schema_mdr.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

constexpr const char* kSource = "zemdom/zemdcfmt";
constexpr const char* kValidate = "ZemXmlFormatHandling::validate";

// The settings that contradict each other; the first failing check raises
// with its rank as position.
void checkOptions(const VobXmlDocDef& def) {
  const bool schema = def.xmlSchema().hasValue();
  struct Check {
    bool failed;
    const char* reason;
  };
  // The order of the rows decides which error is seen: a schema with both namespaces and schema
  // types off is reported at position 1, not 2.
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
    if (checks[position].failed)
      zemMdrRaiseInvalid(def, checks[position].reason, kValidate, position, kSource);
  }
}

// The definition's schema model; errors of its grammars name the grammar.
ZemXmlSchemaMdr* buildModel(const VobXmlDocDef& def) {
  // With neither schema nor DTD there is no grammar to blame, so errors of the constructor pass
  // through unchanged.
  if (!def.xmlSchema().hasValue() && !def.hasDtdRef()) return new ZemXmlSchemaMdr(def, false);
  try {
    return new ZemXmlSchemaMdr(def, false);
  } catch (const VobErrorFull& error) {
    // An internal error is no statement about the grammar and keeps its own code; the others are
    // reported as a bad grammar.
    if (error.getReturnCode() == VOBRC_INTERNAL_ERROR) throw;
    zemMdrRaiseBadGrammar(def, error, kValidate, {3, 4, 5}, kSource);
  }
}

}  // namespace

ZemCachedFmtData* ZemXmlFormatHandling::validate(const VobXmlDocDef& def) {
  VOB_TRACE_ENTRY(<< "Def(" << zemDefText(def) << ") ");
  ZemXmlSchemaMdr::validate(def);
  checkOptions(def);
  ZemXmlSchemaMdrPtr model(buildModel(def));
  // A definition may have both a schema and a DTD, and then both root checks must pass before
  // composing.
  if (def.xmlSchema().hasValue()) model->checkRootElement(VobXmlSchema::XML_SCHEMA);
  if (def.hasDtdRef()) model->checkRootElement(VobXmlSchema::DTD);
  model->finalizeCompose();
  auto prepared = std::make_unique<ZemCachedXml>();
  prepared->setSchema(model.get());
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Return - " << static_cast<const void*>(prepared.get()) << std::flush;
  // The caller takes ownership here; until this point an exception frees the prepared data.
  return prepared.release();
}
