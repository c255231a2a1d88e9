// The processing-instruction field: the first instruction of its target
// under a document or an element, with the instruction's data as its value.
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>

#include <string_view>

#include "core/rc_set.h"
#include "fields/xml_complex_types.h"
#include "names/name_errors.h"
#include "zemdata/field_path.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_pi_single.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

using XERCES_CPP_NAMESPACE::DOMNode;
using XERCES_CPP_NAMESPACE::DOMProcessingInstruction;

namespace {

constexpr const char* UNIT = "zemdata/zemdcxml";

// Gives null for a missing field or one that is no element, which lets callers try asDocument
// next.
ZemDcXmlElem* asElement(ZemDcXmlField* field) {
  if (!field || field->getId().getType() != ZemDcXmlId::ID_ELEM) return nullptr;
  return static_cast<ZemDcXmlElem*>(field->cast(ZEMDC_XMLELEM));
}

ZemDcXmlDoc* asDocument(ZemDcXmlField* field) {
  return field ? static_cast<ZemDcXmlDoc*>(field->cast(ZEMDC_XMLDOC)) : nullptr;
}

bool sameTarget(const XMLCh* target, const VobUniString& name) {
  // A null target counts as empty text, so it matches only an empty name.
  const VobUniString text(target ? target : u"");
  return text.length() == name.length() && text.compare(name) == 0;
}

}  // namespace

// Under a document the field owns its identifier and must free it; under an element, or without a
// parent, it leaves that to others.
ZemDcXmlPiSingle::ZemDcXmlPiSingle(ZemDcXmlId* id, ZemDcXmlField* parent,
                                   const VobFastHeapRef& heap)
    : ZemDcXmlField(id, parent, nullptr, heap),
      ownsId_(parent && parent->getId().getType() == ZemDcXmlId::ID_DOC) {}

// The copy gets its own identifier and a clone of the instruction but no parent, so it keeps the
// source's document for its later checks. If the source has no instruction, the copy stays empty.
ZemDcXmlPiSingle::ZemDcXmlPiSingle(const ZemDcXmlPiSingle& source, const VobFastHeapRef& heap)
    : ZemDcXmlField(new ZemDcXmlId(heap, source.getId()), nullptr, source.getDoc(), heap) {
  if (const DOMProcessingInstruction* pi = source.getPi())
    pi_ = static_cast<DOMProcessingInstruction*>(pi->cloneNode(true));
  // The copy holds its own instruction and never looks one up.
  clearDirty();
}

ZemDcXmlPiSingle::~ZemDcXmlPiSingle() {
  // Freed as a temporal field frees its own.
  if (ownsId_) setTemporal();
}

void* ZemDcXmlPiSingle::cast(ZemDcTypeId id) {
  if (id == ZEMDC_XMLPISINGLE) return this;
  return ZemDcXmlField::cast(id);
}

const ZemDcComplexType& ZemDcXmlPiSingle::getComplexType() const {
  return ZemDcXmlComplexTypes::pi();
}

bool ZemDcXmlPiSingle::hasActualValue() const { return getPi() != nullptr; }

ZemDcObjectRef ZemDcXmlPiSingle::clone(const VobFastHeapRef& heap, uint32_t) const {
  auto* copy = new (heap) ZemDcXmlPiSingle(*this, heap);
  copy->setFastHeap(heap);
  return ZemDcObjectRef(copy);
}

// Never creates anything: under an element field whose element does not exist the result is null.
DOMNode* ZemDcXmlPiSingle::getParentNode() const {
  ZemDcXmlField* parent = getXmlParent();
  if (ZemDcXmlElem* element = asElement(parent)) return element->getElement();
  ZemDcXmlDoc* doc = asDocument(parent);
  return doc ? doc->getDocument() : nullptr;
}

// Like getParentNode, but a missing parent element is created, and its failure is reported in rc.
// A document node is there already.
DOMNode* ZemDcXmlPiSingle::createParentNode(VobRc& rc) {
  ZemDcXmlField* parent = getXmlParent();
  if (ZemDcXmlElem* element = asElement(parent)) return element->createElement(rc);
  ZemDcXmlDoc* doc = asDocument(parent);
  return doc ? doc->getDocument() : nullptr;
}

DOMProcessingInstruction* ZemDcXmlPiSingle::findPi() const {
  ZemDcXmlField* parent = getXmlParent();
  // A parent without a value has no children to look through, and a field without a parent has
  // nowhere to search.
  if (!parent || !parent->hasActualValue()) return nullptr;
  const DOMNode* holder = getParentNode();
  if (!holder) return nullptr;
  const VobUniString& target = getId().getName().getName();
  // Only direct children are compared, and the first one with the target wins; later ones with the
  // same target are not reachable through this field.
  for (DOMNode* child = holder->getFirstChild(); child; child = child->getNextSibling())
    if (child->getNodeType() == DOMNode::PROCESSING_INSTRUCTION_NODE &&
        sameTarget(static_cast<DOMProcessingInstruction*>(child)->getTarget(), target))
      return static_cast<DOMProcessingInstruction*>(child);
  return nullptr;
}

const DOMProcessingInstruction* ZemDcXmlPiSingle::getPi() const {
  // Raises once the document gave its DOM away: the instruction went with it.
  asDocument(getDoc())->getDocument();
  // The dirty flag alone decides whether to search, since a null pi_ can also be the result of an
  // earlier search.
  if (isDirty()) {
    pi_ = findPi();
    // A missing instruction is not looked up again until made dirty.
    const_cast<ZemDcXmlPiSingle*>(this)->clearDirty();
  }
  return pi_;
}

DOMProcessingInstruction* ZemDcXmlPiSingle::createPi(VobRc& rc) {
  if (getPi()) return pi_;
  if (!getXmlParent()) zemThrowCheck("0", __LINE__, UNIT);
  // A "pi()" step without target names no instruction that can be made.
  const VobUniString& target = getId().getName().getName();
  if (!zemDcCheckXmlName(rc, target, false)) return nullptr;
  // Comes after the name check, so that a refused target leaves no newly created parent elements
  // behind.
  DOMNode* holder = createParentNode(rc);
  if (!holder) return nullptr;
  XERCES_CPP_NAMESPACE::DOMDocument* dom = asDocument(getDoc())->getDocument();
  DOMProcessingInstruction* made = dom->createProcessingInstruction(target.c_str(), u"");
  // Under the document an instruction goes before the root element.
  DOMNode* before =
      holder->getNodeType() == DOMNode::DOCUMENT_NODE
          ? static_cast<XERCES_CPP_NAMESPACE::DOMDocument*>(holder)->getDocumentElement()
          : nullptr;
  // A null reference node means append, so under an element the instruction becomes the last
  // child. In a document holding one instruction and then the root element, the new one lands
  // between the two.
  holder->insertBefore(made, before);
  // getPi has already cleared the dirty flag, so this pointer is used from now on without another
  // search.
  pi_ = made;
  return pi_;
}

// Conversion and the data check both come before createPi, so a refused value leaves the document
// as it was. Data such as "a?>b" is refused, while "a? >b" passes. A null value writes empty data.
void ZemDcXmlPiSingle::setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t) {
  // A value without a text form is reported, not written as nothing.
  ZemDcRef<ZemDcString> text(rc, value, 0, getHeap());
  if (rc.isError()) return;
  const VobUniString data = text ? text->getString() : VobUniString();
  // "?>" would end the instruction early and let the data write markup.
  if (std::u16string_view(data.data(), data.length()).find(u"?>") != std::u16string_view::npos) {
    zemDcSetRc(rc, ZEMRC_INVALID_STRING, "Processing instruction data cannot contain '?>'.");
    return;
  }
  DOMProcessingInstruction* pi = createPi(rc);
  if (!pi) return;
  pi->setData(data.c_str());
}

// The requested type is not looked at: the answer is the data as a string, and a missing
// instruction is an error rather than empty text.
ZemDcObjectRef ZemDcXmlPiSingle::getSupportedType(VobRc& rc, ZemDcTypeId) const {
  const DOMProcessingInstruction* pi = getPi();
  if (!pi) {
    zemDcSetRc(rc, ZEMRC_EMPTY_FIELD, "Field is empty.");
    return ZemDcObjectRef();
  }
  const XMLCh* data = pi->getData();
  return zemDcCreate<ZemDcString>(getHeap(), VobUniString(data ? data : u""));
}

void ZemDcXmlPiSingle::setNothing() {
  DOMProcessingInstruction* pi = const_cast<DOMProcessingInstruction*>(getPi());
  if (!pi) return;
  // A cloned instruction has no parent node, so for a copy there is nothing to detach.
  if (DOMNode* holder = pi->getParentNode()) holder->removeChild(pi);
  pi_ = nullptr;
  // Lets the next read search again. If two instructions share the target, with data "a" and "b",
  // the value after this call is "b".
  setDirty();
}

void ZemDcXmlPiSingle::getPathItem(ZemDcPathItem& item) const {
  // The path step is the bare "pi()" without the target, and -1 stands for no index.
  item.set(ZemDcPathItem::TYPE_FIELD, VobUniString("pi()"), -1, VobUniString(),
           ZemDcRef<ZemDcValue>());
}
