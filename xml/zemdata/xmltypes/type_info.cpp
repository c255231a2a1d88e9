// ZemDcXmlTypeInfo: finding or making the type information of a schema
// type, the complex types of its field kinds and the default value of a
// declaration.
#include "zemdata/xml_type_info.h"

#include "xmltypes/check.h"
#include "xmltypes/type_info_factory.h"
#include "zemdata/options.h"
#include "zemdata/xml_type_infos.h"
#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_simple_type.h"
#include "zemdom/schema_type.h"
#include "zemdom/xml_schema.h"

ZemDcXmlTypeInfo::ZemDcXmlTypeInfo(ZemSchTypeDef& type) : typeDef_(type) {}

// The slots own the complex types made so far; a kind that was never requested is still null,
// which delete ignores. References handed out by getComplexType end here.
ZemDcXmlTypeInfo::~ZemDcXmlTypeInfo() {
  for (std::atomic<ZemDcComplexTypeImpl*>& slot : complexTypes_) delete slot.load();
}

void ZemDcXmlTypeInfo::release() { delete this; }

// Holds one update lock for the whole lookup, including the nested requests for content types.
ZemDcXmlTypeInfo& ZemDcXmlTypeInfo::getTypeInfo(ZemSchTypeDef& type) {
  ZemSchUpdateLock lock;
  return getTypeInfo(lock, type);
}

ZemDcXmlTypeInfo& ZemDcXmlTypeInfo::getTypeInfo(ZemSchUpdateLock& lock, ZemSchTypeDef& type) {
  // The lock comes before the slot is read; otherwise two threads could both find it empty and
  // store different objects.
  lock.lock(type);
  ZemUtUserDataContainer& slot = type.getUserDataContainer();
  if (auto* info = dynamic_cast<ZemDcXmlTypeInfo*>(slot.getUserData())) return *info;
  // The slot is set only after creation succeeds, so when creation throws it stays as it was and a
  // later call tries again.
  ZemDcXmlTypeInfo* made = createTypeInfo(lock, type);
  slot.setUserData(made);
  return *made;
}

// Chooses the class by content. Empty and element-only types need no content type; simple and
// mixed ones wrap the type information of a simple type; everything that is not complex goes to
// the factory for simple types.
ZemDcXmlTypeInfo* ZemDcXmlTypeInfo::createTypeInfo(ZemSchUpdateLock& lock, ZemSchTypeDef& type) {
  if (ZemSchComplexTypeDef* complex = type.toComplexTypeDef()) {
    ZemSchTypeDef* content = nullptr;
    switch (complex->getContentType()) {
      case VobSchComplexTypeDef::EMPTY:
      case VobSchComplexTypeDef::ELEMENT_ONLY:
        return new ZemDcXmlElemOnlyTypeInfo(type);
      case VobSchComplexTypeDef::SIMPLE:
        ZEMDC_XML_CHECK(complex->getContentSimpleType());
        content = &ZemSchTypeDef::cast(const_cast<VobSchSimpleTypeDef&>(  // NOLINT: model is const
            *complex->getContentSimpleType()));
        break;
      case VobSchComplexTypeDef::MIXED:
        // Mixed content has no simple type of its own, so its text is handled as the any type,
        // which gives String values.
        content = ZemSchSimpleTypeDef::getAnyType();
        break;
      default:
        ZEMDC_XML_CHECK(0);
    }
    // The content's information comes through getTypeInfo under the same lock, so it is cached on
    // the content type and shared with everyone else who uses that type.
    return new ZemDcXmlComplexTypeInfo(type, getTypeInfo(lock, *content));
  }
  ZemSchSimpleTypeDef* simple = type.toSimpleTypeDef();
  ZEMDC_XML_CHECK(simple);
  return zemDcCreateSimpleTypeInfo(lock, *simple);
}

// ---- complex types of the field kinds ----

const ZemDcComplexType& ZemDcXmlTypeInfo::getComplexType(FieldType kind) const {
  // Every field asks on each typed access: a made one is read without the lock.
  if (kind < ZemDcXmlTypeHandler::FIELD_TYPE_COUNT)
    if (const ZemDcComplexTypeImpl* made = complexTypes_[kind].load(std::memory_order_acquire))
      return *made;
  // Reached when the slot is still empty, and also for a kind out of range, which the locked
  // version rejects.
  ZemSchUpdateLock lock;
  return getComplexType(lock, kind);
}

const ZemDcComplexType& ZemDcXmlTypeInfo::getComplexType(ZemSchUpdateLock& lock,
                                                         FieldType kind) const {
  lock.lock(typeDef_);
  // Must stay ahead of the indexing below, since kind may be a cast from an arbitrary number.
  if (kind >= ZemDcXmlTypeHandler::FIELD_TYPE_COUNT)
    zemThrowCheck("0", __LINE__, kZemDcXmlTypesUnit);
  std::atomic<ZemDcComplexTypeImpl*>& slot = complexTypes_[kind];
  // A relaxed load is enough because slots are written only under this lock.
  ZemDcComplexTypeImpl* made = slot.load(std::memory_order_relaxed);
  if (!made) {
    made = createComplexType(lock, kind);
    // The release store pairs with the acquire load on the path without the lock: a thread that
    // sees the pointer also sees the finished lists behind it. Changing the object after this
    // point would race with such readers.
    slot.store(made, std::memory_order_release);
  }
  return *made;
}

// Some kinds build on others and request them through getComplexType with the same lock: repeating
// needs the array element, which needs the single element, and unknown needs the single element.
// The chain must stay free of cycles, because a slot is filled only after its creation returns.
ZemDcComplexTypeImpl* ZemDcXmlTypeInfo::createComplexType(ZemSchUpdateLock& lock,
                                                          FieldType kind) const {
  switch (kind) {
    case ZemDcXmlTypeHandler::FT_ATTR:
      return createAttrComplexType();
    case ZemDcXmlTypeHandler::FT_SINGLE_ELEM:
      return createSingleElemComplexType();
    case ZemDcXmlTypeHandler::FT_REPEATING_ELEM:
      return createRepeatingElemComplexType(lock);
    case ZemDcXmlTypeHandler::FT_UNKNOWN_ELEM:
      return createUnknownElemComplexType(lock);
    case ZemDcXmlTypeHandler::FT_UNION_MEMBER:
      return createUnionMember();
    case ZemDcXmlTypeHandler::FT_LIST_ITEM:
      return createListItem();
    case ZemDcXmlTypeHandler::FT_LIST:
      return createList();
    case ZemDcXmlTypeHandler::FT_ARRAY_ELEM:
      return createArrayElem(lock);
  }
  zemThrowCheck("0", __LINE__, kZemDcXmlTypesUnit);
}

namespace {

// A complex type of the kind's id that borrows the lists of another.
ZemDcComplexTypeImpl* borrowing(ZemDcTypeId type, const ZemDcComplexType& from) {
  // The value type comes from the source along with the lists; only the outer type id changes. For
  // an int attribute this gives XMLATTR over INT32.
  return new ZemDcComplexTypeImpl(type, from.getValueType(), from.getArrayElementType(),
                                  from.getSupportedTypes(), from.getCanSetTypes(),
                                  from.getConvertToTypes());
}

}  // namespace

ZemDcComplexTypeImpl* ZemDcXmlTypeInfo::createAttrComplexType() const {
  return borrowing(ZEMDC_XMLATTR, getValueComplexType());
}

// Starts with an empty settable list, because updateCanSetTypes must put XMLELEM and the group
// forms ahead of the value's own types.
ZemDcComplexTypeImpl* ZemDcXmlTypeInfo::createSingleElemComplexType() const {
  const ZemDcComplexType& value = getValueComplexType();
  auto* made = new ZemDcComplexTypeImpl(ZEMDC_XMLELEMSCALAR, value.getValueType(),
                                        value.getArrayElementType(), value.getSupportedTypes(),
                                        ZemDcTypeIdList::getEmptyList(), value.getConvertToTypes());
  updateCanSetTypes(*made, value);
  return made;
}

ZemDcComplexTypeImpl* ZemDcXmlTypeInfo::createRepeatingElemComplexType(
    ZemSchUpdateLock& lock) const {
  // The array keeps a pointer to this item, which stays valid because the item belongs to a slot
  // of the same type information.
  const ZemDcComplexType& item = getComplexType(lock, ZemDcXmlTypeHandler::FT_ARRAY_ELEM);
  auto* made = new ZemDcComplexTypeImpl(ZEMDC_XMLELEMARRAY, ZEMDC_ARRAY, &item);
  made->getCanSetTypesToChange().add(ZEMDC_ARRAY);
  return made;
}

ZemDcComplexTypeImpl* ZemDcXmlTypeInfo::createUnknownElemComplexType(ZemSchUpdateLock& lock) const {
  const ZemDcComplexType& value = getValueComplexType();
  // Taken from the cache and not built here, so the element type this object points to is the one
  // that callers get for a single element.
  const ZemDcComplexType& single = getComplexType(lock, ZemDcXmlTypeHandler::FT_SINGLE_ELEM);
  auto* made = new ZemDcComplexTypeImpl(ZEMDC_XMLELEMUNKNOWN, value.getValueType(), &single,
                                        value.getSupportedTypes(), ZemDcTypeIdList::getEmptyList(),
                                        value.getConvertToTypes());
  made->getSupportedTypesToChange().add(ZEMDC_XMLELEMARRAY);
  ZemDcTypeIdList& canSet = made->getCanSetTypesToChange();
  canSet.add(ZEMDC_ARRAY);
  canSet.add(single.getCanSetTypes());
  // Besides adding settable types, this call changes the value type to GROUP for empty and
  // element-only content, as it does for the single element. For an int the list ends up as ARRAY,
  // XMLELEM, INT32, XMLELEM.
  updateCanSetTypes(*made, value);
  return made;
}

ZemDcComplexTypeImpl* ZemDcXmlTypeInfo::createUnionMember() const {
  return borrowing(ZEMDC_FIELD, getValueComplexType());
}

// An item converts through its handler, as an element of its type does: a
// 64-bit integer from a list of doubles is the integer its text writes,
// where converting the item's double would round it.
ZemDcComplexTypeImpl* ZemDcXmlTypeInfo::createListItem() const {
  const ZemDcComplexType& value = getValueComplexType();
  // The convert-to list is passed twice on purpose: the first takes the place of the settable
  // types, the second is the convert-to list itself.
  return new ZemDcComplexTypeImpl(ZEMDC_OBJECT, value.getValueType(), value.getArrayElementType(),
                                  value.getSupportedTypes(), value.getConvertToTypes(),
                                  value.getConvertToTypes());
}

// Carries only the value type and the array element type; the supported, settable and convert-to
// lists are not taken over from the value.
ZemDcComplexTypeImpl* ZemDcXmlTypeInfo::createList() const {
  const ZemDcComplexType& value = getValueComplexType();
  return new ZemDcComplexTypeImpl(ZEMDC_ARRAY, value.getValueType(), value.getArrayElementType());
}

ZemDcComplexTypeImpl* ZemDcXmlTypeInfo::createArrayElem(ZemSchUpdateLock& lock) const {
  // Borrows from the single element and not from the plain value, so the additions for complex
  // content, such as RAWGROUP and the GROUP value type, are included.
  return borrowing(ZEMDC_XMLELEM, getComplexType(lock, ZemDcXmlTypeHandler::FT_SINGLE_ELEM));
}

// Appends to the settable list in a fixed order: XMLELEM, then the group forms the content allows,
// then the types of the value or String. A type with simple DATE content and attributes gets
// XMLELEM, RAWGROUP, DATE.
void ZemDcXmlTypeInfo::updateCanSetTypes(ZemDcComplexTypeImpl& type,
                                         const ZemDcComplexType& valueType) const {
  ZemDcTypeIdList& canSet = type.getCanSetTypesToChange();
  canSet.add(ZEMDC_XMLELEM);
  ZemSchComplexTypeDef* complex = typeDef_.toComplexTypeDef();
  if (!complex) {
    canSet.add(valueType.getCanSetTypes());
    return;
  }
  // An attribute wildcard counts as well, since such an element can carry attributes even when
  // none is declared.
  const bool hasAttributes =
      !complex->getAttributes().empty() || complex->getAttributeWildcard() != nullptr;
  switch (complex->getContentType()) {
    case VobSchComplexTypeDef::EMPTY:
      // Without attributes an empty element has nothing a raw group could fill, so only String
      // joins XMLELEM.
      if (hasAttributes) canSet.add(ZEMDC_RAWGROUP);
      canSet.add(ZEMDC_STRING);
      // The value complex type of such content is the none object, so the value type copied from
      // it is replaced by GROUP.
      type.setValueType(ZEMDC_GROUP);
      break;
    case VobSchComplexTypeDef::SIMPLE:
      if (hasAttributes) canSet.add(ZEMDC_RAWGROUP);
      canSet.add(valueType.getCanSetTypes());
      break;
    case VobSchComplexTypeDef::MIXED:
      // Mixed content can hold child elements, so the raw group and the document are offered
      // whether or not there are attributes.
      canSet.add(ZEMDC_RAWGROUP);
      canSet.add(ZEMDC_XMLDOC);
      canSet.add(valueType.getCanSetTypes());
      break;
    case VobSchComplexTypeDef::ELEMENT_ONLY:
      canSet.add(ZEMDC_RAWGROUP);
      canSet.add(ZEMDC_XMLDOC);
      canSet.add(ZEMDC_STRING);
      type.setValueType(ZEMDC_GROUP);
      break;
    default:
      ZEMDC_XML_CHECK(0);
  }
}

// ---- default values ----

ZemDcObjectRef ZemDcXmlTypeInfo::getDefaultValue(VobRc& rc, const ZemSchDecl& decl,
                                                 uint32_t options) {
  const VobSchValueConstraint* constraint = decl.getValueConstraint();
  // No default is not an error: the result is empty and rc is left untouched.
  if (!constraint) return ZemDcObjectRef();
  // Unless the caller asks for the compatible formats, binary text is read as Base64 for elements
  // and as hexadecimal for other declarations. The attribute text 0A0B thus becomes the two bytes
  // 10 and 11.
  if (!(options & ZemDcOptions::COMPAT_FORMATS))
    options |= decl.getDeclType() == VobSchDecl::ELEMENT_DECL ? ZemDcOptions::OPT_BINARY_BASE64
                                                              : ZemDcOptions::OPT_BINARY_HEX;
  const XMLCh* lexical = constraint->getDefaultValue();
  // A constraint without text is parsed as the empty string, so the type decides whether that is a
  // valid value.
  return parseValue(rc, VobUniString(lexical ? lexical : u""), options);
}
