/*
 * Loads the two composite formats, groups and variants, by walking their item lists with a helper
 * for each item. An item's definition can itself be an inline format, in which case loading goes
 * back through loadFormat and may reach these methods again. Group items carry a name, a
 * cardinality and a restriction and must have unique names, while a variant takes only the
 * definition of each item.
 */
#include "loader_support.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/rdf/model.h"
#include "vobmf/group_def.h"
#include "vobmf/mf_factory.h"
#include "vobmf/mf_xlat_tables.h"
#include "vobutil/text_conversion.h"

using namespace vobmf_loader;

// Returns the next resource among the occurrences of a repeated property, or null once they are
// used up, so it can drive a while loop.
const RdfResource* VobMfFactory::nextResource(RdfHelper& helper, int32_t code) {
  // A value of the wrong kind is reported and skipped, so that the
  // occurrences after it are still read.
  while (const RdfValue* value = getValue(helper, code, kEach)) {
    if (value->isResource()) return value->toResource();
    propertyError(code, "resource value expected");
  }
  return nullptr;
}

void VobMfFactory::loadItem(const RdfResource& resource, VobGroupDefImpl& group) {
  VobGroupItem item;
  VobGroupItemImpl& impl = item.impl();
  RdfHelper helper(resource, *this);
  // A missing definition does not end the method: the other properties are still read and their
  // errors reported, but the item is not added.
  const bool hasDefinition = getDefRef(impl.definition(), helper, kRequired);
  if (const std::u16string* text = getLiteral(helper, P_NAME, kOptional)) {
    const std::u16string name = trimBlanks(*text);
    uint32_t position = 0;
    if (!VobGroupItem::isValidName(name, &position))
      propertyError(P_NAME, VobCoreErrorMsg::invalidName(name, position));
    // The trimmed name is stored even after it was reported as invalid.
    impl.setName(name);
  }
  if (const RdfValue* occurs = getValue(helper, P_OCCURS, kOptional)) {
    if (occurs->isLiteral()) {
      initRange(impl.cardinality(), occurs->toLiteral()->value());
      if (impl.cardinality().hasError()) propertyError(P_OCCURS, impl.cardinality().errorInfo());
    } else {
      RdfHelper inner(*occurs->toResource(), *this);
      // This overload leaves the helper unchecked, because the item reference is still to be read
      // from the same resource.
      initRange(impl.cardinality(), inner);
      if (impl.cardinality().hasError()) propertyError(P_OCCURS, impl.cardinality().errorInfo());
      getItemRef(impl.cardinalityItem(), inner, P_ITEM);
      inner.checkUnexpected();
    }
  }
  getRestriction(impl.restriction(), helper, P_RESTRICTION);
  if (hasDefinition) {
    // The comparison uses the name the item itself gives, not the text read above, which may be
    // absent.
    const std::u16string name = item.itemName();
    if (group.findItemIndex(name) == VobGroupDefImpl::kNoItem) {
      group.addItem(item);
    } else {
      // The first item of a name stays in the group; a later one is reported and dropped.
      const std::string text = vobToMbcs(name.data(), static_cast<uint32_t>(name.size()), false);
      error("duplicated item: '%s'", text.c_str());
    }
  }
  helper.checkUnexpected();
}

VobCountRef<VobDataDefImpl> VobMfFactory::loadGroup(RdfHelper& helper) {
  VobCountRef<VobGroupDefImpl> group = new VobGroupDefImpl;
  loadRawDef(helper, *group);
  readEnum(*this, group->type(), VobMfXlatTables::grType(), helper, P_TYPE, kRequired);
  readEnum(*this, group->order(), VobMfXlatTables::grOrder(), helper, P_ORDER, kOptional);
  // The delimiter is looked for only in a delimited group, so the type has to be read before this
  // point.
  if (group->type().hasValue() && group->type().value() == VobGroupDefScope::DELIMITED) {
    if (const RdfResource* delimiter = getResource(helper, P_DELIMITER, kRequired)) {
      RdfHelper inner(*delimiter, *this);
      // Fills the delimiter but does not check the helper, since the position comes from the same
      // resource.
      initSyntaxObject(group->delimiter(), inner, P_DELIMITER);
      readEnum(*this, group->delimiterPosition(), VobMfXlatTables::grDelimiterPosition(), inner,
               P_POSITION, kRequired);
      inner.checkUnexpected();
    }
  }
  getSyntaxObject(group->tag(), helper, P_TAG, kOptional);
  readEnum(*this, group->align(), VobMfXlatTables::grAlign(), helper, P_ALIGNMENT, kOptional);
  if (const RdfResource* items = getResource(helper, P_ITEMS, kOptional)) {
    RdfHelper list(*items, *this);
    while (const RdfResource* item = nextResource(list, P_ITEM)) loadItem(*item, *group);
  }
  return group.get();
}

VobCountRef<VobDataDefImpl> VobMfFactory::loadVariant(RdfHelper& helper) {
  VobCountRef<VobVariantDefImpl> variant = new VobVariantDefImpl;
  VobTypeHolder<std::u16string> description;
  if (getLiteral(description, helper, P_DESCRIPTION, kOptional))
    variant->setDescription(description);
  if (const RdfResource* items = getResource(helper, P_ITEMS, kOptional)) {
    RdfHelper list(*items, *this);
    while (const RdfResource* item = nextResource(list, P_ITEM)) {
      RdfHelper inner(*item, *this);
      VobTypeHolder<VobDataDefRef> definition;
      getDefRef(definition, inner, kRequired);
      variant->addType(definition.value());
    }
  }
  return variant.get();
}
