// The document field: options, DOM ownership, the root element and the
// steps that start at a document.
#include "zemdata/xml_doc.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <utility>

#include "core/rc_set.h"
#include "fields/xml_complex_types.h"
#include "zemdata/complex_type.h"
#include "zemdata/field_path.h"
#include "zemdata/value.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_pi_single.h"
#include "zemdom/elem_ordering.h"
#include "zemdom/schema_decl.h"
#include "zemdom/schema_util.h"
#include "zemdom/xml_schema.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {
constexpr const char* UNIT = "zemdata/zemdcxml";
}

// Takes over dom, which may be null and is released by the destructor. Passing this as the
// document makes the field the root of its own tree.
ZemDcXmlDoc::ZemDcXmlDoc(uint32_t options, XERCES_CPP_NAMESPACE::DOMDocument* dom,
                         const VobFastHeapRef& heap)
    : ZemDcXmlField(new ZemDcXmlId(ZemDcXmlId::ID_DOC), nullptr, this, heap),
      options_(options),
      dom_(dom) {
  // DOC_NAMESPACES is derived from NAMESPACES_DISABLED alone, so a caller's own setting of it is
  // overwritten. The rest of the code can then test just the one bit.
  if (options_ & NAMESPACES_DISABLED)
    options_ &= ~DOC_NAMESPACES;
  else
    options_ |= DOC_NAMESPACES;
}

// Copies the options and the DOM but neither the root field nor the schema, so the copy has no
// root until setRoot is called. Copying a document whose DOM was released raises, through
// getDocument.
ZemDcXmlDoc::ZemDcXmlDoc(const ZemDcXmlDoc& other, const VobFastHeapRef& heap)
    : ZemDcXmlField(new ZemDcXmlId(ZemDcXmlId::ID_DOC), nullptr, this, heap),
      options_(other.options_),
      dom_(nullptr),
      canRedeclare_(other.canRedeclare_) {
  if (XERCES_CPP_NAMESPACE::DOMDocument* source = other.getDocument())
    dom_ = static_cast<XERCES_CPP_NAMESPACE::DOMDocument*>(source->cloneNode(true));
}

// The listed children must go here and not in the base destructor, where the virtual freeChild
// would no longer reach this class's version.
ZemDcXmlDoc::~ZemDcXmlDoc() {
  // Instruction fields that only the recently-used list kept go with it.
  freeListedChildren();
  // The root field's subtree may still read its identifier while it goes,
  // so the field goes first.
  delete root_;
  delete rootId_;
  schema_.reset();
  // The DOM goes after the fields, which may hold its nodes. It is null here if releaseDomNode
  // gave it away, so it is not released twice.
  if (dom_) dom_->release();
}

void* ZemDcXmlDoc::cast(ZemDcTypeId id) {
  if (id == ZEMDC_XMLDOC) return this;
  // The result is an untyped pointer, so it must be converted to the group base first for the
  // caller to cast it back correctly.
  if (id == ZEMDC_GROUP) return static_cast<ZemDcGroup*>(this);
  return ZemDcXmlField::cast(id);
}

const ZemDcComplexType& ZemDcXmlDoc::getDocComplexType() {
  return ZemDcXmlComplexTypes::document();
}

// Any child node counts, even a lone comment. This reads dom_ directly, so a released DOM gives
// false here where getDocument would raise.
bool ZemDcXmlDoc::hasActualValue() const { return dom_ && dom_->getFirstChild(); }

// Null means that no DOM is set; after releaseDomNode this raises instead, until setDoc clears the
// flag.
XERCES_CPP_NAMESPACE::DOMDocument* ZemDcXmlDoc::getDocument() const {
  ZEM_CHECK(!domReleased_, UNIT);
  return dom_;
}

// Ownership of the DOM passes to the caller.
XERCES_CPP_NAMESPACE::DOMDocument* ZemDcXmlDoc::releaseDomNode() {
  // No field may keep a node of the document it no longer owns.
  if (root_) root_->setDirty();
  domReleased_ = true;
  return std::exchange(dom_, nullptr);
}

// Creates a ZemXmlSchemaNone on first use, so callers get a valid reference even when no schema
// was set.
ZemXmlSchema& ZemDcXmlDoc::getSchema() const {
  if (!schema_.get()) schema_.reset(new ZemXmlSchemaNone);
  return *schema_;
}

bool ZemDcXmlDoc::hasSchema() const {
  return schema_.get() && schema_->getSchemaType() != VobXmlSchema::NO_SCHEMA;
}

void ZemDcXmlDoc::setSchema(zemauto_ptr<ZemXmlSchema>& schema) { schema_ = schema; }

const ZemSchDecl* ZemDcXmlDoc::findGlobalDecl(bool, const ZemDcXmlName&) const {
  zemThrowCheck("0", __LINE__, UNIT);
}

// The call's own options come first, then the document's BINARY_HEX, then defaultForm. With
// options 0 and BINARY_HEX set on the document, the result is OPT_BINARY_HEX and defaultForm is
// ignored.
uint32_t ZemDcXmlDoc::getBinOption(uint32_t options, uint32_t defaultForm) const {
  if (options & (ZemDcOptions::COMPAT_FORMATS | ZemDcOptions::OPT_BINARY_HEX)) return options;
  return options | ((options_ & BINARY_HEX) ? ZemDcOptions::OPT_BINARY_HEX : defaultForm);
}

// Accepts any field of a tree and sets the flag on its document. An object that is no XML field,
// or a document of another class, is left alone.
void ZemDcXmlField::setCanRedeclareMdrPfx(const ZemDcObjectRef& object, bool flag) {
  ZemDcRef<ZemDcXmlField> field(object);
  if (!field) return;
  auto* doc = static_cast<ZemDcXmlDoc*>(field->getDoc()->cast(ZEMDC_XMLDOC));
  if (doc) doc->setCanRedeclareMdrPfx(flag);
}

// Without special options the result is 0x12. PRESERVE_SPACES takes out 0x02, leaving 0x10, and
// PARSE_OPTION_4 on top of that gives 0x14.
uint32_t ZemDcXmlDoc::getParseOpt() const {
  uint32_t parse = (options_ & NAMESPACES_DISABLED) ? 0x02 : 0x12;
  if (options_ & PRESERVE_SPACES) parse &= ~0x02u;
  if (options_ & PARSE_OPTION_4) parse |= 0x04;
  if (options_ & PARSE_OPTION_1) parse |= 0x01;
  return parse;
}

// The root's DOM element has to exist before the other overload can reorder it. A result of 0 is
// no proof of failure, since some options also give 0; callers must look at rc.
uint32_t ZemDcXmlDoc::prepareWrite(VobRc& rc, uint32_t options) {
  if (!root_) return 0;
  root_->createElement(rc);
  if (rc.isError()) return 0;
  return prepareWrite(rc, options, *root_);
}

uint32_t ZemDcXmlDoc::prepareWrite(VobRc& rc, uint32_t options, ZemDcXmlElem& element) {
  // Option bit 0x2 skips the reordering, which changes the DOM itself and not just the output.
  if (!(options & 0x2) && hasSchema()) {
    const ZemSchDecl* decl = element.getSchDecl();
    ZemSchElementDecl* elementDecl =
        decl ? const_cast<ZemSchDecl*>(decl)->toElementDecl() : nullptr;
    ZemXmlElemOrdering::reorder(rc, element.getElement(), elementDecl, &getSchema());
    if (rc.isError()) return 0;
  }
  // Options 0 give 3, 0x1 gives 1, 0x4 gives 2, and both bits together give 0.
  uint32_t writer = (options & 0x1) ? 1 : 3;
  if (options & 0x4) writer &= ~0x1u;
  return writer;
}

// Another document is assigned root to root, with an empty object standing for a source that has
// no root. An element goes through createAndAssign with this document as target; anything else,
// null included, raises.
void ZemDcXmlDoc::setValue(VobRc& rc, const ZemDcObjectRef& value, uint32_t options) {
  if (value && value->canCast(ZEMDC_XMLDOC)) {
    auto* source = static_cast<ZemDcXmlDoc*>(value->cast(ZEMDC_XMLDOC));
    if (root_)
      root_->set(
          rc,
          ZemDcObjectRef(source->getRoot() ? static_cast<ZemDcField*>(source->getRoot()) : nullptr),
          options);
    return;
  }
  if (value && value->canCast(ZEMDC_XMLELEM)) {
    ZemDcAssignment::createAndAssign(rc, ZemDcObjectRef(static_cast<ZemDcField*>(this)), value,
                                     options);
    return;
  }
  zemThrowCheck("0", __LINE__, UNIT);
}

void ZemDcXmlDoc::setNothing() {
  XERCES_CPP_NAMESPACE::DOMDocument* dom = getDocument();
  // Removed nodes still belong to the DOM document and are freed with it. The root field is then
  // marked dirty because its element has left the tree.
  if (dom)
    while (XERCES_CPP_NAMESPACE::DOMNode* child = dom->getFirstChild()) dom->removeChild(child);
  if (root_) root_->setDirty();
}

void ZemDcXmlDoc::getPathItem(ZemDcPathItem& item) const {
  item.set(ZemDcPathItem::TYPE_FIELD, VobUniString("doc()"), -1, VobUniString(),
           ZemDcRef<ZemDcValue>());
}

ZemUtRange ZemDcXmlDoc::getValueLenRange() const { return ZemUtRange(1, 1); }

// Element lookups only read id, while an instruction field takes it over. Attribute steps fall to
// the default case and end as an unknown field.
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
    case ZemDcXmlId::ID_PI: {
      // A new field on every lookup; freeChild deletes it once unreferenced.
      if (!id.isOwner()) id.reset(new ZemDcXmlId(getHeap(), *id));
      // The field keeps its identifier for good, which is why one that id merely lends is copied
      // first.
      auto* pi = new (getHeap()) ZemDcXmlPiSingle(id.release(), this, getHeap());
      pi->setFastHeap(getHeap());
      found = ZemDcRef<ZemDcField>(static_cast<ZemDcField*>(pi));
      break;
    }
    default:
      break;
  }
  // An error already set by getElement, such as the array subscript one, is more precise and must
  // not be overwritten.
  if (!found && !rc.isError()) zemDcSetRc(rc, ZEMRC_UNKNOWN_FIELD, "Unknown field.");
  return found;
}

int32_t ZemDcXmlDoc::resolveUriForName(ZemDcXmlName& name, bool ignoreDefinition) const {
  return root_ ? root_->resolveUriForName(name, ignoreDefinition) : -1;
}

// Returns empty without an error when the name or filter does not match, and the caller turns that
// into "Unknown field". URIs are resolved first because the name comparison needs them.
ZemDcRef<ZemDcField> ZemDcXmlDoc::getElement(VobRc& rc, ZemDcXmlId& id, uint32_t options) {
  if (!root_ || !rootId_) return ZemDcRef<ZemDcField>();
  if (options_ & DOC_NAMESPACES) {
    root_->resolveUri(rc, id);
    if (rc.isError()) return ZemDcRef<ZemDcField>();
  }
  if (id.getName().fastCompare(rootId_->getName()) != 0) return ZemDcRef<ZemDcField>();
  if (id.hasFilter() && !checkFilter(id)) return ZemDcRef<ZemDcField>();
  // Checked last, so a bad index is reported only for a step that does name the root.
  if (!id.isScalarIndex(options)) {
    zemDcSetRc(rc, ZEMRC_NOT_ARRAY,
               "Array subscript operator cannot be applied to the root element.");
    return ZemDcRef<ZemDcField>();
  }
  return ZemDcRef<ZemDcField>(static_cast<ZemDcField*>(root_));
}

// Needs a root field, which getElement has checked. For a filter k = "1" it fetches the root's
// attribute k and compares it with "1"; a failed fetch leaves the value empty, and its error stays
// local.
bool ZemDcXmlDoc::checkFilter(const ZemDcXmlId& id) {
  zemauto_ptr<ZemDcXmlId> attrId(new ZemDcXmlId(ZemDcXmlId::ID_ATTR, id.getFilterName()));
  VobRc ignored;
  ZemDcRef<ZemDcField> attr = root_->getXmlField(ignored, attrId, 0);
  ZemDcObjectRef attrValue;
  if (attr && attr->canCast(ZEMDC_XMLATTR)) attrValue = attr;
  return ZemDcComparable::equal(attrValue, id.getFilterValue(), nullptr) ==
         ZemDcComparable::EQ_EQUAL;
}

// Only instruction fields are made per lookup and can be deleted when unreferenced; the root stays
// until setRoot or the destructor replaces or deletes it.
void ZemDcXmlDoc::freeChild(ZemDcXmlField* child) {
  if (child->canCast(ZEMDC_XMLPISINGLE)) delete child;
}

uint32_t ZemDcXmlDoc::getNumOfFields(uint32_t) const { return 1; }

ZemDcRef<ZemDcField> ZemDcXmlDoc::getFieldAt(VobRc&, uint32_t index, uint32_t) {
  return index == 0 && root_ ? ZemDcRef<ZemDcField>(static_cast<ZemDcField*>(root_))
                             : ZemDcRef<ZemDcField>();
}

// Takes over both objects. Passing the current root or identifier again keeps it, and the old
// field is deleted before the identifier it may still read.
void ZemDcXmlDoc::setRoot(zemauto_ptr<ZemDcXmlId>& id, zemauto_ptr<ZemDcXmlElem>& root) {
  ZemDcXmlElem* newRoot = root.release();
  ZemDcXmlId* newId = id.release();
  if (root_ != newRoot) delete root_;
  if (rootId_ != newId) delete rootId_;
  root_ = newRoot;
  rootId_ = newId;
}

void ZemDcXmlDoc::setDoc(XERCES_CPP_NAMESPACE::DOMDocument* dom) {
  if (dom_ && dom_ != dom) {
    // The fields must let go of their nodes before the old DOM is released.
    if (root_) root_->setDirty();
    dom_->release();
  }
  dom_ = dom;
  domReleased_ = false;
}
