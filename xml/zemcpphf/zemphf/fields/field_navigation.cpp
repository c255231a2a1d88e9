// Moving through the field tree and changing its shape: children, lookup by
// path, array elements and length, parent, default value, emptying,
// formatted views, namespaces, character data and nil.
#include <string>

#include "core/trace.h"
#include "fields/field_raise.h"
#include "fields/null_impl.h"
#include "fields/typed_impl.h"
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
  array->setLen(len);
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
  ZEMPHF_TRACE("ZemMhFieldImpl::applyFormat", << "this(" << static_cast<const void*>(this)
                                              << ") format(" << f << ") ");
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
    raiseField(ZEMRC_INVALID_OPTIONS, withPath("Field format is invalid for this field.", getPath()),
               "ZemMhFieldImpl::applyFormat", __LINE__, VobError::API);
  ZemMhFieldIface* view =
      new ZemMhTypedImpl(object_, defaultValue_, createOptions_, static_cast<ZemFieldFormat::Format>(f));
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

VobUniString ZemMhFieldImpl::getNsPrefix() {
  VobRc rc;
  ZemDcRef<ZemDcXmlElem> element(rc, object_, ms_dcFlags);
  if (element) {
    VobUniString prefix = element->getRealPrefix(rc);
    checkRc(rc);
    return prefix;
  }
  VobRc attrRc;
  ZemDcRef<ZemDcXmlAttr> attribute(attrRc, object_, ms_dcFlags);
  checkRc(attrRc, ZEMRC_NOT_XML_FIELD, "Field is not an XML field.");
  VobUniString prefix = attribute->getRealPrefix(attrRc);
  checkRc(attrRc);
  return prefix;
}

VobUniString ZemMhFieldImpl::getNsUri() {
  VobRc rc;
  ZemDcRef<ZemDcXmlTypedField> field(rc, object_, ms_dcFlags);
  checkRc(rc, ZEMRC_NOT_XML_FIELD, "Field is not an XML field.");
  VobUniString uri = field->getUri(rc);
  checkRc(rc);
  return uri;
}

VobUniString ZemMhFieldImpl::getLocalPart() {
  VobRc rc;
  ZemDcRef<ZemDcXmlTypedField> field(rc, object_, ms_dcFlags);
  checkRc(rc, ZEMRC_NOT_XML_FIELD, "Field is not an XML field.");
  VobUniString local = field->getLocalPart(rc);
  checkRc(rc);
  return local;
}

namespace {

constexpr const char* kNotElement = "Field is not an XML element.";

}  // namespace

VobUniString ZemMhFieldImpl::getCharData() {
  VobRc rc;
  ZemDcRef<ZemDcXmlElem> element(rc, object_, ms_dcFlags);
  checkRc(rc, ZEMRC_NOT_XML_ELEMENT, kNotElement);
  VobUniString text = element->getCharData(rc);
  checkRc(rc);
  return text;
}

void ZemMhFieldImpl::setCharData(const VobUniString& text) {
  VobRc rc;
  ZemDcRef<ZemDcXmlElem> element(rc, object_, ms_dcFlags);
  checkRc(rc, ZEMRC_NOT_XML_ELEMENT, kNotElement);
  element->setCharData(rc, text);
  checkRc(rc);
}

void ZemMhFieldImpl::setNil() {
  VobRc rc;
  ZemDcRef<ZemDcXmlElem> element(rc, object_, ms_dcFlags);
  checkRc(rc, ZEMRC_NOT_XML_ELEMENT, kNotElement);
  element->setNil(rc);
  checkRc(rc);
}

bool ZemMhFieldImpl::isNil() const {
  VobRc rc;
  ZemDcRef<ZemDcXmlElem> element(rc, object_, ms_dcFlags);
  checkRc(rc, ZEMRC_NOT_XML_ELEMENT, kNotElement);
  return element->isNil();
}
