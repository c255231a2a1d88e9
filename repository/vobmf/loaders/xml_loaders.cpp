/*
 * Turns stored RDF descriptions of XML entities, XML schemas and XML document definitions into
 * definition objects. The entity and schema loaders open their own helper on a resource, check its
 * type, read the properties and finish with the check for unexpected ones; the document loader
 * works on a helper its caller has opened. A reference from a document to an entity or schema is
 * either a nested resource, loaded on the spot, or an ID text that is parsed. A value refused as
 * invalid is passed to propertyError under its property code, while errors with other codes leave
 * the loader.
 */
#include <functional>

#include "loader_support.h"
#include "mf_raise.h"
#include "vobcore/rdf/model.h"
#include "vobmf/def_domains.h"
#include "vobmf/mf_factory.h"
#include "vobmf/mf_xlat_tables.h"
#include "vobmf/xml_doc_def.h"
#include "vobutil/text_conversion.h"

using namespace vobmf_loader;

namespace {

// Refuses a resource whose type is not the one expected.
void checkType(RdfHelper& helper, int32_t expected, const char* label) {
  const RdfId type = helper.getType();
  if (VobMfFactory::getCode(type) == expected) return;
  const std::u16string& name = type.name();
  VOBMF_RAISE(VOBRC_RDFLOADER_ERROR,
              std::string("Unknown ") + label +
                  " type: " + vobToMbcs(name.data(), static_cast<uint32_t>(name.size()), false));
}

}  // namespace

// Runs the setter and turns one kind of failure into a report: only VOBRC_INVALID_VALUE goes to
// propertyError and yields false. Other codes are rethrown unchanged by the bare throw. The false
// result lets a caller put a fallback value in place.
bool VobMfFactory::reportRejected(int32_t code, const std::function<void()>& setter) {
  try {
    setter();
  } catch (const VobErrorFull& error) {
    if (error.getReturnCode() != VOBRC_INVALID_VALUE) throw;
    propertyError(code, error.what());
    return false;
  }
  return true;
}

VobCountRef<VobObjectImpl> VobMfFactory::loadXmlEntity(const RdfResource& resource) {
  RdfHelper helper(resource, *this);
  checkType(helper, T_XML_ENTITY, "XML entity");
  VobCountRef<VobXmlEntityDefImpl> entity = new VobXmlEntityDefImpl;
  getLiteral(entity->systemId(), helper, P_SYSTEM_ID, kOptional);
  getLiteral(entity->publicId(), helper, P_PUBLIC_ID, kOptional);
  getLiteral(entity->value(), helper, P_VALUE, kOptional);
  helper.checkUnexpected();
  // The result is built from the raw pointer while the local reference still holds the object,
  // which relies on the count living in the object itself.
  return entity.get();
}

VobCountRef<VobObjectImpl> VobMfFactory::loadXmlSchema(const RdfResource& resource) {
  RdfHelper helper(resource, *this);
  checkType(helper, T_XML_SCHEMA, "XML schema");
  VobCountRef<VobXmlSchemaDefImpl> schema = new VobXmlSchemaDefImpl;
  getLiteral(schema->document(), helper, P_DOCUMENT, kOptional);
  // The prefix goes through its setter because the setter may refuse it. With no stored prefix the
  // pointer is null and the setter is not called.
  if (const std::u16string* prefix = getLiteral(helper, P_NAMESPACE_PREFIX, kOptional)) {
    // A refused prefix stays unset.
    if (!reportRejected(P_NAMESPACE_PREFIX, [&] { schema->setNamespacePrefix(*prefix); }))
      schema->setNamespacePrefix(std::u16string());
  }
  helper.checkUnexpected();
  return schema.get();
}

// The counterpart of reportRejected for ID texts: only VOBRC_INVALID_IDSTR is reported. On false
// the caller's id has not been assigned, so it must not be used.
bool VobMfFactory::parseXmlId(const VobDomain& domain, const std::u16string& text, int32_t code,
                              VobId& id) {
  try {
    id = domain.parseId(text);
  } catch (const VobErrorFull& error) {
    if (error.getReturnCode() != VOBRC_INVALID_IDSTR) throw;
    propertyError(code, error.what());
    return false;
  }
  return true;
}

// The result says whether the property was present, not whether the holder was filled: a malformed
// ID is reported, leaves the holder as it was and still returns true.
bool VobMfFactory::getXmlEntityRef(VobXmlEntitySlot& holder, RdfHelper& helper, VobXmlDocDefImpl&,
                                   int32_t code) {
  const RdfValue* value = getValue(helper, code, kOptional);
  if (!value) return false;
  if (value->isResource()) {
    VobCountRef<VobObjectImpl> entity = loadXmlEntity(*value->toResource());
    holder = VobXmlEntityRef(&vobRefCast<VobXmlEntityDefImpl>(*entity.get()));
    return true;
  }
  VobId id;
  if (parseXmlId(VobXmlEntityDomain::getInstance(), value->toLiteral()->value(), code, id))
    holder = VobXmlEntityRef(id);
  return true;
}

// An absent property and a malformed ID both give an empty holder, so the caller sees no schema in
// either case.
VobTypeHolder<VobXmlSchemaRef> VobMfFactory::getXmlSchemaRef(RdfHelper& helper, VobXmlDocDefImpl&,
                                                             int32_t code) {
  VobTypeHolder<VobXmlSchemaRef> holder;
  const RdfValue* value = getValue(helper, code, kOptional);
  if (!value) return holder;
  if (value->isResource()) {
    VobCountRef<VobObjectImpl> schema = loadXmlSchema(*value->toResource());
    holder = VobXmlSchemaRef(&vobRefCast<VobXmlSchemaDefImpl>(*schema.get()));
    return holder;
  }
  VobId id;
  if (parseXmlId(VobXmlSchemaDomain::getInstance(), value->toLiteral()->value(), code, id))
    holder = VobXmlSchemaRef(id);
  return holder;
}

// A stored yes/no flag; the holder stays in its default state when absent.
VobTypeHolder<bool> VobMfFactory::getFlag(RdfHelper& helper, const VobXlatEntry& table,
                                          int32_t code) {
  VobTypeHolder<bool> flag;
  VobTypeHolder<int32_t> value;
  getEnum(value, table, helper, code, kOptional);
  // Three outcomes: absent stays empty, 0 becomes false, and another number, such as 1, becomes
  // true.
  if (value.hasValue()) flag = value.value() != 0;
  return flag;
}

VobCountRef<VobDataDefImpl> VobMfFactory::loadXmlDoc(RdfHelper& helper) {
  VobCountRef<VobXmlDocDefImpl> doc = new VobXmlDocDefImpl;
  readEnum(*this, doc->dtdType(), VobMfXlatTables::docType(), helper, P_DTD_TYPE, kOptional);
  readEnum(*this, doc->validateType(), VobMfXlatTables::docValType(), helper, P_VALIDATE,
           kOptional);
  getLiteral(doc->internalDtd(), helper, P_INTERNAL_DTD, kOptional);
  getXmlEntityRef(doc->externalDtd(), helper, *doc, P_EXTERNAL_DTD);
  getLiteral(doc->docName(), helper, P_DOC_NAME, kOptional);
  if (const std::u16string* encoding = getLiteral(helper, P_ENCODING, kOptional))
    reportRejected(P_ENCODING, [&] { doc->setEncoding(VobTypeHolder<std::u16string>(*encoding)); });
  const VobTypeHolder<bool> margins =
      getFlag(helper, VobMfXlatTables::docFormatMargins(), P_FORMAT_MARGINS);
  // Assigned only when stored, so an absent property does not overwrite the document's own
  // default.
  if (margins.hasValue()) doc->formatMargins() = margins.value();
  // For version codes below 320 none of the namespace properties is read.
  if (version().code() >= 320) loadXmlDocNamespaces(helper, *doc);
  return doc.get();
}

void VobMfFactory::loadXmlDocNamespaces(RdfHelper& helper, VobXmlDocDefImpl& doc) {
  const VobXlatEntry& yesNo = VobMfXlatTables::yesNo();
  const VobTypeHolder<bool> preserve = getFlag(helper, yesNo, P_PRESERVE_XML_SPACES);
  if (preserve.hasValue()) doc.preserveXmlSpaces() = preserve.value();
  doc.setXmlSchema(getXmlSchemaRef(helper, doc, P_XML_SCHEMA));
  doc.setHandleNamespaces(getFlag(helper, yesNo, P_HANDLE_NAMESPACES));
  // Taken after the schema is set, because it decides which properties are read below: with
  // namespaces handled, a document without a schema reads its URI and prefix, and one with a
  // schema reads the additional schemas instead.
  const bool hasSchema = doc.xmlSchema().hasValue();
  if (doc.handleNamespaces().value()) {
    if (!hasSchema) {
      VobTypeHolder<std::u16string> text;
      if (getLiteral(text, helper, P_NAMESPACE_URI, kOptional))
        reportRejected(P_NAMESPACE_URI, [&] { doc.setNamespaceUri(text); });
      VobTypeHolder<std::u16string> prefix;
      if (getLiteral(prefix, helper, P_NAMESPACE_PREFIX, kOptional))
        reportRejected(P_NAMESPACE_PREFIX, [&] { doc.setNamespacePrefix(prefix); });
    } else {
      // Each call delivers the next stored value, and null ends the loop.
      while (const std::u16string* id = getLiteral(helper, P_ADDITIONAL_XML_SCHEMA, kEach))
        doc.additionalXmlSchemaList().emplace_back(VobXmlSchemaDomain::getInstance().parseId(*id));
    }
  }
  doc.setUseXmlSchemaTypes(getFlag(helper, yesNo, P_USE_XML_SCHEMA_TYPES));
  if (hasSchema) doc.setWriteSchemaLocation(getFlag(helper, yesNo, P_WRITE_SCHEMA_LOCATION));
}
