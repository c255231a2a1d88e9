// The double handler: 64-bit integers through double fields without
// rounding. A double holds every integer up to 2^53 only; a binary
// record field of 8 bytes reaches the XML as a double field and must come
// back as the same integer.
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

// The text without XML white space around it, when it is an integer's
// lexical form (a sign and digits); a '+' is dropped, and so is the '-'
// of a zero.
bool integerText(const VobUniString& text, VobUniString& digits) {
  const char16_t* at = text.begin();
  const char16_t* end = text.end();
  while (at != end && xmlBlank(*at)) ++at;
  while (end != at && xmlBlank(end[-1])) --end;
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

template <typename Value>
ZemDcObjectRef exactInteger(VobRc& rc, const VobFastHeapRef& heap, const VobUniString& digits,
                            const char* name) {
  typename Value::ValueType n{};
  if (ZemDcNumHelper::fromString(digits, n)) return ZemDcObjectRef(zemDcCreate<Value>(heap, n));
  return noFit(rc, digits.toString(), name);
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
  // As text, a 64-bit integer the double would round is the integer, so
  // that its text and its integer read agree.
  if (type == ZEMDC_STRING) {
    if (integerText(text, digits) && !doubleHolds(digits))
      return ZemDcObjectRef(zemDcCreate<ZemDcString>(valueHeap(field), digits));
    ZemDcObjectRef number = ZemDcXmlValueTypeHandler::fromText(rc, field, text, type, options);
    return number ? number->getObjectOfType(rc, ZEMDC_STRING, options, valueHeap(field)) : number;
  }
  if (wide && integerText(text, digits)) {
    const VobFastHeapRef heap = valueHeap(field);
    return type == ZEMDC_INT64 ? exactInteger<ZemDcInt64>(rc, heap, digits, wideName(type))
                               : exactInteger<ZemDcUInt64>(rc, heap, digits, wideName(type));
  }
  ZemDcObjectRef number = ZemDcXmlValueTypeHandler::fromText(rc, field, text, type, options);
  if (!wide || !number) return number;
  if (fractionWritten(text)) return noFit(rc, text.trimWs().toString(), wideName(type));
  if (hasFraction(*number)) return noFit(rc, zemDcTraceForm(*number), wideName(type));
  // A text in exponent form is the double it names, converted as before.
  return number->getObjectOfType(rc, type, options, valueHeap(field));
}
