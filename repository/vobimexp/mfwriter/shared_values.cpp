// Values every kind of definition shares: ranges, restrictions, syntax
// objects, references written inline or by identifier, and group items.
#include "rdf_build.h"
#include "vobmf/group_def.h"
#include "vobmf/mf_xlat_tables.h"
#include "vobmf/primitive_def.h"
#include "vobmf/xml_entity_def.h"
#include "vobmf/xml_schema_def.h"
#include "vobtool/mf_rdf_writer.h"
#include "vobtool_check.h"

using namespace mfwriter;

namespace {

// The inline object's resource, made by the kind's maker, or the
// identifier's text.
template <typename Def, typename Make>
VobMfRdfWriter::Value refValue(const VobRefBase& ref, Make make) {
  // An inline reference must carry an object, and castTo raises an error if it is of another class
  // than Def, so the maker gets a pointer that is neither null nor of the wrong type.
  if (ref.isInline()) {
    const VobObject* object = ref.inlineObj();
    VOBTOOL_CHECK(object != nullptr, "Internal error: inlineObj");
    return make(&castTo<Def>(*object));
  }
  return literal(ref.idRef().toString());
}

// A syntax object's value text, whatever the state of its holder.
std::u16string valueText(const VobSyntaxObject& object) {
  // A holder in error gives an empty text, so the syntax object is still written, with an empty
  // value.
  return object.value().hasError() ? std::u16string() : object.value().value();
}

}  // namespace

// An ordinary range becomes a bare literal of its lower bound; other ranges become a resource. A
// bounded range 2 to 5 that is not ordinary gives min 2 and max 5, and without an upper bound just
// min 2.
VobMfRdfWriter::Value VobMfRdfWriter::makeRange(const VobRange& range) const {
  auto lower = number(range.lbound());
  if (range.isOrdinary()) return lower;
  auto resource = std::make_unique<RdfResource>();
  add(*resource, VobMfFactory::P_MIN, std::move(lower));
  if (range.isBounded()) add(*resource, VobMfFactory::P_MAX, number(range.ubound()));
  return resource;
}

// Gives null for an empty list, so callers must test the result before adding it. Several items
// become repeated properties on one resource, in list order.
VobMfRdfWriter::Resource VobMfRdfWriter::makeRestriction(const VobRestriction& restriction) const {
  if (restriction.list().empty()) return nullptr;
  auto resource = std::make_unique<RdfResource>();
  for (const VobRestrictionItem& item : restriction.list()) {
    // The choice below treats everything that is not a VALUE as a predicate, so an item of type
    // NONE has to be stopped here or it would be written as one.
    VOBTOOL_CHECK(item.type() != VobRestrictionItem::NONE,
                  "Internal error: ritem.type() != VobRestrictionItem::NONE");
    add(*resource,
        item.type() == VobRestrictionItem::VALUE ? VobMfFactory::P_VALUE
                                                 : VobMfFactory::P_PREDICATE,
        literal(item.data()));
  }
  return resource;
}

// Character data becomes a bare literal. The other kinds become a resource whose properties tell
// them apart: a type for BINARY, a definition for PRIMITIVE_REF and an item for ITEM_REF.
VobMfRdfWriter::Value VobMfRdfWriter::makeSyntaxObject(const VobSyntaxObject& object) const {
  switch (object.type()) {
    case VobSyntaxObjectScope::NONE:
      VOBTOOL_CHECK(false, "Internal error: so.type() != VobSyntaxObject::NONE");
    case VobSyntaxObjectScope::CHARACTER:
      return literal(valueText(object));
    case VobSyntaxObjectScope::BINARY: {
      auto resource = std::make_unique<RdfResource>();
      add(*resource, VobMfFactory::P_TYPE,
          tableText(VobMfXlatTables::soType(), VobSyntaxObjectScope::BINARY));
      add(*resource, VobMfFactory::P_VALUE, literal(valueText(object)));
      return resource;
    }
    case VobSyntaxObjectScope::PRIMITIVE_REF: {
      auto resource = std::make_unique<RdfResource>();
      add(*resource, VobMfFactory::P_DEFINITION, makePrimitiveRef(object.primitiveRef()));
      // The value is optional for a primitive reference: the property is left out when the holder
      // has none, while BINARY writes it in every case.
      if (object.value().hasValue())
        add(*resource, VobMfFactory::P_VALUE, literal(object.value().value()));
      return resource;
    }
    case VobSyntaxObjectScope::ITEM_REF: {
      auto resource = std::make_unique<RdfResource>();
      add(*resource, VobMfFactory::P_ITEM, literal(object.itemRef().name()));
      return resource;
    }
    default:
      VOBTOOL_CHECK(false, "Internal error: 0");
  }
  return nullptr;
}

VobMfRdfWriter::Value VobMfRdfWriter::makePrimitiveRef(const VobPrimitiveDefRef& ref) const {
  return refValue<VobPrimitiveDef>(ref,
                                   [this](const VobPrimitiveDef* def) { return makeDataDef(def); });
}

VobMfRdfWriter::Value VobMfRdfWriter::makeDataDefRef(const VobDataDefRef& ref) const {
  return refValue<VobDataDef>(ref, [this](const VobDataDef* def) { return makeDataDef(def); });
}

VobMfRdfWriter::Value VobMfRdfWriter::makeXmlEntityRef(const VobXmlEntityRef& ref) const {
  return refValue<VobXmlEntityDef>(
      ref, [this](const VobXmlEntityDef* def) { return makeXmlEntity(def); });
}

VobMfRdfWriter::Value VobMfRdfWriter::makeXmlSchemaRef(const VobXmlSchemaRef& ref) const {
  return refValue<VobXmlSchemaDef>(
      ref, [this](const VobXmlSchemaDef* def) { return makeXmlSchema(def); });
}

VobMfRdfWriter::Resource VobMfRdfWriter::makeItem(const VobGroupItem& item) const {
  auto resource = std::make_unique<RdfResource>();
  if (item.name().hasValue()) add(*resource, VobMfFactory::P_NAME, literal(item.name().value()));
  // The definition is read without a test, so unlike the name and the cardinality it must be set
  // on the item.
  add(*resource, VobMfFactory::P_DEFINITION, makeDataDefRef(item.definition().value()));
  if (item.cardinality().hasValue()) {
    Value occurs = makeRange(item.cardinality().value());
    if (item.cardinalityItem().hasValue()) {
      // A literal cannot carry the item reference, so a bare count is spread into a resource
      // first. An ordinary cardinality of 3 with an item reference n ends as min 3, max 3 and item
      // n. The second makeRange call gives a literal again because the range is the same.
      if (occurs->isLiteral()) {
        auto bounds = std::make_unique<RdfResource>();
        add(*bounds, VobMfFactory::P_MIN, std::move(occurs));
        add(*bounds, VobMfFactory::P_MAX, makeRange(item.cardinality().value()));
        occurs = std::move(bounds);
      }
      // The static_cast below relies on this check; on a literal it would be undefined behaviour.
      VOBTOOL_CHECK(occurs->isResource(), "Internal error: cprop->isResource()");
      add(static_cast<RdfResource&>(*occurs), VobMfFactory::P_ITEM,
          literal(item.cardinalityItem().value().name()));
    }
    add(*resource, VobMfFactory::P_OCCURS, std::move(occurs));
  }
  if (Resource restriction = makeRestriction(item.restriction()))
    add(*resource, VobMfFactory::P_RESTRICTION, std::move(restriction));
  return resource;
}
