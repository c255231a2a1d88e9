#include "core/rc_set.h"
#include "fields/xml_complex_types.h"
#include "zemdata/complex_type.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_name.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

namespace {

// The checks of a qualified-name value; their messages are kept even by a
// return code of the null kind.
void checkQName(VobRc& rc, const ZemDcXmlName& name) {
  name.validate(rc);
  if (rc.isError()) {
    rc.changeRc(static_cast<int32_t>(ZEMRC_INVALID_QNAME));
  } else if (name.empty()) {
    rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_QNAME), VobStaticString{"Empty QName."});
  } else if (!name.getPrefix().empty() && name.getUri().isNoNamespace()) {
    rc.setRc(static_cast<int32_t>(ZEMRC_INVALID_QNAME),
             VobStaticString{"QName can't have prefix if is out of any namespace."});
  }
}

}  // namespace

ZemDcXmlQName::ZemDcXmlQName(VobRc& rc, const ZemDcXmlName& name) : name_(name) {
  if (!name.isQName()) zemThrowCheck("qname.isQName()", __LINE__, "zemdata/zemdcnm");
  checkQName(rc, name_);
}

ZemDcXmlQName::ZemDcXmlQName(const ZemDcXmlQName& other)
    : ZemDcObject(), ZemDcComparable(), ZemDcValue(), name_(other.name_) {}

ZemDcXmlQName::~ZemDcXmlQName() = default;

ZemDcRef<ZemDcXmlQName> ZemDcXmlQName::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                                  const VobUniString& text, uint32_t) {
  const uint32_t semicolon = text.find_first_of(u';');
  ZemDcXmlName name(semicolon == VobUniString::npos ? text : text.substr(0, semicolon), true);
  name.validate(rc);
  if (rc.isError()) return ZemDcRef<ZemDcXmlQName>();
  if (name.empty()) {
    zemDcSetRc(rc, ZEMRC_CONVERSION_FAILED, "Invalid QName value in XML: QName is empty string.");
    return ZemDcRef<ZemDcXmlQName>();
  }
  if (semicolon != VobUniString::npos) name.setUri(ZemDcUri(text.substr(semicolon + 1)));
  return zemDcCreate<ZemDcXmlQName>(heap, rc, name);
}

const ZemDcComplexType& ZemDcXmlQName::getComplexType() const {
  return ZemDcXmlComplexTypes::qname();
}

ZemDcObjectRef ZemDcXmlQName::clone(const VobFastHeapRef& heap, uint32_t) const {
  VobNullRc dropped;
  return ZemDcObjectRef(zemDcCreate<ZemDcXmlQName>(heap, dropped, name_));
}

ZemDcComparable::EqualResult ZemDcXmlQName::equal(const ZemDcObjectRef& other,
                                                  const ZemDcCompareParams*) const {
  ZemDcRef<ZemDcXmlQName> qname(other);
  if (!qname) return EQ_NOT_COMPARABLE;
  const ZemDcXmlName& theirs = qname->name_;
  if (name_.getUri().fastCompare(theirs.getUri()) != 0) return EQ_NOT_EQUAL;
  const bool same = name_.getUri().isUnknown() ? name_.getName().compare(theirs.getName()) == 0
                                               : name_.getLocalPart() == theirs.getLocalPart();
  return same ? EQ_EQUAL : EQ_NOT_EQUAL;
}

ZemDcRef<ZemDcString> ZemDcXmlQName::toString(const VobFastHeapRef& heap, uint32_t) const {
  VobUniString text = name_.getName();
  if (!name_.getUri().isUnknown()) {
    text.append(u';');
    text.append(name_.getUri().get());
  }
  return zemDcCreate<ZemDcString>(heap, text);
}
