// ZemDcXmlAttr: one attribute of an element as a field. It finds or
// creates its DOM attribute (declaring the namespace where needed), reads
// and writes its text, and leaves the filter attribute of an element alone
// while an element cleaner refills that element.
#include "zemdata/xml_attr.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "core/rc_set.h"
#include "namespaces/ns_dom.h"
#include "namespaces/ns_fields.h"
#include "namespaces/ns_prefixes.h"
#include "vobdom/dom_helpers.h"
#include "xmltypes/xml_text_check.h"
#include "zemdata/field_path.h"
#include "zemdata/options.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_type_info.h"
#include "zemdata/xml_union.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_util.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

using xercesc::DOMAttr;
using xercesc::DOMElement;
using ZemDcOptions::OPT_BINARY_BASE64;
using ZemDcOptions::OPT_BINARY_HEX;

namespace {
// The unit name passed along with the line number when an internal check fails.
constexpr const char* UNIT = "zemdata/zemdcxml";
}

// The type handler is made from the type information of the base class, so the base must be set up
// first.
ZemDcXmlAttr::ZemDcXmlAttr(ZemDcXmlId* id, ZemDcXmlField* parent, ZemDcXmlField* doc,
                           const ZemSchDeclUse* declUse, bool isFilter, const VobFastHeapRef& heap)
    : ZemDcXmlTypedField(id, parent, doc, declUse, nullptr, heap),
      typeHandler_(getTypeInfoNoCheck().createTypeHandler(getHeap())),
      filter_(isFilter) {}

// The copy makes a type handler of its own in its own heap instead of sharing that of the other
// field.
ZemDcXmlAttr::ZemDcXmlAttr(const ZemDcXmlAttr& other, const VobFastHeapRef& heap)
    : ZemDcXmlTypedField(other, heap),
      typeHandler_(getTypeInfoNoCheck().createTypeHandler(getHeap())),
      filter_(other.filter_) {}

ZemDcXmlAttr::~ZemDcXmlAttr() = default;

// The result is untyped, so each base needs its own static_cast: the address of a base part can
// differ from that of the object. Callers must turn the pointer back into exactly the type they
// asked for.
void* ZemDcXmlAttr::cast(ZemDcTypeId id) {
  switch (id) {
    case ZEMDC_XMLATTR:
      return this;
    case ZEMDC_CHARDATA:
      return static_cast<ZemDcCharData*>(this);
    case ZEMDC_QUERIABLE:
      return static_cast<ZemDcQueriable*>(this);
    default:
      return ZemDcXmlTypedField::cast(id);
  }
}

// Null when the field has no parent or the parent is not an element; callers decide whether that
// is an error.
ZemDcXmlElem* ZemDcXmlAttr::getXmlElem() {
  ZemDcXmlField* parent = getXmlParent();
  return parent ? static_cast<ZemDcXmlElem*>(parent->cast(ZEMDC_XMLELEM)) : nullptr;
}

ZemDcXmlDoc* ZemDcXmlAttr::getXmlDoc() { return &zemDcNsDocument(*this); }

// ---- the DOM attribute ----

DOMAttr* ZemDcXmlAttr::findAttr() const {
  // The lookup is logically const but refreshes the stored attribute and the dirty flag.
  auto* self = const_cast<ZemDcXmlAttr*>(this);
  ZemDcXmlElem* parent = self->getXmlElem();
  // The element is only looked up here, not created, so reading through a missing element leaves
  // the document alone.
  const DOMElement* element = parent ? parent->getElement() : nullptr;
  attr_ = element ? ZemDcXmlElemBase::getAttr(element, getId().getName()) : nullptr;
  // A missing attribute is not looked for again until the field is dirty.
  self->clearDirty();
  return attr_;
}

// The stored pointer counts only while the field is clean. Code that adds or removes the DOM
// attribute must update it or mark the field dirty.
DOMAttr* ZemDcXmlAttr::getAttr() const { return isDirty() ? findAttr() : attr_; }

// Returns the existing attribute or makes one. Null means that the element could not be made, the
// name was refused or the namespace could not be declared; nothing is attached in those cases.
DOMAttr* ZemDcXmlAttr::createAttr(VobRc& rc) {
  if (DOMAttr* found = getAttr()) return found;
  ZemDcXmlElem* parent = getXmlElem();
  if (!parent) zemThrowCheck("0", __LINE__, UNIT);
  DOMElement* element = parent->createElement(rc);
  if (!element) return nullptr;
  xercesc::DOMDocument* dom = element->getOwnerDocument();
  const ZemDcXmlName& name = getId().getName();
  // The name is checked before the DOM sees it, because the DOM throws on a bad name while callers
  // here expect a code in rc.
  if (!zemDcCheckNodeName(rc, name, isNsEnabled())) return nullptr;
  DOMAttr* attr;
  // With an unknown namespace the full name is used as it stands, and no declaration is written.
  if (name.getUri().isUnknown()) {
    attr = dom->createAttribute(name.getName().c_str());
    element->setAttributeNode(attr);
  } else {
    const VobUniString& uri = name.getUri().get();
    // This is a copy because createNsDecl() may settle on another prefix: p turns into p1 where p
    // already stands for a different namespace. The name in the field's id stays as it was.
    VobUniString prefix = name.getPrefix();
    // A declaration itself needs none.
    if (uri != VobUniString(xercesc::XMLUni::fgXMLNSURIName)) {
      parent->createNsDecl(rc, name, getId().getNameDeclPos(), prefix);
      if (rc.isError()) return nullptr;
      // The default namespace is not for attributes: one in a namespace
      // needs a prefix, declared on its own element when none is in force.
      if (prefix.empty() && !uri.empty())
        prefix = zemDcDeclareOnElement(*element, VobUniString(), uri);
    }
    // Composed only now, since the prefix is not final until the declarations are in place.
    const VobUniString qName = ZemDcXmlName::composeQName(prefix, name.getLocalPart());
    attr = dom->createAttributeNS(uri.c_str(), qName.c_str());
    element->setAttributeNodeNS(attr);
  }
  // The pointer is stored and the flag cleared before the event goes out, so that a handler asking
  // for the attribute gets the new one.
  attr_ = attr;
  clearDirty();
  parent->handleEvent(ZemDcXmlElemBase::EV_ATTR_CHANGED, this, 0);
  return attr;
}

// ---- text ----

VobUniString ZemDcXmlAttr::getCharData(VobRc& rc) const {
  const DOMAttr* attr = getAttr();
  if (!attr) {
    // A missing attribute sets this code; one that is present with empty text returns the same
    // empty string but leaves rc alone.
    zemDcSetRc(rc, ZEMRC_EMPTY_FIELD, "");
    return VobUniString();
  }
  VobUniString text(getHeap(), uint32_t{0});
  zemGetText(attr, text);
  return text;
}

VobUniString ZemDcXmlAttr::getFieldText(VobRc& rc) { return getCharData(rc); }

// Writes the text without checking it and without marking the type handler, which setCharData()
// does around this call. For a new attribute the parent gets the change event twice: once for the
// creation and once for the text.
void ZemDcXmlAttr::setFieldText(VobRc& rc, const VobUniString& text) {
  DOMAttr* attr = createAttr(rc);
  if (!attr) return;
  attr->setNodeValue(text.c_str());
  getXmlElem()->handleEvent(ZemDcXmlElemBase::EV_ATTR_CHANGED, this, 0);
}

void ZemDcXmlAttr::setCharData(VobRc& rc, const VobUniString& text) {
  // Checking comes before anything is created, so refused text leaves no empty attribute or new
  // element behind.
  if (!zemDcCheckXmlText(rc, text)) return;
  setFieldText(rc, text);
  // The text changed without the type handler, so what it knows of the value must be renewed.
  typeHandler_->setDirty();
}

// ---- values ----

bool ZemDcXmlAttr::keptByCleaner() {
  ZemDcXmlElem* parent = getXmlElem();
  // For e[@k=1] the value of k is what makes the element match its path. Changing or removing it
  // during a refill would turn the element into one the path no longer finds.
  return filter_ && parent && parent->isCleaning();
}

void ZemDcXmlAttr::setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) {
  // The value is dropped without an error, so code that refills an element can set all its
  // attributes alike.
  if (keptByCleaner()) return;
  typeHandler_->setValue(rc, this, value,
                         zemDcNsDocument(*this).getBinOption(options, OPT_BINARY_HEX));
}

ZemDcObjectRef ZemDcXmlAttr::getSupportedType(VobRc& rc, ZemDcTypeId type) const {
  const uint32_t options = zemDcNsDocument(*this).getBinOption(0, OPT_BINARY_HEX);
  return typeHandler_->getValue(rc, const_cast<ZemDcXmlAttr*>(this), type, options);
}

ZemDcObjectRef ZemDcXmlAttr::convert(VobRc& rc, const VobFastHeapRef&, ZemDcTypeId type,
                                     uint32_t options) const {
  // Hex is added only if neither bit of the mask is set: options of 0 become OPT_BINARY_HEX, while
  // a request for base64 stays as it is.
  if (!(options & (OPT_BINARY_BASE64 | 0x10))) options |= OPT_BINARY_HEX;
  return typeHandler_->getValue(rc, const_cast<ZemDcXmlAttr*>(this), type, options);
}

const ZemDcComplexType& ZemDcXmlAttr::getComplexType() const {
  // The handler is told that it describes an attribute.
  return typeHandler_->getComplexType(this, ZemDcXmlTypeHandler::FT_ATTR, nullptr);
}

// ---- removing, presence, shape ----

void ZemDcXmlAttr::setNothing() {
  DOMAttr* attr = getAttr();
  // Nothing to remove means no event either.
  if (!attr) return;
  if (!keptByCleaner()) {
    ZemDcXmlElem* parent = getXmlElem();
    // An attribute already taken off its element has no owner, and then only the stored pointer is
    // left to clear.
    if (DOMElement* element = attr->getOwnerElement()) element->removeAttributeNode(attr);
    // The field is clean at this point, so null is a known answer and the next getAttr() does not
    // search again.
    attr_ = nullptr;
    parent->handleEvent(ZemDcXmlElemBase::EV_ATTR_CHANGED, this, 0);
  }
  // This runs for a kept filter attribute as well, although its DOM node is untouched.
  typeHandler_->setDirty();
}

void ZemDcXmlAttr::emptyField(VobRc&) { setNothing(); }

bool ZemDcXmlAttr::hasValue() const { return getAttr() != nullptr; }

// An attribute that is present counts as a value even with empty text, so both questions have the
// same answer.
bool ZemDcXmlAttr::hasActualValue() const { return getAttr() != nullptr; }

ZemUtRange ZemDcXmlAttr::getArrayLenRange() const {
  const ZemSchDeclUse* declUse = getSchDeclUse();
  // Without a declaration an attribute is optional and can occur once.
  return declUse ? declUse->getCardinality() : ZemUtRange(0, 1);
}

void ZemDcXmlAttr::getPathItem(ZemDcPathItem& item) const {
  const ZemDcXmlName& name = getId().getName();
  VobUniString step(u"@");
  if (isNsEnabled()) {
    // A failing prefix lookup is not reported, as this method has no rc to pass on.
    VobNullRc rc;
    // The translated prefix is used, not the one in the DOM, so that the step can be read back in
    // the same scope: @p:k even where the document says p1:k.
    const VobUniString prefix = const_cast<ZemDcXmlAttr*>(this)->getTranslPrefix(rc);
    step.append(ZemDcXmlName::composeQName(prefix, name.getLocalPart()));
  } else {
    step.append(name.getName());
  }
  item.set(ZemDcPathItem::TYPE_FIELD, step, -1, VobUniString(), ZemDcRef<ZemDcValue>());
}

ZemDcRef<ZemDcField> ZemDcXmlAttr::getXmlField(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id, uint32_t) {
  // The step to the document comes first because it is valid below any attribute, whatever its
  // type.
  if (id->getType() == ZemDcXmlId::ID_DOC) return ZemDcRef<ZemDcField>(getXmlDoc());
  if (getComplexType().isSupportedType(ZEMDC_UNION)) {
    // A union-typed attribute answers with its members.
    ZemDcRef<ZemDcXmlUnion> asUnion(rc, ZemDcObjectRef(static_cast<ZemDcXmlField*>(this)));
    // The conversion to a union can fail on its own; rc then already holds the reason.
    if (!asUnion || rc.isError()) return ZemDcRef<ZemDcField>();
    return asUnion->getXmlField(rc, id->getName());
  }
  zemDcSetRc(rc, ZEMRC_NOT_GROUP, "Field is not a group.");
  return ZemDcRef<ZemDcField>();
}

// Both levels must go: the base makes the DOM attribute be looked up again, and the handler its
// value.
void ZemDcXmlAttr::setDirty() {
  ZemDcXmlTypedField::setDirty();
  typeHandler_->setDirty();
}

ZemDcObjectRef ZemDcXmlAttr::clone(const VobFastHeapRef&, uint32_t) const {
  // Attribute fields are not cloned; the call raises an internal error and does not return.
  zemThrowCheck("0", __LINE__, UNIT);
}

// ---- prefixes ----

VobUniString ZemDcXmlAttr::getTranslPrefix(VobRc& rc) {
  checkNsHandling(rc);
  if (rc.isError()) return VobUniString();
  ZemDcXmlElem* parent = getXmlElem();
  // A detached attribute has no scope to translate in.
  if (!parent) return getId().getName().getPrefix();
  return parent->getTranslPrefix(getId().getName(), false);
}

VobUniString ZemDcXmlAttr::getRealPrefix(VobRc& rc) const {
  checkNsHandling(rc);
  if (rc.isError()) return VobUniString();
  // The DOM node knows the prefix actually written, which can differ from the one in the name.
  // Before the attribute exists, the name is all there is.
  if (const DOMAttr* attr = getAttr()) return zemDcNodePrefix(*attr);
  return getId().getName().getPrefix();
}
