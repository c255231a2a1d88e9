// The repeating element field: its length, its items, dirty marking and
// the copy that clone makes.
#include <xercesc/dom/DOMElement.hpp>

#include "child_fields/parent_events.h"
#include "core/rc_set.h"
#include "vobdom/dom_helpers.h"
#include "vobutil/insert.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_elem_array.h"
#include "zemdata/xml_elem_array_item.h"
#include "zemdata/xml_type_info.h"
#include "zemdom/schema_decl.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {
// Unit name passed to the failed-check reports raised in setLen and import.
constexpr const char* UNIT = "zemdata/zemdcxml";
}

ZemDcXmlElemArray::ZemDcXmlElemArray(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                                     const ZemSchDeclUse* declUse, const ZemSchDecl* decl,
                                     const VobFastHeapRef& heap)
    : ZemDcXmlElemBase(id, parent, doc, declUse, decl, heap) {}

// Takes over the base part only. The items and elements follow in copyElements, which the copying
// constructor of ZemDcXmlElemArrayRoot calls.
ZemDcXmlElemArray::ZemDcXmlElemArray(const ZemDcXmlElemArray& other, const VobFastHeapRef& heap)
    : ZemDcXmlElemBase(other, heap) {}

ZemDcXmlElemArray::~ZemDcXmlElemArray() {
  // itemAt allocates the items and this array owns them, so a pointer from findItem must not
  // outlive the array.
  for (auto& entry : items_) delete entry.second;
}

void* ZemDcXmlElemArray::cast(ZemDcTypeId id) {
  if (id == ZEMDC_XMLELEMARRAY) return this;
  if (id == ZEMDC_ARRAY) return static_cast<ZemDcArray*>(this);
  return ZemDcXmlElemBase::cast(id);
}

const ZemDcComplexType& ZemDcXmlElemArray::getComplexType() const {
  return getTypeInfo().getComplexType(ZemDcXmlTypeHandler::FT_REPEATING_ELEM);
}

// One element is enough, so only index 0 is asked for and a lazy array need not search its
// remaining siblings.
bool ZemDcXmlElemArray::hasActualValue() const {
  // The search only fills the element cache.
  return const_cast<ZemDcXmlElemArray*>(this)->findElement(0) != nullptr;
}

ZemDcObjectRef ZemDcXmlElemArray::clone(const VobFastHeapRef& heap, uint32_t options) const {
  // The copy is a root array whatever kind this one is, since its cloned elements hang under no
  // parent.
  auto* copy = new (heap) ZemDcXmlElemArrayRoot(*this, options, VobFastHeapRef());
  copy->setFastHeap(heap);
  return ZemDcObjectRef(copy);
}

VobFastHeapRef ZemDcXmlElemArray::createDefaultHeap() const { return VobFastHeap::create(0); }

uint32_t ZemDcXmlElemArray::getLen() const {
  auto* self = const_cast<ZemDcXmlElemArray*>(this);
  // count_ alone is only the number found so far; the full search makes it the length.
  self->findAll();
  return count_;
}

// Growing asks for the last index and lets createElement fill the gap; shrinking removes from
// newSize on. With 5 elements, setLen(3) removes those at 3 and 4 and reports index 3 to the
// parent. An equal length changes nothing.
void ZemDcXmlElemArray::setLen(uint32_t newSize) {
  findAll();
  if (newSize > count_) {
    // A creation error stays in this local code, so callers learn of a failed growth only by
    // asking getLen.
    VobRc created;
    createElement(created, newSize - 1);
    // The array keeps what creation made.
    if (created.isError()) return;
  }
  if (newSize < count_) {
    for (uint32_t j = newSize; j < count_; ++j) {
      zemRemoveNode(elements_[j]);
      // The removed node must not be reached through the cache again.
      elements_[j] = nullptr;
      if (ZemDcXmlElemArrayItem* item = findItem(j)) item->setDirty();
    }
    // Lowered after the loop, which is bounded by it, and before the parent is told, so that a
    // handler already sees the new length.
    count_ = newSize;
    notifyParent(EV_CHILD_REMOVED, static_cast<int32_t>(newSize));
  }
  // Counts afresh if the parent's answer marked this array dirty, which tests the new length
  // against the document itself.
  ZEM_CHECK(getLen() == newSize, UNIT);
}

ZemDcObjectRef ZemDcXmlElemArray::getAt(VobRc& rc, uint32_t index, uint32_t options) {
  ZemDcArray::checkIndex(rc, static_cast<int32_t>(index), options);
  if (rc.isError()) return ZemDcObjectRef();
  // Only the item is made here; its element is looked up or created when the item asks this array
  // for it.
  return ZemDcObjectRef(static_cast<ZemDcXmlField*>(&itemAt(index)));
}

ZemDcXmlElemArrayItem& ZemDcXmlElemArray::itemAt(uint32_t index) {
  // A reference into the map, so the assignment below files the new item. Until then the slot
  // holds null, which findItem reports just like a missing one.
  ZemDcXmlElemArrayItem*& item = items_[index];
  if (!item) {
    const VobFastHeapRef& heap = getHeap();
    item = new (heap) ZemDcXmlElemArrayItem(*this, static_cast<int32_t>(index), heap);
    item->setFastHeap(heap);
    if (isTemporal()) item->setTemporal();
  }
  return *item;
}

ZemDcXmlElemArrayItem* ZemDcXmlElemArray::findItem(uint32_t index) const {
  auto found = items_.find(index);
  return found == items_.end() ? nullptr : found->second;
}

bool ZemDcXmlElemArray::checkGrowth(VobRc& rc, uint32_t index) const {
  // The comparison comes first because the unsigned difference would wrap for an index below
  // count_. With count_ at 3, index 3 + MAX_NEW_ELEMENTS - 1 is the last one accepted, which makes
  // exactly MAX_NEW_ELEMENTS elements.
  if (index < count_ || index - count_ < MAX_NEW_ELEMENTS) return true;
  zemDcSetRcBuilt(rc, ZEMRC_INVALID_INDEX, [&] {
    return VobInsert::subst("Invalid array index: %s. At most %s new elements are created at once.",
                            VobIntInsert(index), VobIntInsert(MAX_NEW_ELEMENTS));
  });
  return false;
}

void ZemDcXmlElemArray::notifyParent(Event event, int32_t index) {
  zemDcNotifyParent(*this, event, index);
}

void ZemDcXmlElemArray::copyElements(const ZemDcXmlElemArray& source) {
  // The search only fills the source's element cache.
  const_cast<ZemDcXmlElemArray&>(source).findAll();
  // Null slots stay null: a root array has them for elements not yet asked for. The others become
  // deep clones without a parent node.
  elements_.assign(source.count_, nullptr);
  for (uint32_t j = 0; j < source.count_; ++j)
    if (source.elements_[j])
      elements_[j] =
          static_cast<XERCES_CPP_NAMESPACE::DOMElement*>(source.elements_[j]->cloneNode(true));
  count_ = source.count_;
  allFound_ = source.allFound_;
  // No handle is taken here: the copy is not referenced yet.
  source.forEachItem([this](ZemDcXmlElemArrayItem& sourceItem) {
    ZemDcXmlElemArrayItem& item = itemAt(static_cast<uint32_t>(sourceItem.getArrayIndex()));
    if (const NsDeclMap* decls = sourceItem.getNsDecls())
      for (const auto& [prefix, uri] : *decls) item.declareNs(prefix, uri);
  });
}

void ZemDcXmlElemArray::setNothing() { setLen(0); }

void ZemDcXmlElemArray::setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) {
  ZemDcAssignment::createAndAssign(rc, ZemDcObjectRef(static_cast<ZemDcXmlField*>(this)), value,
                                   options);
}

ZemUtRange ZemDcXmlElemArray::getArrayLenRange() const {
  if (const ZemSchDeclUse* use = getSchDeclUse()) return use->getCardinality();
  return ZemUtRange(0, ZemUtRange::kUnbounded);
}

void ZemDcXmlElemArray::setDirty() {
  // The items go first, as each may hold an element of its own. A count of 0 with allFound_ false
  // means "not searched"; old pointers may stay in elements_, because a child array overwrites a
  // slot before counting it.
  forEachItem([](ZemDcXmlElemArrayItem& item) { item.setDirty(); });
  count_ = 0;
  allFound_ = false;
  ZemDcXmlField::setDirty();
}

ZemDcXmlField* ZemDcXmlElemArray::import(ZemDcXmlField&, uint32_t) {
  // An array cannot be imported into and raises here, whereas items and single elements answer
  // null.
  zemThrowCheck("0", __LINE__, UNIT);
}

// Which child changed does not matter: any event drops the whole search result.
void ZemDcXmlElemArray::handleEvent(Event, ZemDcXmlTypedField*, int32_t) { setDirty(); }
