// The typed mapping's items checked against the one shape the flat roads
// read and write: element declarations in record order, each a built-in
// simple type that pairs with its field's kind.
#include "zemfmt/typed_elements.h"

#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <string_view>

#include "rawxml/typed_map.h"
#include "vobdom/raw_names.h"
#include "vobmf/group_def.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_simple_type.h"
#include "zemdom/schema_type.h"
#include "zemdom/schema_util.h"

namespace {

using Kind = ZemRecordPlan::Kind;

// The result is false in every case, so a check can set its reason and leave in one return
// statement.
bool fail(std::string& reason, const char* why) {
  reason = why;
  return false;
}

// The built-in type of a declaration that pairs with the field's kind.
bool textOf(const ZemSchDecl& decl, Kind kind, ZemTypedText& text) {
  // A missing type or a complex one has no single text to read, so it pairs with no field.
  ZemSchTypeDef* type = decl.getZemType();
  if (type == nullptr || type->toSimpleTypeDef() == nullptr) return false;
  // Only types from the schema language's own namespace pass. A user's type that is also named
  // "string" is refused here, which lets the tests below go by the local name alone.
  if (std::u16string_view(type->getNamespaceUri()) != xercesc::SchemaSymbols::fgURI_SCHEMAFORSCHEMA)
    return false;
  const std::u16string_view name = type->getName();
  if (name == u"string") {
    text = ZemTypedText::STRING;
    return kind == Kind::TEXT;
  }
  // Both number types pair with packed and with binary number fields alike. An int declared over a
  // TEXT field sets text but returns false, and the caller then drops the element.
  if (name == u"int" || name == u"decimal") {
    text = name == u"int" ? ZemTypedText::INT : ZemTypedText::DECIMAL;
    return kind == Kind::DECIMAL || kind == Kind::BINARY_NUMBER;
  }
  if (name == u"date") {
    text = ZemTypedText::DATE;
    return kind == Kind::DATE_TIME;
  }
  return false;
}

}  // namespace

// Succeeds only if each record item has its element in the same position. On failure reason says
// why, and elements may still hold the ones accepted before the failure, so it is meaningful only
// after true.
bool zemTypedPlainElements(const ZemSchTypeDef* type, const ZemCachedFmtPtr& format,
                           const VobGroupDef& group, const std::vector<ZemRecordPlan::Kind>& kinds,
                           bool toRecord, std::vector<ZemTypedElement>& elements,
                           std::string& reason) {
  elements.clear();
  if (type == nullptr || const_cast<ZemSchTypeDef*>(type)->getSchema() == nullptr)
    return fail(reason, "the document's root has no schema type");
  // kinds is read with the same index as the record items further down, so the two lengths must
  // agree.
  if (kinds.size() != group.numItems()) return fail(reason, "a record item is no plain field");
  VobRc rc;
  const ZemDcTypedMap* map = ZemDcTypedMap::get(
      rc, type, format, group, toRecord ? ZemDcTypedMap::XML_TO_RAW : ZemDcTypedMap::RAW_TO_XML, 0);
  if (rc.isError() || map == nullptr) return fail(reason, "the schema type maps no record");
  const std::vector<ZemDcTypedMap::Item>& items = map->items();
  // The mapping leaves out items that have no declaration: a record of four items with three
  // mapped ends here.
  if (items.size() != group.numItems())
    return fail(reason, "a record item has no element in the schema");
  for (uint32_t i = 0; i < items.size(); ++i) {
    const ZemDcTypedMap::Item& item = items[i];
    const ZemSchDecl* decl = item.use != nullptr ? item.use->getDecl() : nullptr;
    // The mapping lists elements before attributes, so its order can differ from the record's. For
    // a record of an attribute followed by an element, the element comes first with index 1 at
    // position 0, and the test fails.
    if (item.index != i || decl == nullptr || decl->getDeclType() != VobSchDecl::ELEMENT_DECL)
      return fail(reason, "the schema's elements are not the record's items in order");
    if (*decl->getNamespaceUri() != 0) return fail(reason, "a schema element has a namespace");
    // The flat form has one value per field, so the element must occur exactly once.
    if (item.use->hasUnknownCardinality() || item.use->getCardinality() != ZemUtRange(1, 1))
      return fail(reason, "a schema element may be missing or repeat");
    if (decl->getZemValueConstraint() != nullptr)
      return fail(reason, "a schema element has a default or fixed value");
    // The item name goes through the same conversion that the mapping used for its lookup, so the
    // stored name is the one in the document.
    const std::u16string name =
        vobRawToXmlName(VobUniString(group.itemAt(i).itemName())).toUString();
    if (name != decl->getName()) return fail(reason, "a schema element has another name");
    ZemTypedElement element{name, ZemTypedText::STRING};
    if (!textOf(*decl, kinds[i], element.text))
      return fail(reason, "a schema element's type reads otherwise than its field");
    elements.push_back(std::move(element));
  }
  return true;
}
