#include "zemdata/xml_name.h"

#include "vobutil/insert.h"
#include "zemdata/complex_type.h"
#include "zemdata/string_value.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"

namespace {

[[noreturn]] void raiseFieldName(const std::string& detail, int line) {
  zemThrow(ZEMRC_INVALID_FIELD_NAME, zemGetRcName(ZEMRC_INVALID_FIELD_NAME), ZEMOP_CORE,
           "ZEMOP_CORE", detail.c_str(), 0, line, "ZemDcXmlName", "$Revision: 1.3 $",
           "zemdata/zemdcnm", zemBuildDate(), nullptr, VobError::ERROR, 0, nullptr);
}

}  // namespace

int ZemDcUri::fastCompare(const ZemDcUri& other) const {
  const int mine = (state_ >> 1) & 1;
  const int theirs = (other.state_ >> 1) & 1;
  if (mine != theirs) return mine - theirs;
  return text_.fastCompare(other.text_);
}

ZemDcXmlName::ZemDcXmlName(const VobUniString& text, bool isQualified)
    : flags_(isQualified ? NAME_VALID | QUALIFIED : uint32_t{NAME_VALID}), name_(text) {
  if (!isQualified || !text.startsWith(u"uri(")) return;
  const uint32_t colon = text.find_last_of(u':');
  if (colon == VobUniString::npos)
    raiseFieldName(VobInsert::subst("Mising closing paren in field name '%s'.",
                                    VobUniInsert(text.toUString())),
                   __LINE__);
  // The text between "uri(" and the ")" before the last colon. The escapes
  // a URI may hold are resolved by the field layer's path parser.
  const uint32_t uriEnd = colon > 4 ? colon - 1 : 4;
  uri_.set(text.substr(4, uriEnd - 4));
  name_ = text.substr(colon + 1);
}

ZemDcXmlName::ZemDcXmlName(const VobUniString& prefix, const VobUniString& localPart)
    : flags_(PARTS_VALID | QUALIFIED), prefix_(prefix), localPart_(localPart) {}

void ZemDcXmlName::updateName() const {
  if (flags_ & NAME_VALID) return;
  if (!(flags_ & PARTS_VALID)) {
    name_ = VobUniString();
  } else {
    VobUniString joined = prefix_;
    if (!prefix_.empty()) joined.append(u':');
    joined.append(localPart_);
    name_ = joined;
  }
  flags_ |= NAME_VALID;
}

void ZemDcXmlName::updateParts() const {
  if (flags_ & PARTS_VALID) return;
  if (flags_ & NAME_VALID) {
    const uint32_t colon = name_.find_first_of(u':');
    if (colon == VobUniString::npos) {
      prefix_ = VobUniString();
      localPart_ = name_;
    } else {
      prefix_ = name_.substr(0, colon);
      localPart_ = name_.substr(colon + 1);
    }
  }
  flags_ |= PARTS_VALID;
}

bool ZemDcXmlName::empty() const { return getName().empty(); }

const VobUniString& ZemDcXmlName::getName() const {
  updateName();
  return name_;
}

const VobUniString& ZemDcXmlName::getPrefix() const {
  updateParts();
  return prefix_;
}

const VobUniString& ZemDcXmlName::getLocalPart() const {
  updateParts();
  return localPart_;
}

const VobUniString& ZemDcXmlName::getXmlPrefix() const {
  if (uri_.isNoNamespace()) return VobUniString::emptyString();
  return getPrefix();
}

VobUniString ZemDcXmlName::getXmlName() const {
  const VobUniString& prefix = getXmlPrefix();
  if (prefix.empty()) return getLocalPart();
  VobUniString joined = prefix;
  joined.append(u':');
  joined.append(getLocalPart());
  return joined;
}

void ZemDcXmlName::setName(const VobUniString& text, bool isQualified) {
  *this = ZemDcXmlName(text, isQualified);
}

void ZemDcXmlName::setPrefix(const VobUniString& prefix) {
  updateParts();
  prefix_ = prefix;
  flags_ = PARTS_VALID | QUALIFIED;
}

void ZemDcXmlName::setLocalPart(const VobUniString& localPart) {
  updateParts();
  localPart_ = localPart;
  flags_ = PARTS_VALID | QUALIFIED;
}

void ZemDcXmlName::setCopyOnShare() {
  name_.setCopyOnShare(true);
  prefix_.setCopyOnShare(true);
  localPart_.setCopyOnShare(true);
  uri_.setCopyOnShare();
}

// ---- the qualified-name value ----

ZemDcXmlQName::ZemDcXmlQName(VobRc&, const ZemDcXmlName& name) : name_(name) {}

ZemDcXmlQName::ZemDcXmlQName(const ZemDcXmlQName& other)
    : ZemDcObject(), ZemDcComparable(), ZemDcValue(), name_(other.name_) {}

ZemDcXmlQName::~ZemDcXmlQName() = default;

ZemDcRef<ZemDcXmlQName> ZemDcXmlQName::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                                  const VobUniString& text, uint32_t) {
  return zemDcCreate<ZemDcXmlQName>(heap, rc, ZemDcXmlName(text.trimWs(), true));
}

const ZemDcComplexType& ZemDcXmlQName::getComplexType() const {
  return ZemDcComplexTypeHelper::getValue(ZEMDC_XMLQNAME);
}

ZemDcObjectRef ZemDcXmlQName::clone(const VobFastHeapRef& heap, uint32_t options) const {
  return zemDcCloneValue(*this, heap, options, [this](const VobFastHeapRef& target) {
    VobNullRc rc;
    return ZemDcObjectRef(zemDcCreate<ZemDcXmlQName>(target, rc, name_));
  });
}

ZemDcComparable::EqualResult ZemDcXmlQName::equal(const ZemDcObjectRef& other,
                                                  const ZemDcCompareParams*) const {
  ZemDcRef<ZemDcXmlQName> qname(other);
  if (!qname) return EQ_NOT_COMPARABLE;
  const ZemDcXmlName& theirs = qname->name_;
  if (name_.getUri().isUnknown() || theirs.getUri().isUnknown())
    return name_.getName() == theirs.getName() ? EQ_EQUAL : EQ_NOT_EQUAL;
  const bool same = name_.getUri().getText() == theirs.getUri().getText() &&
                    name_.getLocalPart() == theirs.getLocalPart();
  return same ? EQ_EQUAL : EQ_NOT_EQUAL;
}

ZemDcRef<ZemDcString> ZemDcXmlQName::toString(const VobFastHeapRef& heap, uint32_t) const {
  return zemDcCreate<ZemDcString>(heap, name_.getName());
}

// ---- sub-field identifiers ----

void ZemDcXmlId::setFilter(const ZemDcXmlName& name, const VobUniString& text,
                           const ZemDcRef<ZemDcValue>& value) {
  if (!name.empty() && !name.getName().startsWith(u"@"))
    raiseFieldName("XML filter field should be attribute.", __LINE__);
  filterName_ = name;
  filterText_ = text;
  filterValue_ = value;
}

bool ZemDcXmlId::isScalarIndex(uint32_t options) const {
  return index_ == -1 || (index_ == 0 && (options & ZemDcOptions::ZERO_IS_SCALAR));
}

VobUniString ZemDcXmlId::getFilterString() const {
  if (!filterText_.empty() || !filterValue_) return VobUniString();
  ZemDcRef<ZemDcString> text{filterValue_.toObjectRef()};
  return text ? VobUniString(text->getString()) : VobUniString();
}
