/*
 * Implements the identifier of an XML element, attribute, document or processing instruction: a
 * type, a name, an optional index and an optional filter. The constructors that take these pieces
 * validate them and raise on a bad name or index, whereas copies take over values without checking
 * again. Copying a filter value goes through takeValue(), which either shares or clones it
 * depending on a mark set with setCopyOnShare().
 */
#include "names/name_errors.h"
#include "zemdata/array.h"
#include "zemdata/field_path.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_name.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

ZemDcXmlId::ZemDcXmlId(Type type, const ZemDcXmlName& name, int32_t index)
    : type_(type), index_(index), name_(name) {
  // The check comes after the members are set and raises on failure, so no object with a bad name
  // or index is left behind.
  validateAll();
}

ZemDcXmlId::ZemDcXmlId(const ZemDcXmlName& name, const ZemDcXmlName& filterName,
                       const ZemDcRef<ZemDcValue>& filterValue, int32_t index)
    : ZemDcXmlId(ID_ELEM, name, filterName, filterValue, index) {}

ZemDcXmlId::ZemDcXmlId(Type type, const ZemDcXmlName& name, const ZemDcXmlName& filterName,
                       const ZemDcRef<ZemDcValue>& filterValue, int32_t index)
    : type_(type), index_(index), name_(name), filterName_(filterName), filterValue_(filterValue) {
  validateAll();
}

// Turns a path step into an identifier. Only a filter name lacking "@" is reported through rc, and
// construction goes on after it; an unsuitable step type, index or name raises.
ZemDcXmlId::ZemDcXmlId(VobRc& rc, const ZemDcPathItem& step, bool namespaces) {
  const VobUniString& field = step.getField();
  switch (step.getType()) {
    case ZemDcPathItem::TYPE_FIELD:
      type_ = step.isAttribute() ? ID_ATTR : ID_ELEM;
      // For an attribute the "@" is cut off here, as the type already records it. Document and pi
      // steps set no name, so name_ stays empty and passes validation.
      setFieldName(name_, step.isAttribute() ? field.substr(1) : field, namespaces);
      break;
    case ZemDcPathItem::TYPE_DOC:
      type_ = ID_DOC;
      break;
    case ZemDcPathItem::TYPE_PI:
      type_ = ID_PI;
      break;
    default:
      zemThrowCheck("step is a field, document or pi step", __LINE__, "zemdata/zemdcnm");
  }
  index_ = step.hasIndex() ? step.getIndex() : -1;
  validateIndex(index_);
  if (step.hasFilter()) {
    const VobUniString& filter = step.getFilterName();
    if (filter[0] != u'@')
      rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_FIELD_NAME),
               VobStaticString{"XML filter field should be attribute."});
    // Drops the first character whatever it is, so after the complaint above "xtype" still yields
    // the filter name "type".
    setFieldName(filterName_, filter.substr(1), namespaces);
    filterValue_ = step.getFilterValue();
  }
  name_.validate();
  filterName_.validate();
}

// Copies names and filter text with the given heap and hands the same heap on for a possible clone
// of the filter value. The copy-on-share mark is not taken over by a copy.
ZemDcXmlId::ZemDcXmlId(const VobFastHeapRef& heap, const ZemDcXmlId& other)
    : type_(other.type_),
      index_(other.index_),
      name_(heap, other.name_),
      filterName_(heap, other.filterName_),
      filterText_(heap, other.filterText_),
      nameDeclPos_(other.nameDeclPos_),
      filterDeclPos_(other.filterDeclPos_) {
  takeValue(other, heap);
}

ZemDcXmlId::ZemDcXmlId(const ZemDcXmlId& other)
    : type_(other.type_),
      index_(other.index_),
      name_(other.name_),
      filterName_(other.filterName_),
      filterText_(other.filterText_),
      nameDeclPos_(other.nameDeclPos_),
      filterDeclPos_(other.filterDeclPos_) {
  takeValue(other, VobFastHeapRef());
}

ZemDcXmlId& ZemDcXmlId::operator=(const ZemDcXmlId& other) {
  if (this == &other) return *this;
  type_ = other.type_;
  index_ = other.index_;
  name_ = other.name_;
  filterName_ = other.filterName_;
  filterText_ = other.filterText_;
  nameDeclPos_ = other.nameDeclPos_;
  filterDeclPos_ = other.filterDeclPos_;
  takeValue(other, VobFastHeapRef());
  return *this;
}

ZemDcXmlId::~ZemDcXmlId() = default;

// A marked source keeps its filter value to itself: copies get a clone.
void ZemDcXmlId::takeValue(const ZemDcXmlId& other, const VobFastHeapRef& heap) {
  filterValue_ =
      other.copyOnShare_ ? zemDcCloneAsValue(other.filterValue_, heap) : other.filterValue_;
}

void ZemDcXmlId::validateAll() const {
  name_.validate();
  filterName_.validate();
  validateIndex(index_);
}

void ZemDcXmlId::setFilter(const ZemDcXmlName& name, const ZemDcRef<ZemDcValue>& value) {
  filterName_ = name;
  filterValue_ = value;
}

bool ZemDcXmlId::isScalarIndex(uint32_t options) const {
  // -1 means no index and is scalar under any options; 0 is accepted only if the caller sets
  // ZERO_IS_SCALAR.
  return index_ == -1 || (index_ == 0 && (options & ZemDcOptions::ZERO_IS_SCALAR));
}

VobUniString ZemDcXmlId::getFilterString() const {
  // An explicit filter text wins, and then the value is not shown as a string; without text or
  // value there is nothing to convert.
  if (!filterText_.empty() || !filterValue_) return VobUniString();
  ZemDcRef<ZemDcString> text{filterValue_.toObjectRef()};
  // The conversion can give a null reference, which is answered with an empty string.
  return text ? VobUniString(text->getString()) : VobUniString();
}

// Names and filter text carry marks of their own, so they must be set along with this one. The
// filter value has none here; takeValue() looks at copyOnShare_ instead.
void ZemDcXmlId::setCopyOnShare() {
  copyOnShare_ = true;
  name_.setCopyOnShare();
  filterName_.setCopyOnShare();
  filterText_.setCopyOnShare(true);
}

void ZemDcXmlId::validateIndex(int32_t index) {
  if (index == -1) return;
  VobRc rc;
  // checkIndex() reports through a local return code, which is turned into a raised error because
  // callers such as the constructors have no other way to refuse the object.
  ZemDcArray::checkIndex(rc, index, 0);
  if (rc.isError())
    zemDcRaiseNameError(ZEMRC_INVALID_INDEX, rc.getMsg(), __LINE__, "ZemDcXmlId::validateIndex");
}

// Removes at most one leading "@". With "@@id" the constructor has already cut the first, so this
// takes the second and leaves "id".
void ZemDcXmlId::setFieldName(ZemDcXmlName& target, const VobUniString& text, bool namespaces) {
  const bool at = !text.empty() && text[0] == u'@';
  target = ZemDcXmlName(at ? text.substr(1) : text, namespaces);
}
