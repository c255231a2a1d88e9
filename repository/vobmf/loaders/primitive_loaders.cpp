/*
 * Loads the string, number, binary and date-time formats, in layers. Each loader first calls
 * loadPrimitive, which reads the format and then what all of them share, partly through
 * loadRawDef; that part also serves groups. Only then does the loader read its own properties,
 * because the format just stored decides whether the text or the binary ones apply. All of them
 * read from the one helper that loadFormat created and checks at the end.
 */
#include "loader_support.h"
#include "vobcore/rdf/model.h"
#include "vobmf/mf_error_msg.h"
#include "vobmf/mf_factory.h"
#include "vobmf/mf_xlat_tables.h"
#include "vobmf/number_def.h"
#include "vobutil/text_conversion.h"

using namespace vobmf_loader;

namespace {

// Changes the letters A to Z only, so the result does not depend on the locale. The text is passed
// by value and the caller's string stays as it was.
std::u16string lowerAscii(std::u16string text) {
  for (char16_t& unit : text)
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
  return text;
}

}  // namespace

void VobMfFactory::loadRawDef(RdfHelper& helper, VobRawDefImpl& def) {
  VobTypeHolder<std::u16string> description;
  if (getLiteral(description, helper, P_DESCRIPTION, kOptional)) def.setDescription(description);
  if (def.allowsCodepage()) {
    if (const std::u16string* name = getLiteral(helper, P_CODEPAGE, kOptional)) {
      VobCodepage codepage;
      // "native" in any letter case leaves the codepage as constructed by default; any other name
      // is stored in its original spelling.
      if (lowerAscii(*name) != u"native") codepage.setName(*name);
      def.setCodepage(VobTypeHolder<VobCodepage>(codepage));
    }
  }
  getSyntaxObject(def.escape(), helper, P_ESCAPE, kOptional);
  getSyntaxObject(def.suffix(), helper, P_SUFFIX, kOptional);
  if (def.allowsByteOrder()) {
    if (const std::u16string* text = getLiteral(helper, P_BYTE_ORDER, kOptional)) {
      if (*text == u"native") {
        def.setByteOrder(VobTypeHolder<VobByteOrder>(VobByteOrder()));
      } else if (const int* value = VobMfXlatTables::rawByteOrder().lookupValue(
                     vobToMbcs(text->data(), static_cast<uint32_t>(text->size()), false))) {
        def.setByteOrder(
            VobTypeHolder<VobByteOrder>(VobByteOrder(static_cast<VobByteOrder::Type>(*value))));
      } else {
        // A text that is neither "native" nor in the table is reported, and no byte order is set.
        propertySyntaxError(getId(P_BYTE_ORDER), *text);
      }
    }
  }
}

void VobMfFactory::loadPrefix(const RdfResource& prefix, VobPrimitiveDefImpl& def) {
  using Scope = VobPrimitiveDefScope;
  RdfHelper helper(prefix, *this);
  readEnum(*this, def.prefixType(), VobMfXlatTables::pPrefixType(), helper, P_TYPE, kRequired);
  // A missing or unknown type counts as NONE, so neither a tag nor a length is looked for.
  const int32_t type = def.prefixType().hasValue() ? def.prefixType().value() : Scope::NONE;
  // The combined types pass both this test and the next one: LENGTH_TAG reads a tag and then a
  // length, just as TAG_LENGTH does. The order of the two in the message is recorded by the prefix
  // type alone.
  if (type == Scope::TAG || type == Scope::LENGTH_TAG || type == Scope::TAG_LENGTH)
    getSyntaxObject(def.tag(), helper, P_TAG, kRequired);
  if (type == Scope::LENGTH || type == Scope::LENGTH_TAG || type == Scope::TAG_LENGTH) {
    if (const RdfValue* length = getValue(helper, P_LENGTH, kRequired)) {
      if (length->isLiteral()) {
        def.length() = VobSyntaxObjectImpl(length->toLiteral()->value());
      } else {
        RdfHelper inner(*length->toResource(), *this);
        // The length options are in the same resource as the length, so the helper is checked only
        // after both have been read.
        initSyntaxObject(def.length(), inner, P_LENGTH);
        getEnum(def.lengthOptions(), VobMfXlatTables::pLenOptions(), inner, P_OPTIONS, kOptional);
        inner.checkUnexpected();
      }
    }
  }
  helper.checkUnexpected();
}

void VobMfFactory::loadPrimitive(RdfHelper& helper, VobPrimitiveDefImpl& def) {
  // Stored first, since the questions put to the definition further on are answered from what it
  // holds by then. Only a string may leave the format out.
  readEnum(*this, def.format(), VobMfXlatTables::pFormat(), helper, P_FORMAT,
           def.typeId() == VOB_DEF_STRING ? kOptional : kRequired);
  loadRawDef(helper, def);
  if (def.allowsWidth()) {
    getRange(def.width(), helper, P_WIDTH);
  } else if (getValue(helper, P_WIDTH, kOptional)) {
    // A width that the definition does not allow is reported and not stored.
    propertyError(P_WIDTH, "not supported");
  }
  readEnum(*this, def.justify(), VobMfXlatTables::pJustify(), helper, P_JUSTIFY, kOptional);
  getSyntaxObject(def.pad(), helper, P_PAD, kOptional);
  if (const RdfResource* prefix = getResource(helper, P_PREFIX, kOptional))
    loadPrefix(*prefix, def);
  getRestriction(def.restriction(), helper, P_RESTRICTION);
  getLiteral(def.defaultValue(), helper, P_DEFAULT_VALUE, kOptional);
}

VobCountRef<VobDataDefImpl> VobMfFactory::loadString(RdfHelper& helper) {
  VobCountRef<VobStringDefImpl> def = new VobStringDefImpl;
  // Has to be set before loadPrimitive: when the optional format is absent, readEnum leaves the
  // holder alone and this default remains.
  def->format() =
      VobTypeHolder<VobPrimitiveDefScope::Format>(VobPrimitiveDefScope::TEXT, VOBHOLDER_DEFAULT);
  loadPrimitive(helper, *def);
  return def.get();
}

void VobMfFactory::loadTextNumber(RdfHelper& helper, VobNumberDefImpl& number) {
  readEnum(*this, number.textPresentation(), VobMfXlatTables::nTextPresentation(), helper,
           P_PRESENTATION, kRequired);
  if (number.isTextPresentation(VobNumberDefScope::DECIMAL_EXPLICIT)) {
    // getChar also returns false for an empty text, so the default point is used then too, after
    // the error has been reported.
    if (!getChar(number.decimalPoint(), helper, P_DECIMAL_POINT, kOptional))
      number.decimalPoint() = VobTypeHolder<char16_t>(u'.', VOBHOLDER_DEFAULT);
  } else if (number.isTextPresentation(VobNumberDefScope::ZONED_DECIMAL)) {
    getEnum(number.signPosition(), VobMfXlatTables::nSignPosition(), helper, P_SIGN_POSITION,
            kOptional);
    VobTypeHolder<int32_t> blank;
    getEnum(blank, VobMfXlatTables::nBlankWhenZero(), helper, P_BLANK_WHEN_ZERO, kOptional);
    if (blank.hasValue()) number.setBlankWhenZero(blank.value() == 1);
  }
  if (number.allowsTextPattern()) {
    const bool pattern = getLiteral(number.textPattern(), helper, P_PATTERN, kOptional);
    const bool separator = getChar(number.groupSeparator(), helper, P_GROUP_SEPARATOR, kOptional);
    // The default comma needs three things: a pattern was given, no separator was read, and no
    // decimal point is held. The decimal point must therefore be settled before this step.
    if (!separator && pattern && !number.decimalPoint().hasValue())
      number.groupSeparator() = VobTypeHolder<char16_t>(u',', VOBHOLDER_DEFAULT);
  }
}

void VobMfFactory::checkDigits(VobNumberDefImpl& number, const VobTypeHolder<int32_t>& location,
                               const VobTypeHolder<int32_t>& digits) {
  // The caller has made sure that the digits hold a value; the location may be without one.
  const int32_t n = digits.value();
  if (n <= 0) {
    propertyError(P_NUMBER_OF_DIGITS, VobMfErrorMsg::numberOfDigitsInvalid(n));
    // With no usable digit count, neither the location is checked nor the width updated.
    return;
  }
  // A missing location counts as 0, so 5 digits without one are checked as decimalPlaces(5, 0).
  const int32_t p = location.hasValue() ? location.value() : 0;
  if (VobNumberDefImpl::decimalPlaces(n, p) > VobNumberDefImpl::kMaxDecimalPlaces)
    propertyError(P_DECIMAL_POINT_LOCATION, VobMfErrorMsg::pointLocInconsistent(p, n));
  // The width depends on values that loadPrimitive had not yet read, so it is updated here, even
  // when the location has just been reported.
  number.updatePackedZonedWidth();
}

VobCountRef<VobDataDefImpl> VobMfFactory::loadNumber(RdfHelper& helper) {
  VobCountRef<VobNumberDefImpl> number = new VobNumberDefImpl;
  loadPrimitive(helper, *number);
  // The presentation is read in these branches, ahead of the tests below that ask the number which
  // further properties it allows.
  if (number->isTextFormat()) {
    loadTextNumber(helper, *number);
  } else if (number->isBinaryFormat()) {
    // Read into a local holder because the number takes this presentation through a setter, which
    // is called only when a table text was found.
    VobTypeHolder<VobNumberDefScope::BinaryPresentation> presentation;
    if (readEnum(*this, presentation, VobMfXlatTables::nBinaryPresentation(), helper,
                 P_PRESENTATION, kRequired))
      number->setBinaryPresentation(presentation);
    // "none" marks a packed number without a sign.
    if (number->binaryPresentation().hasValue() &&
        number->binaryPresentation().value() == VobNumberDefScope::PACKED_DECIMAL)
      getEnum(number->signPosition(), VobMfXlatTables::nSignPosition(), helper, P_SIGN_POSITION,
              kOptional);
  }
  bool locationStored = false;
  if (number->allowsPointLocation()) {
    // True only says that the property was present. Its text may still have failed to parse, hence
    // the separate test for a value.
    locationStored = getInt(number->pointLocation(), helper, P_DECIMAL_POINT_LOCATION, kOptional);
    if (locationStored && number->pointLocation().hasValue() &&
        number->isTextPresentation(VobNumberDefScope::DECIMAL_IMPLICIT) &&
        number->pointLocation().value() < 0)
      propertyError(P_DECIMAL_POINT_LOCATION,
                    VobMfErrorMsg::pointLocNegative(number->pointLocation().value()));
  }
  // The digits are checked only if they parsed and the location holds no error; a faulty location
  // was already reported by getInt and would give the check nothing to compare with.
  if (number->allowsNumberOfDigits() &&
      getInt(number->numberOfDigits(), helper, P_NUMBER_OF_DIGITS, kRequired) &&
      number->numberOfDigits().hasValue() && !number->pointLocation().hasError())
    checkDigits(*number, number->pointLocation(), number->numberOfDigits());
  return number.get();
}

VobCountRef<VobDataDefImpl> VobMfFactory::loadBinary(RdfHelper& helper) {
  VobCountRef<VobBinaryDefImpl> binary = new VobBinaryDefImpl;
  loadPrimitive(helper, *binary);
  if (binary->isTextFormat()) {
    readEnum(*this, binary->textPresentation(), VobMfXlatTables::bTextPresentation(), helper,
             P_PRESENTATION, kRequired);
    // The default applies only when the property is absent. A text that is no integer makes getInt
    // return true, so the holder keeps the error instead.
    if (!getInt(binary->maxLineLength(), helper, P_MAX_LINE_LENGTH, kOptional))
      binary->setDefaultMaxLineLength();
  }
  return binary.get();
}

VobCountRef<VobDataDefImpl> VobMfFactory::loadDateTime(RdfHelper& helper) {
  VobCountRef<VobDateTimeDefImpl> dateTime = new VobDateTimeDefImpl;
  loadPrimitive(helper, *dateTime);
  if (dateTime->isBinaryFormat()) {
    readEnum(*this, dateTime->binaryPresentation(), VobMfXlatTables::dtBinaryPresentation(), helper,
             P_PRESENTATION, kRequired);
  } else if (dateTime->isTextFormat()) {
    // In text form the presentation is free text and is stored as written, while the binary form
    // above must match a table entry.
    getLiteral(dateTime->textPresentation(), helper, P_PRESENTATION, kRequired);
    getInt(dateTime->cutOffYear(), helper, P_CUT_OFF_YEAR, kOptional);
  }
  return dateTime.get();
}
