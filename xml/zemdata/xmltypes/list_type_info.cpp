// The type information of XML list types.
#include "xmltypes/check.h"
#include "xmltypes/list_tokens.h"
#include "zemdata/xml_list.h"
#include "zemdom/schema_simple_type.h"
#include "zemdom/xml_schema.h"

namespace {

// A minimum length facet of a list may be huge; samples stop here.
constexpr uint32_t kMaxSampleItems = 1024;

// A list type has its item type at the front of this list, so an empty one fails the check before
// front is used.
ZemSchTypeDef& itemTypeOf(ZemSchSimpleTypeDef& list) {
  ZEMDC_XML_CHECK(!list.getItemType().empty());
  return ZemSchTypeDef::cast(
      const_cast<VobSchSimpleTypeDef&>(*list.getItemType().front()));  // NOLINT
}

}  // namespace

ZemDcXmlListTypeInfo::ZemDcXmlListTypeInfo(ZemSchUpdateLock& lock, ZemSchSimpleTypeDef& type)
    : ZemDcXmlSimpleTypeInfo(type), item_(getTypeInfo(lock, itemTypeOf(type))) {
  // Uses item_, which the initializer list has already set: the element type of the array is the
  // value type of the list's items.
  listType_.set(ZEMDC_ARRAY, ZEMDC_ARRAY, &item_.getValueComplexType(), nullptr, nullptr);
  listType_.getSupportedTypesToChange().add(ZEMDC_ARRAY);
  listType_.getConvertToTypesToChange().add(ZEMDC_STRING);
  ZemDcTypeIdList& canSet = listType_.getCanSetTypesToChange();
  // These two types match the branches of ZemDcXmlListTypeHandler::setValue, which throws a check
  // for other classes; a type added here needs a branch there.
  canSet.add(ZEMDC_ARRAY);
  canSet.add(ZEMDC_STRING);
}

ZemDcXmlTypeHandlerRef ZemDcXmlListTypeInfo::createTypeHandler(const VobFastHeapRef& heap) {
  return zemDcCreateTypeHandler<ZemDcXmlListTypeHandler>(heap, *this);
}

ZemUtRange ZemDcXmlListTypeInfo::getArrayLenRange() const { return getSimpleTypeDef().getLength(); }

// Stores each token as it is parsed and cuts the target to length at the end. Setting "7 8" into a
// list "1 2 3" gives "7 2 3", then "7 8 3", then "7 8" after setLen. When a token fails, the walk
// stops with the reason in rc, the tokens before it are already stored and setLen is skipped.
bool ZemDcXmlListTypeInfo::parseInto(VobRc& rc, const VobUniString& text,
                                     ZemDcArray& target) const {
  uint32_t count = 0;
  const bool parsed = zemDcForEachListToken(text, [&](const VobUniString& token) {
    if (count > static_cast<uint32_t>(ZemDcArray::MAX_INDEX)) {
      ZemDcArray::checkIndex(rc, -1, 0);
      return false;
    }
    ZemDcObjectRef value = item_.parseValue(rc, token, 0);
    if (!rc.isOk()) return false;
    target.setAt(rc, count, value, 0);
    if (!rc.isOk()) return false;
    ++count;
    return true;
  });
  if (parsed) target.setLen(count);
  return parsed;
}

ZemDcObjectRef ZemDcXmlListTypeInfo::parseValue(VobRc& rc, const VobUniString& text, uint32_t) {
  rc.setOk();
  ZemDcRef<ZemDcObjectArray> array = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  // A partly filled array is dropped here, so the caller gets the full list or null.
  if (!parseInto(rc, text, *array)) return ZemDcObjectRef();
  return array;
}

VobUniString ZemDcXmlListTypeInfo::getDefaultSampleValue(const VobUniString& name,
                                                         int32_t& counter) {
  const ZemUtRange range = getArrayLenRange();
  // Starts at three items, then applies the minimum, the maximum and the cap in that order. A
  // range of 5 to 10 gives 5, a maximum of 2 gives 2, and a minimum of 5000 ends at 1024 because
  // the cap comes last.
  uint32_t n = 3;
  if (n < range.getMin()) n = range.getMin();
  if (n > range.getMax()) n = range.getMax();
  if (n > kMaxSampleItems) n = kMaxSampleItems;
  VobUniString sample;
  for (uint32_t i = 0; i < n; ++i) {
    if (i > 0) sample.append(u' ');
    sample.append(item_.getSampleValue(name, counter));
  }
  return sample;
}
