// The array view of an XML list field and its items.
#include "core/rc_set.h"
#include "xmltypes/check.h"
#include "xmltypes/list_tokens.h"
#include "zemdata/interfaces.h"
#include "zemdata/xml_list.h"
#include "zemutil/return_codes.h"

// Presents the text of an XML list field as an array of items and turns a change to an item back
// into field text. Reads go through parse, which splits the text while stale_ is set; writes to an
// item end in writeBack, which joins the items again. items_ can be longer than the list: count_
// says how many are in use, and grow reuses the rest. A referenced item holds the array and a
// referenced array holds the field, while detached ones delete themselves when released.
ZemDcXmlListArray::ZemDcXmlListArray(const ZemDcXmlListTypeInfo& info,
                                     ZemDcXmlTypeHandlerField& field)
    : info_(info), field_(&field) {}

ZemDcXmlListArray::~ZemDcXmlListArray() {
  for (ZemDcXmlListItem* item : items_) {
    item->detach();
    if (item->getRefCount() == 0) delete item;
  }
}

void ZemDcXmlListArray::referenced() {
  heldField_ = field_->getField();
  if (heldField_) heldField_->addRef();
}

void ZemDcXmlListArray::unreferenced() {
  // Copied to a local because the members are gone after delete. Releasing the field comes last:
  // it may destroy the field and its handler, and the handler's destructor deletes an array with
  // no references, so nothing may touch this object afterwards.
  ZemDcField* held = heldField_;
  heldField_ = nullptr;
  const bool gone = detached_;
  if (gone) delete this;
  if (held) held->delRef();
}

void ZemDcXmlListArray::detach() {
  for (ZemDcXmlListItem* item : items_) {
    // Items still referenced outlive the array's list and delete themselves in unreferenced; the
    // others have no other owner and go here.
    item->detach();
    if (item->getRefCount() == 0) delete item;
  }
  items_.clear();
  count_ = 0;
  detached_ = true;
}

const ZemDcComplexType& ZemDcXmlListArray::getComplexType() const {
  return info_.getComplexType(ZemDcXmlTypeHandler::FT_LIST);
}

void ZemDcXmlListArray::markStale() {
  stale_ = true;
  // Runs over items_ and not just the first count_, so handlers of spare items are reset too.
  for (ZemDcXmlListItem* item : items_)
    if (ZemDcXmlTypeHandler* handler = item->getHandler()) handler->reset();
}

// Leaves stale_ set on failure, so the next call tries again, with count_ at 0 meanwhile. A
// detached array is not parsed and keeps the length 0 that detach gave it.
bool ZemDcXmlListArray::parse(VobRc& rc) const {
  if (!stale_ || detached_) return true;
  count_ = 0;
  const VobUniString text = field_->getFieldText(rc);
  if (!rc.isOk()) return false;
  auto* self = const_cast<ZemDcXmlListArray*>(this);
  const bool parsed = zemDcForEachListToken(text, [&](const VobUniString& token) {
    // The token would get index count_, so the limit is tested before grow: MAX_INDEX itself is
    // still accepted and the token after it stops the walk.
    if (count_ > static_cast<uint32_t>(MAX_INDEX)) {
      checkIndex(rc, -1, 0);
      return false;
    }
    self->grow()->setText(token);
    return true;
  });
  if (!parsed) {
    count_ = 0;
    return false;
  }
  stale_ = false;
  return true;
}

ZemDcXmlListItem* ZemDcXmlListArray::grow() {
  // Items are kept when a list gets shorter, so an item's index_ stays equal to its position and
  // pointers to it stay valid. After "a b c" is replaced by "x", items_ still has three entries
  // and count_ is 1; the next grow returns entry 1 instead of allocating.
  if (count_ == items_.size()) items_.push_back(new ZemDcXmlListItem(*this, count_));
  ZemDcXmlListItem* item = items_[count_++];
  if (ZemDcXmlTypeHandler* handler = item->getHandler()) handler->reset();
  return item;
}

// Rewrites the whole list with single blanks, so other spacing in the field is lost: setting item
// 1 to 5 in a text of 1, line feed, 2 gives "1 5".
void ZemDcXmlListArray::writeBack(VobRc& rc) {
  VobUniString text;
  for (uint32_t i = 0; i < count_; ++i) {
    const VobUniString& item = items_[i]->getText();
    if (!text.empty()) text.append(u' ');
    text.append(item);
  }
  field_->setFieldText(rc, text);
}

uint32_t ZemDcXmlListArray::getLen() const {
  VobNullRc ignored;
  parse(ignored);
  return count_;
}

// Shortens only: a length at or above the current one changes nothing, and neither does a failed
// parse.
void ZemDcXmlListArray::setLen(uint32_t length) {
  VobNullRc rc;
  if (!parse(rc) || length >= count_) return;
  // The dropped items stay in items_ and may still be referenced; with their text cleared they
  // report no actual value.
  for (uint32_t i = length; i < count_; ++i) items_[i]->setText(VobUniString());
  count_ = length;
  writeBack(rc);
}

// The index just past the end appends. With two items, 0 and 1 exist, 2 adds an item and 3 is
// refused. The field's text does not change until the new item gets a value. A failed parse counts
// as length 0, so an empty field can be filled from index 0.
ZemDcXmlListItem* ZemDcXmlListArray::itemAt(VobRc& rc, uint32_t index) {
  const uint32_t length = getLen();
  if (index > length) {
    zemDcSetRc(rc, ZEMRC_INVALID_INDEX, "Index is out of range.");
    return nullptr;
  }
  return index == length ? grow() : items_[index];
}

ZemDcObjectRef ZemDcXmlListArray::getAt(VobRc& rc, uint32_t index, uint32_t) {
  rc.setOk();
  return ZemDcObjectRef(itemAt(rc, index));
}

void ZemDcXmlListArray::setAt(VobRc& rc, uint32_t index, const ZemDcObjectRef& value,
                              uint32_t options) {
  rc.setOk();
  // Converted first to a value the item type takes, as a value set into
  // an element of that type is: a double beyond a float's range, or a
  // text that is no number for a number item, is refused before an item
  // is added for it, and a fraction for an integer item is rounded.
  ZemDcObjectRef taken = value;
  if (value) {
    taken =
        value->getObjectOfType(rc, info_.getItemTypeInfo().getValueComplexType().getCanSetTypes(),
                               options, VobFastHeapRef());
    if (rc.isError()) return;
    if (!taken) {
      zemDcSetRc(rc, ZEMRC_CONVERSION_FAILED, "The value is of no type the list item takes.");
      return;
    }
  }
  ZemDcXmlListItem* item = itemAt(rc, index);
  if (!item) return;
  // Keeps the item, and through it the array and the field, alive while the handler works on them.
  ZemDcObjectRef hold(item);
  item->getHandler()->setValue(rc, item, taken, options);
}

// Makes room again for an item that itemAt added before it had text. For an empty field, itemAt
// grows item 0, then setFieldText parses again and count_ falls back to 0; index 0 equals count_,
// so grow hands out the same item. An index beyond count_ would leave a gap before it and is
// refused.
bool ZemDcXmlListArray::acceptItemText(VobRc& rc, uint32_t index) {
  if (index < count_) return true;
  if (index == count_) {
    grow();
    return true;
  }
  zemDcSetRc(rc, ZEMRC_INVALID_INDEX, "Can't leave list item empty.");
  return false;
}

bool ZemDcXmlListArray::hasActualValue() const { return getLen() > 0; }

// The copy is a plain object array of cloned values, with no tie to the field. An item without a
// value is stored as null at its own index, so later items do not move.
ZemDcObjectRef ZemDcXmlListArray::clone(const VobFastHeapRef& heap, uint32_t options) const {
  ZemDcRef<ZemDcObjectArray> copy = zemDcCreate<ZemDcObjectArray>(heap);
  VobNullRc rc;
  const uint32_t length = getLen();
  for (uint32_t i = 0; i < length; ++i) {
    ZemDcObjectRef value = items_[i]->clone(heap, options);
    copy->setAt(rc, i, value, 0);
  }
  return copy;
}

// ---- items ----

ZemDcXmlListItem::ZemDcXmlListItem(ZemDcXmlListArray& parent, uint32_t index)
    : parent_(&parent),
      handler_(parent.getTypeInfo().getItemTypeInfo().createTypeHandler(VobFastHeapRef())),
      index_(index) {}

ZemDcXmlListItem::~ZemDcXmlListItem() = default;

// Without a handler the item gives no more values; text_ and parent_ are left as they are.
void ZemDcXmlListItem::detach() { handler_ = ZemDcXmlTypeHandlerRef(); }

void ZemDcXmlListItem::referenced() {
  heldParent_ = parent_;
  heldParent_->addRef();
}

void ZemDcXmlListItem::unreferenced() {
  ZemDcXmlListArray* held = heldParent_;
  heldParent_ = nullptr;
  // The array is released after the item is gone, since a detached array may delete itself on that
  // call.
  if (isDetached()) delete this;
  if (held) held->delRef();
}

const ZemDcComplexType& ZemDcXmlListItem::getComplexType() const {
  return parent_->getTypeInfo().getItemTypeInfo().getComplexType(ZemDcXmlTypeHandler::FT_LIST_ITEM);
}

bool ZemDcXmlListItem::hasActualValue() const {
  if (isDetached()) return false;
  VobNullRc ignored;
  parent_->parse(ignored);
  return !text_.empty();
}

ZemDcObjectRef ZemDcXmlListItem::valueAs(VobRc& rc, ZemDcTypeId type, uint32_t options) const {
  if (isDetached()) {
    zemDcSetRc(rc, ZEMRC_INVALID_FIELD, "Invalid list item.");
    return ZemDcObjectRef();
  }
  return handler_->getValue(rc, const_cast<ZemDcXmlListItem*>(this), type, options);
}

ZemDcObjectRef ZemDcXmlListItem::getSupportedType(VobRc& rc, ZemDcTypeId type) const {
  return valueAs(rc, type, 0);
}

ZemDcObjectRef ZemDcXmlListItem::convert(VobRc& rc, const VobFastHeapRef&, ZemDcTypeId type,
                                         uint32_t options) const {
  return valueAs(rc, type, options);
}

ZemDcObjectRef ZemDcXmlListItem::clone(const VobFastHeapRef& heap, uint32_t options) const {
  if (isDetached() || text_.empty()) return ZemDcObjectRef();
  VobNullRc rc;
  // ZEMDC_NONE asks for no particular type. A conversion error ends in the local rc, and the
  // caller sees just a null reference.
  ZemDcObjectRef value = valueAs(rc, ZEMDC_NONE, 0);
  return value ? value->clone(heap, options) : ZemDcObjectRef();
}

ZemDcField* ZemDcXmlListItem::getField() { return parent_->getListField().getField(); }

ZemDcXmlElem* ZemDcXmlListItem::getXmlElem() { return parent_->getListField().getXmlElem(); }

ZemDcXmlDoc* ZemDcXmlListItem::getXmlDoc() { return parent_->getListField().getXmlDoc(); }

VobUniString ZemDcXmlListItem::getFieldText(VobRc& rc) {
  if (!parent_->parse(rc)) return VobUniString();
  if (text_.empty()) zemDcSetRc(rc, ZEMRC_EMPTY_FIELD, "List item has no value.");
  return text_;
}

void ZemDcXmlListItem::setFieldText(VobRc& rc, const VobUniString& text) {
  // Parsing comes before text_ is assigned, because a later parse would overwrite the new text
  // with the old token. An empty field is no obstacle to a write, so that one return code is
  // cleared; others end the call.
  if (!parent_->parse(rc)) {
    if (rc.getRc() != static_cast<int32_t>(ZEMRC_EMPTY_FIELD)) return;
    rc.setOk();
  }
  if (!parent_->acceptItemText(rc, index_)) return;
  text_ = text;
  parent_->writeBack(rc);
}

void ZemDcXmlListItem::emptyField(VobRc& rc) {
  if (!parent_->parse(rc)) {
    if (rc.getRc() != static_cast<int32_t>(ZEMRC_EMPTY_FIELD)) return;
    rc.setOk();
  }
  text_ = VobUniString();
  parent_->writeBack(rc);
}
