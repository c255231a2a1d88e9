// The element base: matching DOM elements against identifiers, finding
// siblings, the parent element and the path step of an element field.
#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cstdint>

#include "zemdata/field_path.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_base.h"

using XERCES_CPP_NAMESPACE::DOMAttr;
using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;

namespace {
// A null text reads as empty; same length, same code units. Names are
// compared against every sibling, so the first difference ends the walk
// (no length of the text is taken).
bool sameText(const char16_t* text, const VobUniString& expected) {
  const uint32_t length = expected.length();
  if (!text) return length == 0;
  const char16_t* want = expected.data();
  // The test for zero keeps the walk inside the text even if the expected name holds a zero unit.
  // For "ab" against "abc" it stops at index 2, the terminator.
  for (uint32_t i = 0; i < length; ++i)
    if (text[i] != want[i] || text[i] == 0) return false;
  // The expected name is used up, so the text must end here too: "abc" against "ab" fails on the
  // "c".
  return text[length] == 0;
}

// A name read once and matched against many nodes: a sibling walk asks for
// the same name at every node.
class ElementNameMatch {
 public:
  // An unknown URI selects matching by qualified name. The matcher keeps a reference and a pointer
  // into `name` and copies nothing, so the name must outlive it.
  explicit ElementNameMatch(const ZemDcXmlName& name)
      : byQName_(name.getUri().isUnknown()),
        text_(ZemDcXmlElemBase::matchedNameText(name)),
        uri_(byQName_ ? nullptr : &name.getUri().get()) {}

  bool operator()(const DOMNode* node) const {
    if (!node || node->getNodeType() != DOMNode::ELEMENT_NODE) return false;
    if (byQName_) return sameText(node->getNodeName(), text_);
    // A null namespace URI on the node equals an empty expected one. The local name gets its own
    // null test, since sameText would take null for an empty name; DOM nodes made without
    // namespaces have no local name.
    return sameText(node->getNamespaceURI(), *uri_) && node->getLocalName() &&
           sameText(node->getLocalName(), text_);
  }

 private:
  // Must stay declared before uri_: members are initialised in declaration order, and uri_ reads
  // this flag.
  bool byQName_;
  const VobUniString& text_;
  const VobUniString* uri_;
};
}  // namespace

ZemDcXmlElemBase::ZemDcXmlElemBase(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                                   const ZemSchDeclUse* declUse, const ZemSchDecl* decl,
                                   const VobFastHeapRef& heap)
    : ZemDcXmlTypedField(id, parent, doc, declUse, decl, heap) {}

ZemDcXmlElemBase::ZemDcXmlElemBase(const ZemDcXmlElemBase& other, const VobFastHeapRef& heap)
    : ZemDcXmlTypedField(other, heap) {}

ZemDcXmlElemBase::~ZemDcXmlElemBase() { delete nsDecls_; }

void* ZemDcXmlElemBase::cast(ZemDcTypeId id) {
  if (id == ZEMDC_XMLELEMBASE) return this;
  return ZemDcXmlTypedField::cast(id);
}

// Returns null when the parent is no element, as for a root directly under its document. For an
// item the walk goes from the item to its repetition and on to the enclosing element.
ZemDcXmlElem* ZemDcXmlElemBase::getParentElemField() const {
  ZemDcXmlField* parent = getXmlParent();
  if (!parent || parent->getId().getType() != ZemDcXmlId::ID_ELEM) return nullptr;
  // An item's parent is its repetition; the element is above that.
  if (!parent->canCast(ZEMDC_XMLELEM)) parent = parent->getXmlParent();
  if (!parent || !parent->canCast(ZEMDC_XMLELEM)) return nullptr;
  return static_cast<ZemDcXmlElem*>(parent->cast(ZEMDC_XMLELEM));
}

void ZemDcXmlElemBase::getPathItem(ZemDcPathItem& item) const {
  const ZemDcXmlId& id = getId();
  VobUniString name = id.getName().getName();
  // With namespaces on, the step shows the translated prefix with the local part instead of the
  // stored name. An error in finding the prefix is dropped, as a path is only descriptive. The
  // const_cast is needed because getTranslPrefix is not const.
  if (isNsEnabled()) {
    VobNullRc ignored;
    VobUniString prefix = const_cast<ZemDcXmlElemBase*>(this)->getTranslPrefix(ignored);
    name = ZemDcXmlName::composeQName(prefix, id.getName().getLocalPart());
  }
  VobUniString filterName;
  // Filters test attributes, so the name gets the "@" that marks one in a path.
  if (id.hasFilter()) filterName = VobUniString(u"@") + id.getFilterName().getName();
  item.set(ZemDcPathItem::TYPE_FIELD, name, getArrayIndex(), filterName, id.getFilterValue());
}

ZemDcXmlName ZemDcXmlElemBase::getNodeName(const DOMNode* node) const {
  return ZemDcXmlName(node, isNsEnabled());
}

DOMAttr* ZemDcXmlElemBase::getAttr(const DOMElement* element, const ZemDcXmlName& name) {
  if (!element) return nullptr;
  // An unknown URI means lookup by the full name as written, the same rule that element names
  // follow.
  if (name.getUri().isUnknown()) return element->getAttributeNode(name.getName().c_str());
  return element->getAttributeNodeNS(name.getUri().get().c_str(), name.getLocalPart().c_str());
}

// The flag for a present attribute is not used: a missing attribute arrives as null and so matches
// an empty filter, just like an attribute with an empty value.
bool ZemDcXmlElemBase::matchFilter(const char16_t* value, bool, const VobUniString& filter) {
  return sameText(value, filter);
}

// Has to pick the same part that ElementNameMatch compares with the node: the whole name without a
// URI, the local part with one. It returns a reference into `name`, which the matcher keeps.
const VobUniString& ZemDcXmlElemBase::matchedNameText(const ZemDcXmlName& name) {
  return name.getUri().isUnknown() ? name.getName() : name.getLocalPart();
}

bool ZemDcXmlElemBase::matchName(const DOMNode* node, const ZemDcXmlName& name) {
  return ElementNameMatch(name)(node);
}

// Call it only after the name has matched: that proves the node is a non-null element, which the
// static_cast here takes for granted. An identifier without a filter accepts every such element.
bool ZemDcXmlElemBase::matchesFilterOf(const DOMNode* element, const ZemDcXmlId& id) {
  if (!id.hasFilter()) return true;
  const DOMAttr* attr = getAttr(static_cast<const DOMElement*>(element), id.getFilterName());
  return matchFilter(attr ? attr->getValue() : nullptr, attr != nullptr, id.getFilterString());
}

bool ZemDcXmlElemBase::matchElement(const DOMNode* node, const ZemDcXmlId& id) {
  return matchName(node, id.getName()) && matchesFilterOf(node, id);
}

// The search includes `node` itself and then goes along its later siblings, never down into
// children; to search an element's content, pass its first child. The name is prepared once before
// the loop, and the filter is read only for nodes whose name fits.
DOMElement* ZemDcXmlElemBase::findFirst(const DOMNode* node, const ZemDcXmlId& id) {
  const ElementNameMatch named(id.getName());
  for (; node; node = node->getNextSibling())
    if (named(node) && matchesFilterOf(node, id))
      return const_cast<DOMElement*>(static_cast<const DOMElement*>(node));
  return nullptr;
}

DOMElement* ZemDcXmlElemBase::findFirst(const DOMNode* node) const {
  return findFirst(node, getId());
}

DOMElement* ZemDcXmlElemBase::findNext(const DOMElement* element) const {
  // Starts one sibling further on, as findFirst would otherwise return the same element again. A
  // null element ends the walk with null.
  return element ? findFirst(element->getNextSibling(), getId()) : nullptr;
}
