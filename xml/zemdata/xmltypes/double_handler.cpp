// The double handler: 64-bit integers through double fields without
// rounding. A double holds every integer up to 2^53 only; a binary
// record field of 8 bytes reaches the XML as a double field and must come
// back as the same integer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "zemdata/num_helper.h"
#include "zemdata/number_values.h"
#include "zemdata/options.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_type_handlers.h"
#include "zemutil/return_codes.h"

namespace {

// 2^53: from here on a double no longer holds every integer.
constexpr uint64_t kExactLimit = uint64_t{1} << 53;

// The magnitude of an integer of 64 bits, when the value is one.
bool wideInteger(ZemDcObject& value, uint64_t& magnitude) {
  if (const auto* s = static_cast<const ZemDcInt64*>(value.cast(ZEMDC_INT64))) {
    const int64_t v = s->get();
    magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return true;
  }
  if (const auto* u = static_cast<const ZemDcUInt64*>(value.cast(ZEMDC_UINT64))) {
    magnitude = u->get();
    return true;
  }
  return false;
}

bool xmlBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// The text's bounds without XML white space around it.
void trimmedBounds(const VobUniString& text, const char16_t*& at, const char16_t*& end) {
  at = text.begin();
  end = text.end();
  while (at != end && xmlBlank(*at)) ++at;
  while (end != at && xmlBlank(end[-1])) --end;
}

// The text without XML white space around it, when it is an integer's
// lexical form (a sign and digits); a '+' is dropped, and so is the '-'
// of a zero.
bool integerText(const VobUniString& text, VobUniString& digits) {
  const char16_t* at = nullptr;
  const char16_t* end = nullptr;
  trimmedBounds(text, at, end);
  const char16_t* first = at;
  if (at != end && (*at == u'-' || *at == u'+')) ++at;
  if (at == end) return false;
  bool zero = true;
  for (const char16_t* c = at; c != end; ++c) {
    if (*c < u'0' || *c > u'9') return false;
    zero = zero && *c == u'0';
  }
  digits = VobUniString(zero || *first == u'+' ? at : first, end);
  return true;
}

// The refusal of a number no 64-bit field of the name holds.
ZemDcObjectRef noFit(VobRc& rc, const std::string& number, const char* name) {
  zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
    return VobInsert::subst("Number %s does not fit %s.", VobTextInsert(number),
                            VobTextInsert(name));
  });
  return ZemDcObjectRef();
}

const char* wideName(ZemDcTypeId type) { return type == ZEMDC_INT64 ? "Int64" : "UInt64"; }

// The integer of the digits as a 64-bit value of the type asked for; none
// when it does not fit.
ZemDcObjectRef wideValue(ZemDcTypeId type, const VobFastHeapRef& heap, const VobUniString& digits) {
  int64_t s = 0;
  uint64_t u = 0;
  if (type == ZEMDC_INT64 && ZemDcNumHelper::fromString(digits, s))
    return ZemDcObjectRef(zemDcCreate<ZemDcInt64>(heap, s));
  if (type == ZEMDC_UINT64 && ZemDcNumHelper::fromString(digits, u))
    return ZemDcObjectRef(zemDcCreate<ZemDcUInt64>(heap, u));
  return ZemDcObjectRef();
}

// Whether a number read for an integer field has a fraction, which the
// field cannot hold: rounding it away would write another value than the
// XML holds, where a narrower integer field refuses the text outright.
bool hasFraction(ZemDcObject& number) {
  if (const auto* d = static_cast<const ZemDcDouble*>(number.cast(ZEMDC_DOUBLE)))
    return std::isfinite(d->get()) && std::trunc(d->get()) != d->get();
  if (const auto* decimal = static_cast<const ZemDcDecimal*>(number.cast(ZEMDC_DECIMAL))) {
    const VobUniString& text = decimal->getDecimal();
    const char16_t* c = text.begin();
    while (c != text.end() && *c != u'.') ++c;
    for (; c != text.end(); ++c)
      if (*c >= u'1' && *c <= u'9') return true;
  }
  return false;
}

// Whether a text without an exponent writes a fraction: beyond 2^53 its
// double may have none left ("9007199254740993.5" reads as an integer).
bool fractionWritten(const VobUniString& text) {
  bool afterPoint = false;
  bool fraction = false;
  for (char16_t c : text) {
    if (c == u'e' || c == u'E') return false;
    if (c == u'.') afterPoint = true;
    fraction = fraction || (afterPoint && c >= u'1' && c <= u'9');
  }
  return fraction;
}

// The integer a text with a point or in exponent form writes
// ("123456789012345678.0", "1.23456789012345678E17"), read exactly where
// the double it names would round it to a neighbour: false when the text
// is no such form or its integer has more digits than 64 bits hold;
// fraction set when a digit other than 0 stays after the point. A zero is
// "0", its sign dropped.
bool writtenInteger(const VobUniString& text, VobUniString& digits, bool& fraction) {
  const char16_t* at = nullptr;
  const char16_t* end = nullptr;
  trimmedBounds(text, at, end);
  const bool negative = at != end && *at == u'-';
  if (at != end && (*at == u'-' || *at == u'+')) ++at;
  std::u16string mantissa;
  int64_t integerDigits = -1;
  for (; at != end && *at != u'e' && *at != u'E'; ++at) {
    if (*at == u'.' && integerDigits < 0) {
      integerDigits = static_cast<int64_t>(mantissa.size());
    } else if (*at >= u'0' && *at <= u'9') {
      mantissa.push_back(*at);
    } else {
      return false;
    }
  }
  if (mantissa.empty()) return false;
  if (integerDigits < 0) integerDigits = static_cast<int64_t>(mantissa.size());
  bool below = false;
  int64_t exponent = 0;
  if (at != end) {
    ++at;
    below = at != end && *at == u'-';
    if (at != end && (*at == u'-' || *at == u'+')) ++at;
    if (at == end) return false;
    // Past this the integer has more digits than 64 bits hold, or none.
    constexpr int64_t kExponentCap = 1 << 20;
    for (; at != end; ++at) {
      if (*at < u'0' || *at > u'9') return false;
      exponent = std::min(kExponentCap, exponent * 10 + (*at - u'0'));
    }
  }
  const int64_t point = integerDigits + (below ? -exponent : exponent);
  const size_t first = mantissa.find_first_not_of(u'0');
  fraction = false;
  if (first == std::u16string::npos) {
    digits = VobUniString(u"0");
    return true;
  }
  const int64_t last = static_cast<int64_t>(mantissa.find_last_not_of(u'0'));
  fraction = last >= point;
  const int64_t length = point - static_cast<int64_t>(first);
  if (length > 20) return false;
  std::u16string integer(negative ? 1 : 0, u'-');
  for (int64_t i = static_cast<int64_t>(first); i < point; ++i)
    integer.push_back(i < static_cast<int64_t>(mantissa.size()) ? mantissa[i] : u'0');
  digits = VobUniString(integer.size() > (negative ? 1u : 0u) ? integer : std::u16string(u"0"));
  return true;
}

// Whether the integer's text is one a set writes in the double's form:
// below 2^53, or beyond 64 bits, which is the double it names.
bool doubleHolds(const VobUniString& digits) {
  int64_t s = 0;
  uint64_t u = 0;
  if (ZemDcNumHelper::fromString(digits, s))
    return (s < 0 ? 0 - static_cast<uint64_t>(s) : static_cast<uint64_t>(s)) < kExactLimit;
  if (ZemDcNumHelper::fromString(digits, u)) return u < kExactLimit;
  return true;
}

}  // namespace

VobUniString ZemDcXmlDoubleTypeHandler::toText(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                               ZemDcObjectRef& value, uint32_t options) {
  uint64_t magnitude = 0;
  if ((options & ZemDcOptions::IN_SET) && wideInteger(*value, magnitude) &&
      magnitude < kExactLimit) {
    // A set hands the field's double on where a double holds the integer.
    ZemDcObjectRef number = value->getObjectOfType(rc, ZEMDC_DOUBLE, options, valueHeap(field));
    if (!number) return VobUniString();
    value = number;
  }
  // Beyond 2^53 the integer stays as it is, its text a double's lexical
  // form as well.
  return defaultToText(rc, value, options);
}

ZemDcObjectRef ZemDcXmlDoubleTypeHandler::fromText(VobRc& rc, ZemDcXmlTypeHandlerField* field,
                                                   const VobUniString& text, ZemDcTypeId type,
                                                   uint32_t options) {
  const bool wide = type == ZEMDC_INT64 || type == ZEMDC_UINT64;
  VobUniString digits;
  bool fraction = false;
  // As text, a 64-bit integer the double would round is the integer, so
  // that its text and its integer read agree, whatever form it is written in.
  if (type == ZEMDC_STRING) {
    if ((integerText(text, digits) || (writtenInteger(text, digits, fraction) && !fraction)) &&
        !doubleHolds(digits))
      return ZemDcObjectRef(zemDcCreate<ZemDcString>(valueHeap(field), digits));
    ZemDcObjectRef number = ZemDcXmlValueTypeHandler::fromText(rc, field, text, type, options);
    return number ? number->getObjectOfType(rc, ZEMDC_STRING, options, valueHeap(field)) : number;
  }
  if (wide && integerText(text, digits)) {
    ZemDcObjectRef exact = wideValue(type, valueHeap(field), digits);
    return exact ? exact : noFit(rc, digits.toString(), wideName(type));
  }
  ZemDcObjectRef number = ZemDcXmlValueTypeHandler::fromText(rc, field, text, type, options);
  if (!wide || !number) return number;
  // The helper APIs' table has no road from a floating value to an integer:
  // only the integer a field carries is read as one.
  if (options & ZemDcOptions::MH_API)
    return number->getObjectOfType(rc, type, options, valueHeap(field));
  if (fractionWritten(text)) return noFit(rc, text.trimWs().toString(), wideName(type));
  if (hasFraction(*number)) return noFit(rc, zemDcTraceForm(*number), wideName(type));
  // A text with a point or in exponent form is the integer it writes, as
  // one without; a fraction the double rounded away is refused all the same.
  if (writtenInteger(text, digits, fraction)) {
    if (fraction) return noFit(rc, text.trimWs().toString(), wideName(type));
    if (ZemDcObjectRef exact = wideValue(type, valueHeap(field), digits)) return exact;
  }
  // Beyond the field's range: refused by the double it names.
  return number->getObjectOfType(rc, type, options, valueHeap(field));
}
