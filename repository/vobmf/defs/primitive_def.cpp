/*
 * Sets the defaults shared by string, binary, date-time and number definitions, and turns a pad
 * literal into the single unit that stripPads removes. A pad may be a character literal, possibly
 * escaped, or two hexadecimal digits; references are refused. Pad errors are reported through the
 * VobRc argument with 0 or a partial value returned, so callers must look at the code and not at
 * the result. The date-time presentation setters also switch the format, whereas the binary one
 * leaves it alone.
 */
#include "vobmf/primitive_def.h"

#include "digit_value.h"
#include "mf_raise.h"
#include "vobmf/def_refs.h"

VOB_RTTI_DEFINE(VobPrimitiveDefImpl, VobRawDefImpl)
VOB_RTTI_DEFINE(VobStringDefImpl, VobPrimitiveDefImpl)
VOB_RTTI_DEFINE(VobBinaryDefImpl, VobPrimitiveDefImpl)
VOB_RTTI_DEFINE(VobDateTimeDefImpl, VobPrimitiveDefImpl)
VOB_RTTI_DEFINE(VobPrimitiveDef, VobDataDef)
VOB_RTTI_DEFINE(VobStringDef, VobPrimitiveDef)
VOB_RTTI_DEFINE(VobBinaryDef, VobPrimitiveDef)
VOB_RTTI_DEFINE(VobDateTimeDef, VobPrimitiveDef)

namespace {

constexpr uint32_t kInvalidValue = 21034;

char16_t characterPad(VobRc& rc, const std::u16string& text) {
  // A single unit is taken as it is, so a lone backslash is a valid pad and never reaches the
  // escape scanner.
  if (text.size() == 1) return text[0];
  VobUniString decoded;
  VobDataDef::scanString(rc, text, decoded);
  // Any code already in rc counts as a failure here, so rc should be clear on entry.
  if (rc.getRc() != 0) return 0;
  // `\n` is two units but decodes to one, unit 10, and passes; `ab` stays two and is refused.
  if (decoded.length() == 1) return decoded.toUString()[0];
  rc.setRc(kInvalidValue, VobStaticString{"Pad symbol can not be more than one symbol."});
  return 0;
}

char16_t binaryPad(VobRc& rc, const std::u16string& text) {
  if (text.size() != 2) {
    rc.setRc(kInvalidValue,
             VobStaticString{"HEX-encoded pad should contain two hexadecimal digits."});
    return 0;
  }
  int value = 0;
  for (const char16_t unit : text) {
    int digit = vobHexDigitValue(unit);
    if (digit < 0) {
      const std::u16string symbol(1, unit);
      rc.setRc(kInvalidValue, "HEX-encoded pad contains an invalid symbol: `" +
                                  vobToMbcs(symbol.data(), 1, false) + "`.");
      // A bad digit counts as 0 and the loop goes on, so `G1` reports an error yet returns 1. For
      // valid input, `20` gives 2 * 16 + 0 = 32.
      digit = 0;
    }
    value = value * 16 + digit;
  }
  return static_cast<char16_t>(value);
}

}  // namespace

// Primitives.

void VobPrimitiveDefImpl::init() {
  // These are stored with the default mark, unlike values given through a setter.
  m_format = Holder<Scope::Format>(Scope::TEXT, VOBHOLDER_DEFAULT);
  m_prefixType = Holder<Scope::PrefixType>(Scope::NONE, VOBHOLDER_DEFAULT);
  m_lengthOptions = Holder<int32_t>(0, VOBHOLDER_DEFAULT);
  // Any width from 0 upwards is accepted until a narrower one is set.
  resetWidth(VobRange(0, VobRange::kUnbounded));
  setDefaultJustify();
}

void VobPrimitiveDefImpl::setDefaultJustify() { resetJustify(Scope::LEFT); }

char16_t VobPrimitiveDefImpl::padToUChar(VobRc& rc) const {
  // Callers must check that a pad is set first, as stripPads does.
  VOBMF_CHECK(m_pad.hasValue(), "Internal error: pad().hasValue()");
  const VobSyntaxObject& pad = m_pad.value();
  switch (pad.type()) {
    case VobSyntaxObjectScope::CHARACTER:
      return characterPad(rc, pad.value().value());
    case VobSyntaxObjectScope::BINARY:
      return binaryPad(rc, pad.value().value());
    default:
      rc.setRc(kInvalidValue, VobStaticString{"Pad symbol can be specified as literal only."});
      return 0;
  }
}

void VobPrimitiveDefImpl::stripPads(VobRc& rc, VobUniString& text) const {
  if (!m_pad.hasValue()) return;
  const char16_t pad = padToUChar(rc);
  // The cast needs both justify enumerations to keep the same numeric values.
  text = text.stripPads(static_cast<VobUniString::Justify>(m_justify.value()), pad);
}

std::vector<VobRefImpl*> VobPrimitiveDefImpl::getRefs() {
  // Adds the length and pad slots to what the raw definition already gathers.
  std::vector<VobRefImpl*> refs = VobRawDefImpl::getRefs();
  appendRefs(refs, m_length);
  appendRefs(refs, m_pad);
  return refs;
}

const VobPrimitiveDefImpl& VobPrimitiveDef::primitiveImpl() const {
  // The cast only reaches the non-const helper; the result is const again.
  return vobRefCast<VobPrimitiveDefImpl>(const_cast<VobObjectImpl&>(impl()));
}

VobPrimitiveDefImpl& VobPrimitiveDef::primitiveImpl() {
  return vobRefCast<VobPrimitiveDefImpl>(impl());
}

const VobPrimitiveDef* VobPrimitiveDefRef::primitive() const {
  // An inline definition is held by the reference itself, any other is fetched through getPtr;
  // both are then narrowed to a primitive.
  return vobPtrCast<VobPrimitiveDef>(isInline() ? inlineObj() : getPtr());
}

std::ostream& operator<<(std::ostream& os, const VobDataDefRef& ref) { return os << ref.print(); }

std::ostream& operator<<(std::ostream& os, const VobGroupItemRef& ref) { return os << ref.name(); }

// Strings.

VobStringDefImpl::VobStringDefImpl() { setFormat(Scope::TEXT); }

VobObject* VobStringDefImpl::makePeer() { return new VobStringDef(*this); }

// Binaries.

VobBinaryDefImpl::VobBinaryDefImpl() {
  setFormat(Scope::BINARY);
  m_textPresentation = Holder<Presentation>(VobBinaryDefScope::HEX, VOBHOLDER_DEFAULT);
  m_maxLineLength = Holder<int32_t>(0, VOBHOLDER_DEFAULT);
}

void VobBinaryDefImpl::setTextPresentation(Presentation presentation) {
  m_textPresentation = presentation;
  // A line length that already has a value is kept when the presentation changes.
  if (!m_maxLineLength.hasValue()) setDefaultMaxLineLength();
}

void VobBinaryDefImpl::setDefaultMaxLineLength() {
  int32_t length = 0;
  // In text format HEX gives 1000 and other presentations 76; in binary format the length is 0.
  if (format().value() == Scope::TEXT)
    length = m_textPresentation.value() == VobBinaryDefScope::HEX ? 1000 : 76;
  m_maxLineLength = Holder<int32_t>(length, VOBHOLDER_DEFAULT);
}

VobObject* VobBinaryDefImpl::makePeer() { return new VobBinaryDef(*this); }

// Date-times.

void VobDateTimeDefImpl::setBinaryPresentation(Presentation presentation) {
  setFormat(Scope::BINARY);
  m_binaryPresentation = presentation;
}

void VobDateTimeDefImpl::setTextPresentation(std::u16string pattern) {
  setFormat(Scope::TEXT);
  m_textPresentation = std::move(pattern);
}

VobObject* VobDateTimeDefImpl::makePeer() { return new VobDateTimeDef(*this); }
