// The document field: options, DOM ownership, the root element and the
// steps that start at a document.
#include "zemdata/xml_doc.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <utility>

#include "core/rc_set.h"
#include "zemdata/complex_type.h"
#include "zemdata/field_path.h"
#include "zemdata/value.h"
#include "zemdom/schema_util.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {
constexpr const char* UNIT = "zemdata/zemdcxml";
}

ZemDcXmlDoc::ZemDcXmlDoc(uint32_t options, XERCES_CPP_NAMESPACE::DOMDocument* dom,
                         const VobFastHeapRef& heap)
    : ZemDcXmlField(new ZemDcXmlId(ZemDcXmlId::ID_DOC), nullptr, this, heap),
      options_(options),
      dom_(dom) {
  if (options_ & NAMESPACES_DISABLED)
    options_ &= ~DOC_NAMESPACES;
  else
    options_ |= DOC_NAMESPACES;
}

ZemDcXmlDoc::~ZemDcXmlDoc() {
  // The root field's subtree may still read its identifier while it goes.
  delete root_;
  delete rootId_;
  if (dom_) dom_->release();
}

void* ZemDcXmlDoc::cast(ZemDcTypeId id) {
  if (id == ZEMDC_XMLDOC) return this;
  if (id == ZEMDC_GROUP) return static_cast<ZemDcGroup*>(this);
  return ZemDcXmlField::cast(id);
}

const ZemDcComplexType& ZemDcXmlDoc::getDocComplexType() {
  static const ZemDcComplexTypeImpl type(ZEMDC_XMLDOC, ZEMDC_NONE, nullptr);
  return type;
}

bool ZemDcXmlDoc::hasActualValue() const { return dom_ && dom_->getFirstChild(); }

XERCES_CPP_NAMESPACE::DOMDocument* ZemDcXmlDoc::getDocument() const {
  ZEM_CHECK(!domReleased_, UNIT);
  return dom_;
}

XERCES_CPP_NAMESPACE::DOMDocument* ZemDcXmlDoc::releaseDomNode() {
  domReleased_ = true;
  return std::exchange(dom_, nullptr);
}

uint32_t ZemDcXmlDoc::getBinOption(uint32_t options, uint32_t defaultForm) const {
  if (options & (ZemDcOptions::COMPAT_FORMATS | ZemDcOptions::OPT_BINARY_HEX)) return options;
  return options | ((options_ & BINARY_HEX) ? ZemDcOptions::OPT_BINARY_HEX : defaultForm);
}

void ZemDcXmlField::setCanRedeclareMdrPfx(const ZemDcObjectRef& object, bool flag) {
  ZemDcRef<ZemDcXmlField> field(object);
  if (!field) return;
  auto* doc = static_cast<ZemDcXmlDoc*>(field->getDoc()->cast(ZEMDC_XMLDOC));
  if (doc) doc->setCanRedeclareMdrPfx(flag);
}

uint32_t ZemDcXmlDoc::getParseOpt() const {
  uint32_t parse = (options_ & NAMESPACES_DISABLED) ? 0x02 : 0x12;
  if (options_ & PRESERVE_SPACES) parse &= ~0x02u;
  if (options_ & PARSE_OPTION_4) parse |= 0x04;
  if (options_ & PARSE_OPTION_1) parse |= 0x01;
  return parse;
}

void ZemDcXmlDoc::setNothing() {
  XERCES_CPP_NAMESPACE::DOMDocument* dom = getDocument();
  if (dom)
    while (XERCES_CPP_NAMESPACE::DOMNode* child = dom->getFirstChild()) dom->removeChild(child);
  if (root_) root_->setDirty();
}

void ZemDcXmlDoc::getPathItem(ZemDcPathItem& item) const {
  item.set(ZemDcPathItem::TYPE_FIELD, VobUniString("doc()"), -1, VobUniString(),
           ZemDcRef<ZemDcValue>());
}

ZemUtRange ZemDcXmlDoc::getValueLenRange() const { return ZemUtRange(1, 1); }

ZemDcRef<ZemDcField> ZemDcXmlDoc::getXmlField(VobRc& rc, zemauto_ptr<ZemDcXmlId>& id,
                                              uint32_t options) {
  ZemDcRef<ZemDcField> found;
  switch (id->getType()) {
    case ZemDcXmlId::ID_DOC:
      found = ZemDcRef<ZemDcField>(static_cast<ZemDcField*>(this));
      break;
    case ZemDcXmlId::ID_ELEM:
      found = getElement(rc, *id, options);
      break;
    default:
      break;
  }
  if (!found && !rc.isError()) zemDcSetRc(rc, ZEMRC_UNKNOWN_FIELD, "Unknown field.");
  return found;
}

ZemDcRef<ZemDcField> ZemDcXmlDoc::getElement(VobRc& rc, const ZemDcXmlId& id, uint32_t options) {
  if (!root_ || !rootId_) return ZemDcRef<ZemDcField>();
  if (id.getName().fastCompare(rootId_->getName()) != 0) return ZemDcRef<ZemDcField>();
  if (id.hasFilter() && !checkFilter(id)) return ZemDcRef<ZemDcField>();
  if (!id.isScalarIndex(options)) {
    zemDcSetRc(rc, ZEMRC_NOT_ARRAY,
               "Array subscript operator cannot be applied to the root element.");
    return ZemDcRef<ZemDcField>();
  }
  return ZemDcRef<ZemDcField>(root_);
}

bool ZemDcXmlDoc::checkFilter(const ZemDcXmlId& id) {
  zemauto_ptr<ZemDcXmlId> attrId(new ZemDcXmlId(ZemDcXmlId::ID_ATTR, id.getFilterName()));
  VobRc ignored;
  ZemDcRef<ZemDcField> attr = root_->getXmlField(ignored, attrId, 0);
  ZemDcObjectRef attrValue;
  if (attr && attr->canCast(ZEMDC_XMLATTR)) attrValue = attr;
  return ZemDcComparable::equal(attrValue, id.getFilterValue(), nullptr) ==
         ZemDcComparable::EQ_EQUAL;
}

void ZemDcXmlDoc::freeChild(ZemDcXmlField* child) {
  if (child->canCast(ZEMDC_XMLPISINGLE)) delete child;
}

uint32_t ZemDcXmlDoc::getNumOfFields(uint32_t) const { return 1; }

ZemDcRef<ZemDcField> ZemDcXmlDoc::getFieldAt(VobRc&, uint32_t index, uint32_t) {
  return index == 0 ? ZemDcRef<ZemDcField>(root_) : ZemDcRef<ZemDcField>();
}

void ZemDcXmlDoc::setRoot(zemauto_ptr<ZemDcXmlId>& id, zemauto_ptr<ZemDcXmlField>& root) {
  ZemDcXmlField* newRoot = root.release();
  ZemDcXmlId* newId = id.release();
  if (root_ != newRoot) delete root_;
  if (rootId_ != newId) delete rootId_;
  root_ = newRoot;
  rootId_ = newId;
}

void ZemDcXmlDoc::setDoc(XERCES_CPP_NAMESPACE::DOMDocument* dom) {
  if (dom_ && dom_ != dom) dom_->release();
  dom_ = dom;
  domReleased_ = false;
}
