// The repeating element under an element field: its elements are the
// matching children of the parent element, found lazily one sibling step
// at a time and created up to the index asked for.
#include <xercesc/dom/DOMElement.hpp>

#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_array.h"
#include "zemdata/xml_elem_array_item.h"
#include "zemutil/error_raise.h"

using XERCES_CPP_NAMESPACE::DOMElement;

namespace {
constexpr const char* UNIT = "zemdata/zemdcxml";
}

ZemDcXmlElemArrayChild::ZemDcXmlElemArrayChild(ZemDcXmlId* id, ZemDcXmlField* parent,
                                               ZemDcXmlField* doc, const ZemSchDeclUse* declUse,
                                               const VobFastHeapRef& heap)
    : ZemDcXmlElemArray(id, parent, doc, declUse, nullptr, heap) {}

void* ZemDcXmlElemArrayChild::cast(ZemDcTypeId id) {
  if (id == ZEMDC_XMLELEMARRAYCHILD) return this;
  return ZemDcXmlElemArray::cast(id);
}

DOMElement* ZemDcXmlElemArrayChild::findElement(uint32_t index) {
  if (count_ == 0 && allFound_) return nullptr;
  if (count_ == 0) {
    const ZemDcXmlElem* parent = getParentElemField();
    const DOMElement* parentElement = parent ? parent->getElement() : nullptr;
    DOMElement* first = parentElement ? findFirst(parentElement->getFirstChild()) : nullptr;
    if (!first) {
      allFound_ = true;
      return nullptr;
    }
    if (elements_.empty()) elements_.resize(1);
    elements_[0] = first;
    count_ = 1;
  }
  if (index < count_) return elements_[index];
  if (allFound_) return nullptr;
  for (uint32_t j = count_; j <= index; ++j) {
    DOMElement* next = findNext(elements_[j - 1]);
    if (!next) {
      allFound_ = true;
      break;
    }
    if (j >= elements_.size()) elements_.resize(j + 1);
    elements_[j] = next;
    count_ = j + 1;
  }
  return index < count_ ? elements_[index] : nullptr;
}

DOMElement* ZemDcXmlElemArrayChild::createElement(VobRc& rc, uint32_t index) {
  if (DOMElement* found = findElement(index)) return found;
  if (!checkGrowth(rc, index)) return nullptr;
  ZemDcXmlElem* parent = getParentElemField();
  ZEM_CHECK(parent, UNIT);
  DOMElement* parentElement = parent->createElement(rc);
  if (!parentElement) return nullptr;
  const uint32_t oldCount = count_;
  if (elements_.size() <= index) elements_.resize(index + 1);
  for (uint32_t j = count_; j <= index; ++j) {
    DOMElement* made = addElement(rc, parentElement);
    if (!made) return nullptr;
    elements_[j] = made;
    // The item may have found nothing at this index before.
    if (ZemDcXmlElemArrayItem* item = findItem(j)) item->setDirty();
  }
  count_ = index + 1;
  allFound_ = true;
  // The parent's answer makes this array search again.
  DOMElement* result = elements_[index];
  notifyParent(EV_CHILD_CREATED, static_cast<int32_t>(oldCount));
  return result;
}
