// Moving through the field tree and changing its shape: children, lookup by
// path, array elements and length, parent, default value, emptying,
// formatted views, namespaces, character data and nil.
#include <string>

#include "core/trace.h"
#include "fields/field_raise.h"
#include "fields/null_impl.h"
#include "fields/typed_impl.h"
#include "vobutil/insert.h"
#include "zemdata/array.h"
#include "zemdata/field_path.h"
#include "zemdata/interfaces.h"
#include "zemdata/type_table.h"
#include "zemdata/xml_attr.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_base.h"
#include "zemdata/xml_typed_field.h"
#include "zemphf/zem_mh_field_impl.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

using zemphf::raiseField;
using zemphf::withPath;

namespace {

constexpr uint32_t kScalarAsArray = 0x800;

// The counts a table may hold; a list value (no field of its own) has no
// bounds.
ZemUtRange tableRange(const ZemDcRef<ZemDcArray>& array) {
  const ZemDcObjectRef object = array;
  const auto* table = static_cast<const ZemDcField*>(object->cast(ZemDcField::TYPE_ID));
  return table ? table->getArrayLenRange() : ZemUtRange(0, ZemUtRange::kUnbounded);
}

// A length the array cannot take.
[[noreturn]] void refuseLength(unsigned len, const VobUniString& path) {
  raiseField(ZEMRC_INVALID_INDEX,
             withPath(VobInsert::subst("Array length is out of range: %s",
                                       VobTextInsert(std::to_string(len)))
                          .c_str(),
                      path),
             "ZemMhFieldImpl::setArrayLen", __LINE__, VobError::API);
}

// A table of a fixed count (min and max alike) cannot hold more: refused
// here rather than when the message is written. Variable tables keep their
// checks for the write.
void checkFixedCount(const ZemDcRef<ZemDcArray>& array, unsigned len, const VobUniString& path) {
  const ZemUtRange range = tableRange(array);
  if (range.getMin() != range.getMax() || len <= range.getMax()) return;
  ZEMPHF_TRACE("ZemMhFieldImpl::checkFixedCount", << "len(" << len << ") ");
  refuseLength(len, path);
}

// A record table makes an element on demand at any index up to its most,
// and the write then refuses the whole message: a new element at or past
// the most it holds is refused at the call. XML arrays keep theirs, since
// a document is written whatever its schema's counts unless validated.
void checkNewElement(const ZemDcRef<ZemDcArray>& array, unsigned index, const VobUniString& path) {
  if (index < array->getLen()) return;
  const ZemDcObjectRef object = array;
  if (!object->cast(ZEMDC_RAWARRAY)) return;
  const ZemUtRange range = tableRange(array);
  if (range.isUnbounded() || index < range.getMax()) return;
  ZEMPHF_TRACE("ZemMhFieldImpl::checkNewElement", << "index(" << index << ") ");
  raiseField(
      ZEMRC_INVALID_INDEX,
      withPath(VobInsert::subst("Invalid array index: %s. The array holds at most %s elements.",
                                VobTextInsert(std::to_string(index)),
                                VobTextInsert(std::to_string(range.getMax())))
                   .c_str(),
               path),
      "ZemMhFieldImpl::at", __LINE__, VobError::API);
}

// A path through a record table's element past its most reaches one the
// data core made on demand, as at() would: refused the same way, each
// table on the way from the field the path starts at (XML arrays are not
// looked at). A record element's parent is the table's group; the table
// is its child of the element's name.
void checkPathElements(const ZemDcRef<ZemDcField>& found, const ZemDcObjectRef& start) {
  for (ZemDcRef<ZemDcField> field = found; field && ZemDcObjectRef(field).get() != start.get();
       field = field->getParent()) {
    const int32_t index = field->getArrayIndex();
    const ZemDcRef<ZemDcField> parent = field->getParent();
    if (index < 0 || !parent || !ZemDcObjectRef(field)->cast(ZEMDC_RAWFIELD)) continue;
    const ZemDcRef<ZemDcQueriable> group{ZemDcObjectRef(parent)};
    if (!group) continue;
    ZemDcPathItem step;
    field->getPathItem(step);
    ZemDcPath path;
    path.push_back(ZemDcPathItem(ZemDcPathItem::TYPE_FIELD, step.getField(), -1, VobUniString(),
                                 ZemDcRef<ZemDcValue>()));
    VobRc rc;
    const ZemDcRef<ZemDcField> table = group->getField(rc, path, 0);
    const ZemDcRef<ZemDcArray> array{ZemDcObjectRef(table)};
    if (rc.getRc() == 0 && array)
      checkNewElement(array, static_cast<unsigned>(index),
                      VobUniString(u"\nField: " + table->getPath().toUString()));
  }
}

}  // namespace

unsigned ZemMhFieldImpl::getNumOfFields(unsigned options) const {
  const uint32_t o = zemMhCheckFeatureOpt(options, ZemField::GET_SCHEMA_FIELDS);
  if (defaultValue_) return 0;
  ZemDcRef<ZemDcGroup> group(object_);
  return group ? group->getNumOfFields(o) : 0;
}

ZemMhFieldIface* ZemMhFieldImpl::getField(unsigned index, unsigned options) const {
  zemMhCheckIndex(index);
  const uint32_t o = zemMhCheckFeatureOpt(options, ZemField::GET_SCHEMA_FIELDS);
  VobRc rc;
  ZemDcRef<ZemDcGroup> group(rc, object_, 0);
  checkGroup(rc);
  ZemDcRef<ZemDcField> child = group->getFieldAt(rc, index, o);
  checkRc(rc);
  if (!child) return &ZemMhNullImpl::get();
  return make(child);
}

ZemMhFieldIface* ZemMhFieldImpl::getField(const VobUniString& name, ZemField::SearchOpt opt,
                                          bool find) const {
  zemMhCheckSearchOpt(opt);
  VobRc rc;
  ZemDcRef<ZemDcQueriable> queriable(rc, object_, 0);
  checkGroup(rc);
  ZemDcPath path;
  path.parse(rc, name);
  checkRc(rc);
  if (opt != ZemField::EXACT && !path.empty() &&
      path.begin()->getType() != ZemDcPathItem::TYPE_WILDCARD)
    path.push_front(ZemDcPathItem(ZemDcPathItem::TYPE_WILDCARD));
  uint32_t options = getDcOptions();
  if (opt == ZemField::UNIQUE) options |= ZemDcOptions::UNIQUE_MATCH;
  ZemDcRef<ZemDcField> found = queriable->getField(rc, path, options);
  if (find && rc.getRc() == static_cast<int32_t>(ZEMRC_UNKNOWN_FIELD)) return &ZemMhNullImpl::get();
  checkRc(rc);
  if (!found) return &ZemMhNullImpl::get();
  checkPathElements(found, object_);
  return make(found);
}

bool ZemMhFieldImpl::actingAsArray(const VobRc& rc) const {
  return rc.getRc() == static_cast<int32_t>(ZEMRC_UNSUPPORTED_TYPE) &&
         (createOptions_ & kScalarAsArray) != 0;
}

unsigned ZemMhFieldImpl::getArrayLen() const {
  VobRc rc;
  ZemDcRef<ZemDcArray> array(rc, object_, 0);
  if (actingAsArray(rc)) return isEmpty() ? 0 : 1;
  checkArray(rc);
  return array->getLen();
}

void ZemMhFieldImpl::setArrayLen(unsigned len) {
  VobRc rc;
  ZemDcRef<ZemDcArray> array(rc, object_, 0);
  if (actingAsArray(rc) && len <= 1) {
    if (len == 0) setEmpty();
    return;
  }
  checkArray(rc);
  checkFixedCount(array, len, getPath());
  array->setLen(len);
  // An XML array that cannot make the elements asked for keeps its length.
  if (array->getLen() != len) refuseLength(len, getPath());
}

ZemMhFieldIface* ZemMhFieldImpl::at(unsigned index) const {
  zemMhCheckIndex(index);
  VobRc rc;
  ZemDcRef<ZemDcArray> array(rc, object_, 0);
  if (actingAsArray(rc) && index == 0) {
    const_cast<ZemMhFieldImpl*>(this)->capture();
    return const_cast<ZemMhFieldImpl*>(this);
  }
  checkArray(rc);
  checkNewElement(array, index, getPath());
  ZemDcObjectRef element = ZemDcArrayElement::getAt(rc, array, index, 0);
  checkRc(rc);
  if (!element) return &ZemMhNullImpl::get();
  return make(element);
}

ZemMhFieldIface* ZemMhFieldImpl::getParent() const {
  ZemDcRef<ZemDcField> field(object_);
  if (!field) return &ZemMhNullImpl::get();
  ZemDcRef<ZemDcField> parent = field->getParent();
  if (!parent) return &ZemMhNullImpl::get();
  const bool document =
      !parent->getParent() && ZemDcType::getType(parent->getClassId()).canCast(ZEMDC_XMLDOC);
  if (!document) return make(parent);
  VobRc rc;
  ZemDcRef<ZemDcXmlDoc> doc(rc, parent, ms_dcFlags);
  checkRc(rc);
  return make(doc);
}

ZemMhFieldIface* ZemMhFieldImpl::getDefault() const {
  ZemDcRef<ZemDcField> field(object_);
  if (!field) return &ZemMhNullImpl::get();
  VobRc rc;
  ZemDcObjectRef value = field->getDefaultValue(rc);
  checkRc(rc);
  if (!value) return &ZemMhNullImpl::get();
  return new ZemMhFieldImpl(value, true, createOptions_);
}

void ZemMhFieldImpl::setEmpty() {
  VobRc rc;
  ZemDcRef<ZemDcField> field(rc, object_, 0);
  checkReadOnly(rc);
  field->setNothing();
}

ZemMhFieldIface* ZemMhFieldImpl::applyFormat(const ZemFieldFormat& format) {
  const int f = format.getFormat();
  ZEMPHF_TRACE("ZemMhFieldImpl::applyFormat",
               << "this(" << static_cast<const void*>(this) << ") format(" << f << ") ");
  if (f == ZemFieldFormat::NONE) {
    capture();
    ZEMPHF_TRACE_RETURN(static_cast<const void*>(this));
    return this;
  }
  if (f < 0 || f > 2)
    raiseField(ZEMRC_INVALID_OPTIONS, "Field format is invalid: " + std::to_string(f) + " .",
               "ZemMhFieldImpl::applyFormat", __LINE__, VobError::API);
  const ZemField::Type type = getType();
  if (type != ZemField::TYPE_STRING && type != ZemField::TYPE_XMLELEM &&
      type != ZemField::TYPE_XMLATTR)
    raiseField(ZEMRC_INVALID_OPTIONS,
               withPath("Field format is invalid for this field.", getPath()),
               "ZemMhFieldImpl::applyFormat", __LINE__, VobError::API);
  ZemMhFieldIface* view = new ZemMhTypedImpl(object_, defaultValue_, createOptions_,
                                             static_cast<ZemFieldFormat::Format>(f));
  ZEMPHF_TRACE_RETURN(static_cast<const void*>(view));
  return view;
}

void ZemMhFieldImpl::declareNs(const VobUniString& name, const VobUniString& prefix,
                               const VobUniString& uri) {
  VobRc rc;
  ZemDcRef<ZemDcXmlElemBase> element(rc, object_, ms_dcFlags);
  checkRc(rc, ZEMRC_NOT_XML_ELEMENT, "declareNs() cannot be called for field of this type.");
  ZemDcPath path;
  path.parse(rc, name);
  checkRc(rc);
  element->declareNs(rc, path, prefix, uri, 0);
  checkRc(rc);
}

namespace {

// The object as the XML kind T (options ms_dcFlags); code with text when it
// is none.
template <typename T>
ZemDcRef<T> xmlView(const ZemMhFieldImpl& impl, int code, const char* text) {
  VobRc rc;
  ZemDcRef<T> view(rc, impl.getObject(), ZemMhFieldImpl::ms_dcFlags);
  impl.checkRc(rc, code, text);
  return view;
}

// A text that the view reads with a result code, checked.
template <typename T, typename Read>
VobUniString readText(const ZemMhFieldImpl& impl, const ZemDcRef<T>& view, Read read) {
  VobRc rc;
  VobUniString text = read(*view, rc);
  impl.checkRc(rc);
  return text;
}

constexpr const char* kNotXmlField = "Field is not an XML field.";
constexpr const char* kNotElement = "Field is not an XML element.";

}  // namespace

VobUniString ZemMhFieldImpl::getNsPrefix() {
  VobRc rc;
  const ZemDcRef<ZemDcXmlElem> element(rc, object_, ms_dcFlags);
  if (element)
    return readText(*this, element,
                    [](const ZemDcXmlElem& e, VobRc& r) { return e.getRealPrefix(r); });
  return readText(*this, xmlView<ZemDcXmlAttr>(*this, ZEMRC_NOT_XML_FIELD, kNotXmlField),
                  [](const ZemDcXmlAttr& a, VobRc& r) { return a.getRealPrefix(r); });
}

VobUniString ZemMhFieldImpl::getNsUri() {
  return readText(*this, xmlView<ZemDcXmlTypedField>(*this, ZEMRC_NOT_XML_FIELD, kNotXmlField),
                  [](const ZemDcXmlTypedField& f, VobRc& rc) { return f.getUri(rc); });
}

VobUniString ZemMhFieldImpl::getLocalPart() {
  return readText(*this, xmlView<ZemDcXmlTypedField>(*this, ZEMRC_NOT_XML_FIELD, kNotXmlField),
                  [](const ZemDcXmlTypedField& f, VobRc& rc) { return f.getLocalPart(rc); });
}

VobUniString ZemMhFieldImpl::getCharData() {
  return readText(*this, xmlView<ZemDcXmlElem>(*this, ZEMRC_NOT_XML_ELEMENT, kNotElement),
                  [](const ZemDcXmlElem& e, VobRc& rc) { return e.getCharData(rc); });
}

void ZemMhFieldImpl::setCharData(const VobUniString& text) {
  const ZemDcRef<ZemDcXmlElem> element =
      xmlView<ZemDcXmlElem>(*this, ZEMRC_NOT_XML_ELEMENT, kNotElement);
  VobRc rc;
  element->setCharData(rc, text);
  checkRc(rc);
}

void ZemMhFieldImpl::setNil() {
  const ZemDcRef<ZemDcXmlElem> element =
      xmlView<ZemDcXmlElem>(*this, ZEMRC_NOT_XML_ELEMENT, kNotElement);
  VobRc rc;
  element->setNil(rc);
  checkRc(rc);
}

bool ZemMhFieldImpl::isNil() const {
  return xmlView<ZemDcXmlElem>(*this, ZEMRC_NOT_XML_ELEMENT, kNotElement)->isNil();
}
