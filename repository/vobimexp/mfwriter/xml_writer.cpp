// XML document definitions, XML entities and XML schemas.
#include "rdf_build.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/stanza/stanza.h"
#include "vobmf/def_domains.h"
#include "vobmf/mf_xlat_tables.h"
#include "vobmf/xml_doc_def.h"
#include "vobtool/mf_rdf_writer.h"

using namespace mfwriter;

namespace {

// An unset holder adds no property, but a holder set to an empty text is still written, as an
// empty literal.
void addText(RdfResource& resource, int32_t code, const VobTypeHolder<std::u16string>& text) {
  if (text.hasValue()) add(resource, code, literal(text.value()));
}

// A flag that is set to false is written with the table's text for 0, so a reader of the
// definition can tell it from a flag that was not set at all.
void addFlag(RdfResource& resource, int32_t code, const VobTypeHolder<bool>& flag) {
  if (flag.hasValue())
    add(resource, code, tableText(VobMfXlatTables::yesNo(), flag.value() ? 1 : 0));
}

}  // namespace

VobMfRdfWriter::Resource VobMfRdfWriter::makeXmlDoc(const VobXmlDocDef* def) const {
  auto resource = std::make_unique<RdfResource>();
  if (def->dtdType().hasValue())
    add(*resource, VobMfFactory::P_DTD_TYPE,
        tableText(VobMfXlatTables::docType(), def->dtdType().value()));
  if (def->validateType().hasValue())
    add(*resource, VobMfFactory::P_VALIDATE,
        tableText(VobMfXlatTables::docValType(), def->validateType().value()));
  addText(*resource, VobMfFactory::P_INTERNAL_DTD, def->internalDtd());
  if (def->externalDtd().hasValue())
    add(*resource, VobMfFactory::P_EXTERNAL_DTD, makeXmlEntityRef(def->externalDtd().value()));
  addText(*resource, VobMfFactory::P_DOC_NAME, def->docName());
  addText(*resource, VobMfFactory::P_ENCODING, def->encoding());
  addFlag(*resource, VobMfFactory::P_FORMAT_MARGINS, def->formatMargins());
  addFlag(*resource, VobMfFactory::P_PRESERVE_XML_SPACES, def->preserveXmlSpaces());
  addFlag(*resource, VobMfFactory::P_HANDLE_NAMESPACES, def->handleNamespaces());
  addFlag(*resource, VobMfFactory::P_USE_XML_SCHEMA_TYPES, def->useXmlSchemaTypes());
  addFlag(*resource, VobMfFactory::P_WRITE_SCHEMA_LOCATION, def->writeSchemaLocation());
  // With a schema set, the namespace prefix and URI are left out even if the definition holds
  // them; they are written when there is no schema and namespace handling is on. Additional
  // schemas are written just beside a main one, as one property each, in list order.
  if (def->xmlSchema().hasValue()) {
    add(*resource, VobMfFactory::P_XML_SCHEMA, makeXmlSchemaRef(def->xmlSchema().value()));
    for (const VobXmlSchemaRef& extra : def->additionalXmlSchemaList())
      add(*resource, VobMfFactory::P_ADDITIONAL_XML_SCHEMA, makeXmlSchemaRef(extra));
  } else if (def->handleNamespaces().value()) {
    addText(*resource, VobMfFactory::P_NAMESPACE_PREFIX, def->namespacePrefix());
    addText(*resource, VobMfFactory::P_NAMESPACE_URI, def->namespaceUri());
  }
  addType(*resource, VobMfFactory::T_XML_DOCUMENT);
  return resource;
}

// All three texts are optional, so an entity without them still gives a resource, with nothing but
// its type.
VobMfRdfWriter::Resource VobMfRdfWriter::makeXmlEntity(const VobXmlEntityDef* def) const {
  auto resource = std::make_unique<RdfResource>();
  addText(*resource, VobMfFactory::P_SYSTEM_ID, def->systemId());
  addText(*resource, VobMfFactory::P_PUBLIC_ID, def->publicId());
  addText(*resource, VobMfFactory::P_VALUE, def->value());
  addType(*resource, VobMfFactory::T_XML_ENTITY);
  return resource;
}

VobMfRdfWriter::Resource VobMfRdfWriter::makeXmlSchema(const VobXmlSchemaDef* def) const {
  auto resource = std::make_unique<RdfResource>();
  addText(*resource, VobMfFactory::P_DOCUMENT, def->document());
  // The prefix is a plain string here and not a holder, so empty stands for "not set" and the
  // property is left out.
  if (!def->namespacePrefix().empty())
    add(*resource, VobMfFactory::P_NAMESPACE_PREFIX, literal(def->namespacePrefix()));
  addType(*resource, VobMfFactory::T_XML_SCHEMA);
  return resource;
}

std::unique_ptr<VobStanza> VobMfRdfWriter::makeStanza(const VobXmlEntityDef* def,
                                                      VobFreeForm* fform) const {
  // The raw pointer is wrapped at once and handed over, so the caller must not delete or reuse
  // fform after this call. From here on the form is reached through the stanza.
  std::unique_ptr<VobStanza> stanza = def->impl().getStanza(std::unique_ptr<VobFreeForm>(fform));
  const Resource resource = makeXmlEntity(def);
  // One call fills both attributes: the definition goes into the stanza's free form, and the root
  // tag that comes back is stored as mdrtype.
  stanza->setAttrValue("mdrtype", renderDefinition(*resource, *stanza->getFreeForm()));
  return stanza;
}

std::unique_ptr<VobStanza> VobMfRdfWriter::makeStanza(const VobXmlSchemaDef* def,
                                                      VobFreeForm* fform) const {
  std::unique_ptr<VobStanza> stanza = def->impl().getStanza(std::unique_ptr<VobFreeForm>(fform));
  const Resource resource = makeXmlSchema(def);
  stanza->setAttrValue("mdrtype", renderDefinition(*resource, *stanza->getFreeForm()));
  // The document is optional, and the stanza is completed from it last, when definition and
  // mdrtype are already in place. Without a document this step is skipped.
  if (def->document().hasValue())
    VobXmlSchemaDomain::completeStanza(*stanza, def->document().value().c_str());
  return stanza;
}
