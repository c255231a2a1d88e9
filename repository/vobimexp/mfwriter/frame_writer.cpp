// The writer's frame: the stanzas of data definitions and maps, the
// dispatch over the kinds of data definition, and variants.
#include "rdf_build.h"
#include "vobcore/impl/id_impl.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/stanza/stanza.h"
#include "vobmf/def_domains.h"
#include "vobmf/func_lib_def.h"
#include "vobmf/group_def.h"
#include "vobmf/map_def.h"
#include "vobmf/number_def.h"
#include "vobmf/xml_doc_def.h"
#include "vobtool/mf_rdf_writer.h"
#include "vobtool_check.h"
#include "vobutil/trace_stream.h"

// Turns data definitions and maps into the stanzas they are stored with. A makeStanza overload
// first wraps the caller's free form in a stanza, then builds the RDF tree, renders it into that
// form and sets the searchable attributes. fillStanza picks the overload by the object's domain
// and adds the version attribute. makeDataDef chooses the maker for one kind of definition, and
// makeVariant is the maker for variants.
RAS1_DEFINE_UNIT("VOBMF");

using namespace mfwriter;

namespace {

// The raw pointer is wrapped as the call is made, so from here on the caller must not delete the
// form, even when getStanza throws.
std::unique_ptr<VobStanza> stanzaOver(const VobObject& object, VobFreeForm* fform) {
  return object.impl().getStanza(std::unique_ptr<VobFreeForm>(fform));
}

// The null test comes first so that the identifier's implementation is looked up only for an id
// that has one.
bool isInlineOrNull(const VobId& id) { return id.isNull() || VobIdImpl::get(id)->isInline(); }

}  // namespace

std::unique_ptr<VobStanza> VobMfRdfWriter::fillStanza(const VobObject* object,
                                                      VobFreeForm* fform) const {
  VOB_TRACE_ENTRY(<< "object(" << object->print() << ") ");
  std::unique_ptr<VobStanza> stanza;
  switch (object->domain().type()) {
    case VOB_DOMAIN_MESSAGE_FORMAT:
      stanza = makeStanza(&castTo<VobDataDef>(*object), fform);
      break;
    case VOB_DOMAIN_MESSAGE_MAP:
      stanza = makeStanza(&castTo<VobMapDef>(*object), fform);
      break;
    case VOB_DOMAIN_XML_ENTITY:
      stanza = makeStanza(&castTo<VobXmlEntityDef>(*object), fform);
      break;
    case VOB_DOMAIN_FUNCTION_LIBRARY:
      stanza = makeStanza(&castTo<VobFuncLibDef>(*object), fform);
      break;
    case VOB_DOMAIN_XML_SCHEMA:
      stanza = makeStanza(&castTo<VobXmlSchemaDef>(*object), fform);
      break;
    // No overload has wrapped the form yet, and that is what leaves it with the caller when null
    // is returned. Wrapping it before the switch would break this.
    default:
      return nullptr;
  }
  // An object whose version equals or exceeds a default-constructed VobVersion gets no "compatver"
  // at all; only a lower version is recorded.
  if (object->version() < VobVersion())
    stanza->setAttrValue("compatver", object->version().toString());
  return stanza;
}

std::unique_ptr<VobStanza> VobMfRdfWriter::makeStanza(const VobDataDef* def,
                                                      VobFreeForm* fform) const {
  // The stanza comes before the tree, so the form already has an owner if makeDataDef raises an
  // error.
  std::unique_ptr<VobStanza> stanza = stanzaOver(*def, fform);
  const Resource resource = makeDataDef(def);
  // One call does two jobs: it renders the tree into the stanza's own form, and its result becomes
  // the "mdrtype" attribute.
  stanza->setAttrValue("mdrtype", renderDefinition(*resource, *stanza->getFreeForm()));
  if (def->typeId() == VOB_DEF_XML_DOC) {
    const VobXmlDocDef& doc = castTo<VobXmlDocDef>(*def);
    // The two local strings keep the characters alive for the c_str() pointers passed below.
    // Whether a value was set is tested again there, because an unset URI must arrive as null,
    // while one set to an empty text arrives as an empty string.
    const std::u16string uri = doc.namespaceUri().hasValue() ? doc.namespaceUri().value() : u"";
    const std::u16string schema =
        doc.xmlSchema().hasValue() ? doc.xmlSchema().value().idRef().toString() : u"";
    VobDataDefDomain::completeXmlDocStanza(
        *stanza, doc.getDocName(), doc.namespaceUri().hasValue() ? uri.c_str() : nullptr,
        doc.handleNamespaces().value(), doc.xmlSchema().hasValue() ? schema.c_str() : nullptr);
  }
  return stanza;
}

std::unique_ptr<VobStanza> VobMfRdfWriter::makeStanza(const VobMapDef* def,
                                                      VobFreeForm* fform) const {
  VOB_TRACE_ENTRY();
  std::unique_ptr<VobStanza> stanza = stanzaOver(*def, fform);
  RdfResource map;
  if (def->source().hasValue())
    add(map, VobMfFactory::P_SOURCE, literal(def->source().value().idRef().toString()));
  if (def->target().hasValue())
    add(map, VobMfFactory::P_TARGET, literal(def->target().value().idRef().toString()));
  // Only a true flag leaves a trace in the tree: an unset flag and one set to false both write no
  // type property. The flag itself is still passed to completeStanza below.
  if (def->userMap().hasValue() && def->userMap().value())
    add(map, VobMfFactory::P_TYPE, literal(u"user"));
  // All actions sit in one nested resource, added in index order. A map without actions gets no
  // P_ACTIONS property rather than an empty one.
  if (def->numActions() > 0) {
    auto actions = std::make_unique<RdfResource>();
    for (uint32_t i = 0; i < def->numActions(); ++i)
      add(*actions, VobMfFactory::P_ACTION, literal(def->actionAt(i)));
    add(map, VobMfFactory::P_ACTIONS, std::move(actions));
  }
  addType(map, VobMfFactory::T_MAP);
  renderDefinition(map, *stanza->getFreeForm());
  VobMapDefDomain::completeStanza(*stanza, def->source().value().idRef(),
                                  def->target().value().idRef(), def->userMap().value());
  return stanza;
}

VobMfRdfWriter::Resource VobMfRdfWriter::makeDataDef(const VobDataDef* def) const {
  VOB_TRACE_ENTRY(<< "typeId(" << def->typeId() << ") ");
  Resource resource;
  switch (def->typeId()) {
    case VOB_DEF_GROUP:
      resource = makeGroup(&castTo<VobGroupDef>(*def));
      break;
    case VOB_DEF_VARIANT:
      resource = makeVariant(&castTo<VobVariantDef>(*def));
      break;
    case VOB_DEF_NUMBER:
      resource = makeNumber(&castTo<VobNumberDef>(*def));
      break;
    case VOB_DEF_STRING:
      resource = makeString(&castTo<VobStringDef>(*def));
      break;
    case VOB_DEF_BINARY:
      resource = makeBinary(&castTo<VobBinaryDef>(*def));
      break;
    case VOB_DEF_DATE_TIME:
      resource = makeDateTime(&castTo<VobDateTimeDef>(*def));
      break;
    case VOB_DEF_XML_DOC:
      resource = makeXmlDoc(&castTo<VobXmlDocDef>(*def));
      break;
    // A new kind of definition needs its own case above. For an unlisted one resource is still
    // null, and the lines after the switch dereference it.
    default:
      VOBTOOL_CHECK(false, "Internal error: false");
  }
  // This runs after the kind's maker has added the type, which puts the description behind
  // everything else. A definition with a stored identifier gets no description in this tree, even
  // when one is set.
  if (def->description().hasValue() && isInlineOrNull(def->id()))
    add(*resource, VobMfFactory::P_DESCRIPTION, literal(def->description().value()));
  return resource;
}

VobMfRdfWriter::Resource VobMfRdfWriter::makeVariant(const VobVariantDef* def) const {
  auto variant = std::make_unique<RdfResource>();
  // Each alternative is wrapped in an item resource with a single definition property, so two
  // types give one items resource holding two item properties in index order. Without types only
  // the variant's type is written.
  if (def->numTypes() > 0) {
    auto items = std::make_unique<RdfResource>();
    for (uint32_t i = 0; i < def->numTypes(); ++i) {
      auto item = std::make_unique<RdfResource>();
      add(*item, VobMfFactory::P_DEFINITION, makePrimitiveRef(VobPrimitiveDefRef(def->typeAt(i))));
      add(*items, VobMfFactory::P_ITEM, std::move(item));
    }
    add(*variant, VobMfFactory::P_ITEMS, std::move(items));
  }
  addType(*variant, VobMfFactory::T_VARIANT);
  return variant;
}
