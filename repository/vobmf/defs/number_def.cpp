/*
 * Describes numbers in text or binary form and works out their width where the presentation fixes
 * it. The allows methods tell which properties make sense for the current format and presentation.
 * Packed and zoned decimals take their width from the digit count, and zoned ones also from the
 * sign position. Each setter that affects this recomputes the width, so they may be called in any
 * order.
 */
#include "vobmf/number_def.h"

#include <algorithm>

VOB_RTTI_DEFINE(VobNumberDefImpl, VobPrimitiveDefImpl)
VOB_RTTI_DEFINE(VobNumberDef, VobPrimitiveDef)

namespace {

// Widths in bytes, indexed by the binary presentations that precede PACKED_DECIMAL, so the order
// must match that enumeration.
constexpr int32_t kByteSizes[] = {1, 1, 2, 2, 4, 4, 8, 8, 4, 8};

bool isSeparateSign(int32_t position) { return position == 3 || position == 4; }

}  // namespace

VobNumberDefImpl::VobNumberDefImpl() { setDefaultJustify(); }

// The base's set-up runs before this class exists, so the constructor
// calls this again.
void VobNumberDefImpl::setDefaultJustify() { resetJustify(Scope::RIGHT); }

bool VobNumberDefImpl::allowsWidth() const {
  // Zoned decimals are left out because their width is derived from the digits.
  return isTextFormat() && !isTextPresentation(VobNumberDefScope::ZONED_DECIMAL);
}

bool VobNumberDefImpl::allowsByteOrder() const {
  return isBinaryFormat() && !isBinaryPresentation(VobNumberDefScope::PACKED_DECIMAL);
}

bool VobNumberDefImpl::allowsTextPattern() const {
  return isTextPresentation(VobNumberDefScope::INTEGER) ||
         isTextPresentation(VobNumberDefScope::DECIMAL_IMPLICIT) ||
         isTextPresentation(VobNumberDefScope::DECIMAL_EXPLICIT);
}

bool VobNumberDefImpl::allowsPointLocation() const {
  if (isTextFormat())
    return isTextPresentation(VobNumberDefScope::DECIMAL_IMPLICIT) ||
           isTextPresentation(VobNumberDefScope::ZONED_DECIMAL);
  return isBinaryFormat() && isBinaryPresentation(VobNumberDefScope::PACKED_DECIMAL);
}

bool VobNumberDefImpl::allowsNumberOfDigits() const {
  if (isTextFormat()) return isTextPresentation(VobNumberDefScope::ZONED_DECIMAL);
  return isBinaryFormat() && isBinaryPresentation(VobNumberDefScope::PACKED_DECIMAL);
}

void VobNumberDefImpl::setTextPresentation(Text presentation) {
  setFormat(Scope::TEXT);
  m_textPresentation = presentation;
  updatePackedZonedWidth();
}

void VobNumberDefImpl::setBinaryPresentation(const Holder<Binary>& presentation) {
  setFormat(Scope::BINARY);
  m_binaryPresentation = presentation;
  const Binary value = presentation.value();
  if (value == VobNumberDefScope::PACKED_DECIMAL)
    updatePackedZonedWidth();
  else if (value >= 0 && value < VobNumberDefScope::PACKED_DECIMAL)
    setFixedWidth(kByteSizes[value]);
}

void VobNumberDefImpl::setNumberOfDigits(int32_t digits) {
  m_numberOfDigits = digits;
  updatePackedZonedWidth();
}

void VobNumberDefImpl::setSignPosition(int32_t position) {
  m_signPosition = position;
  updatePackedZonedWidth();
}

void VobNumberDefImpl::setFixedWidth(int32_t width) { resetWidth(VobRange(width)); }

int64_t VobNumberDefImpl::decimalPlaces(int32_t digits, int32_t location) {
  // For 3 digits, location -2 gives 5, location 5 gives 5 and location 2 gives 3. Widening to 64
  // bits first keeps the subtraction from overflowing.
  return location < 0 ? int64_t{digits} - location : std::max<int64_t>(digits, location);
}

void VobNumberDefImpl::updatePackedZonedWidth() {
  // Without a usable digit count the width stays as it was.
  if (m_numberOfDigits.hasError()) return;
  const Scope::Format formatValue = format().value();
  if (formatValue == Scope::BINARY &&
      m_binaryPresentation.value() == VobNumberDefScope::PACKED_DECIMAL) {
    if (m_signPosition.hasError()) return;
    // Two digits share a byte and the sign takes a half byte, so 4 and 5 digits both need 3 bytes.
    setFixedWidth(m_numberOfDigits.value() / 2 + 1);
  } else if (formatValue == Scope::TEXT &&
             m_textPresentation.value() == VobNumberDefScope::ZONED_DECIMAL) {
    // Zoned digits take one byte each: 5 digits give 5, or 6 when the sign has a byte of its own.
    setFixedWidth(m_numberOfDigits.value() + (isSeparateSign(m_signPosition.value()) ? 1 : 0));
  }
}

VobObject* VobNumberDefImpl::makePeer() { return new VobNumberDef(*this); }

VobCountRef<VobNumberDef> VobNumberDef::createNew() {
  VobCountRef<VobObjectImpl> impl = new VobNumberDefImpl;
  return &vobRefCast<VobNumberDef>(*impl->getPeer());
}
