// The definition's schemas, resolved through their references (the
// definition is pinned with everything it refers to) and checked.
#include "xmlinput/doc_schemas.h"

#include "vobutil/return_codes.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "zemfmt/def_property.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

// The local reference ends on return, so the raw pointer stays valid only through the pin on the
// definition. An object of another type gives null.
const VobXmlSchemaDef* resolved(const VobRefBase& ref) {
  VobCountRef<VobObject> object = ref.get();
  return vobPtrCast<VobXmlSchemaDef>(object.get());
}

std::string mbcs(const std::u16string& text) {
  return vobToMbcs(text.c_str(), VOB_NUL_TERMINATED, false);
}

}  // namespace

void zemMdrRaiseInvalid(const VobXmlDocDef& def, const std::string& reason, const char* function,
                        uint32_t position, const char* file) {
  const std::string message = "Invalid object: '" + def.id().print() + "'\n" + reason;
  zemThrow(VOBRC_INVALID_OBJECT, zemGetRcName(VOBRC_INVALID_OBJECT), ZEMOP_CONVERSION,
           "ZEMOP_CONVERSION", message.c_str(), position, __LINE__, function, "$Revision: 1.1 $",
           file, zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
}

// The definition with both kinds has to be tested first, or it would be reported as DTD only. Each
// call raises, so no branch falls through to the next.
void zemMdrRaiseBadGrammar(const VobXmlDocDef& def, const VobErrorFull& error, const char* function,
                           ZemMdrGrammarPositions positions, const char* file) {
  const std::string& text = error.getErrString();
  if (def.hasDtdRef() && def.xmlSchema().hasValue())
    zemMdrRaiseInvalid(def, "DTD or XML Schema is not valid.\n" + text, function, positions.both,
                       file);
  if (def.hasDtdRef())
    zemMdrRaiseInvalid(def, "External or internal DTD is not valid.\n" + text, function,
                       positions.dtd, file);
  zemMdrRaiseInvalid(def, "XML Schema '" + zemMdrMainSchemaText(def) + "' is not valid.\n" + text,
                     function, positions.schema, file);
}

std::vector<const VobXmlSchemaDef*> zemMdrDocSchemas(const VobXmlDocDef& def) {
  VOB_TRACE_ENTRY(<< "");
  std::vector<const VobXmlSchemaDef*> schemas;
  std::vector<std::u16string> targets;
  // Without a main schema the result is empty, and additional schemas are not looked at.
  if (!def.xmlSchema().hasValue()) return schemas;
  if (const VobXmlSchemaDef* main = resolved(def.xmlSchema().value())) {
    schemas.push_back(main);
    // The definition's namespace URI, when set, stands for the main schema even if the schema's
    // own target differs. An additional schema with that URI therefore collides with it.
    targets.push_back(zemHasProperty(def.namespaceUri()) ? def.namespaceUri().value()
                                                         : main->targetNamespace());
  }
  for (const VobXmlSchemaRef& ref : def.additionalXmlSchemaList())
    if (const VobXmlSchemaDef* schema = resolved(ref)) {
      // Both vectors grow together, so targets[i] belongs to schemas[i]; a reference that resolves
      // to null is left out of both.
      schemas.push_back(schema);
      targets.push_back(schema->targetNamespace());
    }
  // Compares each pair once. Identifiers go before namespaces, since one schema listed twice would
  // often match in both and the repeated reference is the clearer message. Two additional schemas
  // without a target namespace also collide, as their empty strings are equal.
  for (size_t i = 0; i < schemas.size(); ++i)
    for (size_t k = i + 1; k < schemas.size(); ++k) {
      if (schemas[i]->id() == schemas[k]->id())
        zemMdrRaiseInvalid(def,
                           "Multiple references to XML Schema '" + schemas[k]->id().print() + "'",
                           "ZemXmlParserMdr::valSchemaLocations", 0);
      if (targets[i] == targets[k])
        zemMdrRaiseInvalid(def,
                           "XML Schema '" + schemas[i]->id().print() +
                               "' has the same targetNamespace '" + mbcs(targets[i]) +
                               "' as XML Schema '" + schemas[k]->id().print() + "'.",
                           "ZemXmlParserMdr::valSchemaLocations", 1);
    }
  return schemas;
}

std::string zemMdrMainSchemaText(const VobXmlDocDef& def) {
  if (!def.xmlSchema().hasValue()) return std::string();
  const VobXmlSchemaRef& ref = def.xmlSchema().value();
  // This text goes into error messages, so a failure to resolve the schema must not replace the
  // error being reported. A null result also falls through to the reference's identifier.
  try {
    if (const VobXmlSchemaDef* schema = resolved(ref)) return schema->id().print();
  } catch (const VobError&) {
    // Not pinned: the identifier as the definition names it.
  }
  return ref.idRef().print();
}
