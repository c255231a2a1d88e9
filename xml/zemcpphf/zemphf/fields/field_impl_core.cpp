// The field implementation's members, guards, type and flag mapping, ranges
// and the argument checks of navigation.
#include <string>

#include "core/trace.h"
#include "fields/field_raise.h"
#include "vobutil/insert.h"
#include "zemdata/complex_type.h"
#include "zemdata/interfaces.h"
#include "zemdata/xml_elem.h"
#include "zemphf/zem_mh_field_impl.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

using zemphf::raiseField;
using zemphf::withPath;

// One set of flags shared by all field objects, not kept per field. Conversions and stores pass it
// to the data core, and getType and getFlags change their answers with its COMPAT_FORMATS bit, so
// changing it affects fields that already exist.
uint32_t ZemMhFieldImpl::ms_dcFlags = 0;

namespace {

// Bit of the create options that lets a scalar be used as an array of one. The navigation source
// declares the same constant for its own test, so the two values must stay equal.
constexpr uint32_t kScalarAsArray = 0x800;

// Looks through nested arrays to the type of the innermost element: an array of arrays of numbers
// gives the number type. An array with no known element type is returned as it is, which also ends
// the loop.
const ZemDcComplexType* elementType(const ZemDcObjectRef& object) {
  const ZemDcComplexType* type = &object->getComplexType();
  while (type->isSupportedType(ZEMDC_ARRAY) && type->getArrayElementType() != nullptr)
    type = type->getArrayElementType();
  return type;
}

}  // namespace

// The create options are kept whole, to be handed on to fields made from this one, and their
// scalar-as-array bit is also translated once into the data core's option for lookups.
ZemMhFieldImpl::ZemMhFieldImpl(const ZemDcObjectRef& object, bool defaultValue, unsigned options)
    : defaultValue_(defaultValue),
      object_(object),
      createOptions_(options),
      dcOptions_((options & kScalarAsArray) ? ZemDcOptions::ZERO_IS_SCALAR : 0) {}

ZemMhFieldImpl::~ZemMhFieldImpl() = default;

void ZemMhFieldImpl::capture() { ++count_; }

void ZemMhFieldImpl::release() {
  // The object deletes itself when the last reference goes, so it must be created with new, and a
  // caller must not touch it after its own release.
  if (--count_ == 0) delete this;
}

const VobFastHeapRef& ZemMhFieldImpl::getFastHeap() const {
  return object_ ? object_->getFastHeap() : VobFastHeap::getEmptyRef();
}

ZemMhFieldImpl* ZemMhFieldImpl::make(const ZemDcObjectRef& object) const {
  // A field reached from this one inherits the create options, so scalar-as-array behaviour
  // carries down the tree. It is never marked as a default value, even when made from one.
  return new ZemMhFieldImpl(object, false, createOptions_);
}

// Builds the suffix that withPath appends to error texts; the leading line break puts it on a line
// of its own. An object that is a bare value and not a field has no path and gives "#value".
VobUniString ZemMhFieldImpl::getPath() const {
  ZemDcRef<ZemDcField> field(object_);
  std::u16string text = u"\nField: ";
  if (!field) return VobUniString(text + u"#value");
  text += field->getPath().toUString();
  if (defaultValue_) text += u".#defaultValue";
  return VobUniString(text);
}

// Guards

void ZemMhFieldImpl::checkRc(const VobRc& rc, int code, const char* text) const {
  // A zero rc is success and returns at once, so callers can check after each data core call
  // without a test of their own.
  if (rc.getRc() == 0) return;
  ZEMPHF_TRACE("ZemMhFieldImpl::checkRc", << "rc(" << rc.getRc() << ") code(" << code << ") ");
  // A nonzero code replaces the one in rc, and a given text replaces its message; with 0 and null
  // the data core's own code and message are raised.
  const auto raised = static_cast<uint32_t>(code != 0 ? code : rc.getRc());
  raiseField(raised, withPath(text ? text : rc.getMsg(), getPath()), "ZemMhFieldImpl::checkRc",
             __LINE__);
}

void ZemMhFieldImpl::checkConv(const VobRc& rc) const {
  if (rc.getRc() == 0) return;
  ZEMPHF_TRACE("ZemMhFieldImpl::checkConv", << "rc(" << rc.getRc() << ") ");
  uint32_t code = static_cast<uint32_t>(rc.getRc());
  // The two tests build on each other. An unsupported type first becomes a failed conversion; if
  // the field is an array, that becomes ZEMRC_NOT_PRIMITIVE, which tells the caller to pick an
  // element first. An XML element keeps the conversion code even when it is an array. Other codes
  // pass unchanged.
  if (code == ZEMRC_UNSUPPORTED_TYPE) code = ZEMRC_CONVERSION_FAILED;
  if (code == ZEMRC_CONVERSION_FAILED && isArray() && !ZemDcRef<ZemDcXmlElem>(object_))
    code = ZEMRC_NOT_PRIMITIVE;
  checkRc(rc, static_cast<int>(code), nullptr);
}

void ZemMhFieldImpl::checkArray(const VobRc& rc) const {
  // A default value is refused even when its object is an array, so the array operations that call
  // this cannot work through it. Whatever code rc holds, the caller sees ZEMRC_NOT_ARRAY.
  if (rc.getRc() == 0 && !defaultValue_) return;
  ZEMPHF_TRACE("ZemMhFieldImpl::checkArray", << "rc(" << rc.getRc() << ") ");
  raiseField(ZEMRC_NOT_ARRAY, withPath("Field is not an array.", getPath()),
             "ZemMhFieldImpl::checkArray", __LINE__);
}

void ZemMhFieldImpl::checkGroup(const VobRc& rc) const {
  if (rc.getRc() == 0 && !defaultValue_) return;
  ZEMPHF_TRACE("ZemMhFieldImpl::checkGroup", << "rc(" << rc.getRc() << ") ");
  raiseField(ZEMRC_NOT_GROUP, withPath("Field is not a group.", getPath()),
             "ZemMhFieldImpl::checkGroup", __LINE__);
}

void ZemMhFieldImpl::checkReadOnly(const VobRc& rc) const {
  if (rc.getRc() == 0 && !defaultValue_) return;
  ZEMPHF_TRACE("ZemMhFieldImpl::checkReadOnly", << "rc(" << rc.getRc() << ") ");
  // An unsupported type means the object has no view that can be written, which is reported as
  // read-only, as is every default value. Any other failure goes on to checkRc and keeps its own
  // code.
  if (rc.getRc() == static_cast<int32_t>(ZEMRC_UNSUPPORTED_TYPE) || defaultValue_)
    raiseField(ZEMRC_READ_ONLY, withPath("Field is read-only.", getPath()),
               "ZemMhFieldImpl::checkReadOnly", __LINE__);
  checkRc(rc);
}

void zemMhInternalError() {
  ZEMPHF_TRACE("zemMhInternalError", );
  // raiseField does not return, so functions with a result can end in a call to this one without a
  // return statement.
  raiseField(ZEMRC_INTERNAL_ERROR, "", "zemMhInternalError", __LINE__);
}

uint32_t zemMhCheckFeatureOpt(unsigned options, unsigned allowed) {
  if (options == 0) return 0;
  // Any bit outside the allowed mask refuses the whole call, even if valid bits are set too. What
  // is returned is the data core's option, not the caller's bits.
  if (options & ~allowed) {
    ZEMPHF_TRACE("zemMhCheckFeatureOpt", << "options(" << options << ") ");
    raiseField(ZEMRC_INVALID_OPTIONS, "Unknown option specified: " + std::to_string(options) + ".",
               "zemMhCheckFeatureOpt", __LINE__, VobError::API);
  }
  return (options & ZemField::GET_SCHEMA_FIELDS) ? ZemDcOptions::LIST_DECLARED_FIELDS : 0;
}

void zemMhCheckIndex(unsigned index) {
  // The highest index accepted is 2147483647, the largest signed 32-bit value. A caller's -1
  // turned unsigned is 4294967295 and is refused here.
  if (index <= 0x7FFFFFFFu) return;
  ZEMPHF_TRACE("zemMhCheckIndex", << "index(" << index << ") ");
  raiseField(ZEMRC_INVALID_INDEX,
             VobInsert::subst("Index is out of range: %s", VobTextInsert(std::to_string(index))),
             "zemMhCheckIndex", __LINE__, VobError::API);
}

void zemMhCheckSearchOpt(int opt) {
  ZEMPHF_TRACE("zemMhCheckSearchOpt", << "opt(" << opt << ") ");
  // A range test, so it relies on the search options being consecutive values from EXACT to
  // UNIQUE; an option added outside that range would be refused.
  if (opt >= ZemField::EXACT && opt <= ZemField::UNIQUE) return;
  raiseField(ZEMRC_INVALID_OPTIONS,
             "ZemField search option is invalid: " + std::to_string(opt) + " .",
             "zemMhCheckSearchOpt", __LINE__, VobError::API);
}

// Names, types and flags

VobUniString ZemMhFieldImpl::getName() {
  if (defaultValue_) return VobUniString(u"#defaultValue");
  return ZemDcField::getDiagnosticName(object_);
}

ZemField::Type ZemMhFieldImpl::getType() {
  // An array reports the type of its elements; that it is an array shows only in getFlags.
  const ZemDcComplexType& t = *elementType(object_);
  const bool compat = (ms_dcFlags & ZemDcOptions::COMPAT_FORMATS) != 0;
  if (t.getType() == ZEMDC_ANY) return ZemField::TYPE_NONE;
  // The first match wins, so the order is part of the result. String and group come last, so a
  // type that also supports a more specific kind is reported as that kind.
  if (t.isSupportedType(ZEMDC_NUMBER)) return ZemField::TYPE_NUMBER;
  if (t.isSupportedType(ZEMDC_DURATION)) return ZemField::TYPE_DURATION;
  if (t.isSupportedType(ZEMDC_GBASE)) return ZemField::TYPE_DATE;
  if (t.isSupportedType(ZEMDC_BINARY)) return ZemField::TYPE_BINARY;
  if (t.isSupportedType(ZEMDC_BOOLEAN)) return ZemField::TYPE_BOOL;
  // Without the compatibility flag an XML element or attribute is not reported as such, but falls
  // through to the type of its content.
  if (compat && t.isSupportedType(ZEMDC_XMLELEMBASE)) return ZemField::TYPE_XMLELEM;
  if (compat && t.isSupportedType(ZEMDC_XMLATTR)) return ZemField::TYPE_XMLATTR;
  if (t.isSupportedType(ZEMDC_XMLQNAME)) return ZemField::TYPE_QNAME;
  if (t.isSupportedType(ZEMDC_STRING)) return ZemField::TYPE_STRING;
  if (t.isSupportedType(ZEMDC_GROUP)) return ZemField::TYPE_GROUP;
  zemMhInternalError();
}

ZemField::NumericType ZemMhFieldImpl::getNumType() {
  static constexpr struct {
    ZemDcTypeId id;
    ZemField::NumericType type;
  } kRows[] = {{ZEMDC_DECIMAL, ZemField::NTYPE_DECIMAL},   {ZEMDC_DOUBLE, ZemField::NTYPE_DOUBLE},
               {ZEMDC_FLOAT, ZemField::NTYPE_FLOAT},       {ZEMDC_INT64, ZemField::NTYPE_INT64},
               {ZEMDC_UINT64, ZemField::NTYPE_UINT64},     {ZEMDC_INT32, ZemField::NTYPE_INT32},
               {ZEMDC_UINT32, ZemField::NTYPE_UINT32},     {ZEMDC_INT16, ZemField::NTYPE_INT16},
               {ZEMDC_UINT16, ZemField::NTYPE_UINT16},     {ZEMDC_INT8, ZemField::NTYPE_INT8},
               {ZEMDC_UINT8, ZemField::NTYPE_UINT8},       {ZEMDC_INTEGER, ZemField::NTYPE_INTEGER},
               {ZEMDC_BIGINTEGER, ZemField::NTYPE_INTEGER}};
  const ZemDcComplexType& t = *elementType(object_);
  // Rows are tried in order and the first supported id decides, so moving a row can change the
  // answer for a type that supports several. Both integer ids map to NTYPE_INTEGER, and a type
  // that matches no row gives NTYPE_NONE.
  for (const auto& row : kRows)
    if (t.isSupportedType(row.id)) return row.type;
  return ZemField::NTYPE_NONE;
}

ZemField::DateType ZemMhFieldImpl::getDateType() {
  static constexpr struct {
    ZemDcTypeId id;
    ZemField::DateType type;
  } kRows[] = {{ZEMDC_DATE, ZemField::DTYPE_DATE},
               {ZEMDC_TIME, ZemField::DTYPE_TIME},
               {ZEMDC_DATETIME, ZemField::DTYPE_DATETIME},
               {ZEMDC_GYEAR, ZemField::DTYPE_GYEAR},
               {ZEMDC_GYEARMONTH, ZemField::DTYPE_GYEARMONTH},
               {ZEMDC_GMONTH, ZemField::DTYPE_GMONTH},
               {ZEMDC_GMONTHDAY, ZemField::DTYPE_GMONTHDAY},
               {ZEMDC_GDAY, ZemField::DTYPE_GDAY}};
  const ZemDcComplexType& t = *elementType(object_);
  // Same first-match search as in getNumType; a type that is no date gives DTYPE_NONE and no
  // error.
  for (const auto& row : kRows)
    if (t.isSupportedType(row.id)) return row.type;
  return ZemField::DTYPE_NONE;
}

unsigned ZemMhFieldImpl::getFlags() const {
  unsigned flags = 0;
  // Starts from the outer type, unlike getType. Without compatibility formats an array of groups
  // is asked itself whether it is a group; with them its elements are asked, and FLAG_ARRAY is set
  // as well.
  const ZemDcComplexType* t = &object_->getComplexType();
  if (ms_dcFlags & ZemDcOptions::COMPAT_FORMATS) {
    // The group and XML bits of an array then describe its elements.
    while (t->isSupportedType(ZEMDC_ARRAY) && t->getArrayElementType() != nullptr) {
      flags |= ZemField::FLAG_ARRAY;
      t = t->getArrayElementType();
    }
  } else if (t->isSupportedType(ZEMDC_ARRAY)) {
    flags |= ZemField::FLAG_ARRAY;
  }
  if (t->isSupportedType(ZEMDC_GROUP)) flags |= ZemField::FLAG_GROUP;
  if (t->isSupportedType(ZEMDC_XMLELEMBASE)) flags |= ZemField::FLAG_XMLELEM;
  if (t->isSupportedType(ZEMDC_XMLATTR)) flags |= ZemField::FLAG_XMLATTR;
  if (t->isSupportedType(ZEMDC_XMLDOC)) flags |= ZemField::FLAG_XMLDOC;
  if (t->isSupportedType(ZEMDC_UNION)) flags |= ZemField::FLAG_UNION;
  if (isRoot()) flags |= ZemField::FLAG_ROOT;
  if (defaultValue_) flags |= ZemField::FLAG_DEFAULT_VALUE;
  return flags;
}

bool ZemMhFieldImpl::isArray() const {
  return object_->getComplexType().isSupportedType(ZEMDC_ARRAY);
}

// Goes through getFlags and so follows the compatibility flag for arrays, while isArray always
// looks at the outer type.
bool ZemMhFieldImpl::isGroup() const { return (getFlags() & ZemField::FLAG_GROUP) != 0; }

bool ZemMhFieldImpl::isRoot() const {
  ZemDcRef<ZemDcField> field(object_);
  // A bare value, which is no field and has no parent to ask, counts as a root too.
  return !field || !field->getParent();
}

bool ZemMhFieldImpl::isEmpty() const { return !object_->hasActualValue(); }

ZemUtRange ZemMhFieldImpl::getValueLenRange() {
  ZemDcRef<ZemDcField> field(object_);
  // A bare value has no declared limits, so its length may be anything from 0 up.
  return field ? field->getValueLenRange() : ZemUtRange(0, ZemUtRange::kUnbounded);
}

ZemUtRange ZemMhFieldImpl::getArrayLenRange() {
  ZemDcRef<ZemDcField> field(object_);
  // A bare value counts as exactly one occurrence.
  return field ? field->getArrayLenRange() : ZemUtRange(1, 1);
}

// Message operations have no meaning on a plain field.

ZemMhFieldIface* ZemMhFieldImpl::clone() const { zemMhInternalError(); }
VobUniString ZemMhFieldImpl::getFormatName() { zemMhInternalError(); }
VobUniString ZemMhFieldImpl::getXmlDocName() { zemMhInternalError(); }
void ZemMhFieldImpl::write(ZemDataBuffer&, const ZemMsgWriteOptions&) { zemMhInternalError(); }
const ZemEncoding& ZemMhFieldImpl::getLastEnc() const { zemMhInternalError(); }
