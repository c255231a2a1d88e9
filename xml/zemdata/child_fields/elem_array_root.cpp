// The repeating root element: detached elements of a document, one per
// index, created when first asked for and attached to no parent.
#include <xercesc/dom/DOMElement.hpp>

#include <algorithm>

#include "child_fields/children_info.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_array.h"

using XERCES_CPP_NAMESPACE::DOMElement;

namespace {

// The declaration of the document's root element field.
const ZemSchDecl* rootDecl(ZemDcXmlField* doc) {
  auto* document = doc ? static_cast<ZemDcXmlDoc*>(doc->cast(ZEMDC_XMLDOC)) : nullptr;
  const ZemDcXmlElem* root = document ? document->getRoot() : nullptr;
  return root ? root->getSchDecl() : nullptr;
}

}  // namespace

ZemDcXmlElemArrayRoot::ZemDcXmlElemArrayRoot(ZemDcXmlId* id, ZemDcXmlField* doc)
    : ZemDcXmlElemArray(id, nullptr, doc, nullptr, rootDecl(doc), VobFastHeapRef()) {}

ZemDcXmlElemArrayRoot::ZemDcXmlElemArrayRoot(const ZemDcXmlElemArray& source, uint32_t,
                                             const VobFastHeapRef& heap)
    : ZemDcXmlElemArray(source, heap), dom_(zemDcDocOf(source).getDocument()) {
  copyElements(source);
}

void* ZemDcXmlElemArrayRoot::cast(ZemDcTypeId id) {
  if (id == ZEMDC_XMLELEMARRAYROOT) return this;
  return ZemDcXmlElemArray::cast(id);
}

DOMElement* ZemDcXmlElemArrayRoot::findElement(uint32_t index) {
  if (index >= count_) return nullptr;
  VobNullRc dropped;
  return createElement(dropped, index);
}

DOMElement* ZemDcXmlElemArrayRoot::createElement(VobRc& rc, uint32_t index) {
  // Raises once the document gave its DOM away: the elements went with it.
  XERCES_CPP_NAMESPACE::DOMDocument* dom = zemDcDocOf(*this).getDocument();
  if (dom != dom_) {
    std::fill(elements_.begin(), elements_.end(), nullptr);
    dom_ = dom;
  }
  if (index >= count_) {
    if (!checkGrowth(rc, index)) return nullptr;
    count_ = index + 1;
    if (elements_.size() < count_) elements_.resize(count_);
  }
  DOMElement*& element = elements_[index];
  if (!element) element = ZemDcXmlElemBase::createElement(rc);
  return element;
}
