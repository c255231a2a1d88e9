// The texts of a flat record's fields read straight from its bytes, for
// a conversion that only copies them into XML text, and written straight
// back from such texts: no tree and no values, where each value's text is
// known without making it.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

#include "record_text_checks.h"
#include "vobdom/xml_checks.h"
#include "vobmf/number_def.h"
#include "vobutil/trace_stream.h"
#include "zemfmt/decimal_value.h"
#include "zemfmt/encoding_raw_helper.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/formatter.h"
#include "zemfmt/nls.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_field_type.h"
#include "zemfmt/record_plan.h"
#include "zemfmt/text_helper.h"
#include "zemutil/data_buffer.h"

RAS1_DEFINE_UNIT("ZEMMDR");

using zem_record_text::isDigit;
using zem_record_text::isPlainDate;

namespace {

// Number text as a value prints it back: an optional '-', digits, and
// digits after a '.'; anything else (spaces, '+', exponents) is left to
// the value's own parse.
struct PlainNumber {
  bool negative = false;
  bool zero = true;
  size_t integerDigits = 0;  // without leading zeros
  size_t fractionDigits = 0;
};

std::optional<PlainNumber> plainNumber(std::u16string_view text) {
  PlainNumber number;
  size_t at = 0;
  if (at < text.size() && text[at] == u'-') {
    number.negative = true;
    ++at;
  }
  const size_t digitsFrom = at;
  bool leading = true;
  for (; at < text.size() && isDigit(text[at]); ++at) {
    if (text[at] != u'0') number.zero = leading = false;
    if (!leading) ++number.integerDigits;
  }
  if (at == digitsFrom) return std::nullopt;
  if (at < text.size() && text[at] == u'.') {
    const size_t fractionFrom = ++at;
    for (; at < text.size() && isDigit(text[at]); ++at)
      if (text[at] != u'0') number.zero = false;
    number.fractionDigits = at - fractionFrom;
    if (number.fractionDigits == 0) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  return number;
}

}  // namespace

struct ZemRecordPlan::WriteScratch {
  // The converter of the record's code page; none on the byte road, where
  // the plan's own table turns units into bytes.
  const ZemNls* nls;
  const ZemRecordPlan& plan;
  bool asciiBased;
  VobByteOrder::Type order;
  std::string& bytes;
  std::string converted;
  // The last pad character met and its byte in the code page.
  char16_t padUnit = 0;
  std::optional<char> padByte;

  // The text in the record's code page, one byte a unit; false where a
  // unit has no byte of its own.
  bool toBytes(std::u16string_view text, std::string& out) const {
    if (nls)
      return !nls->fromUnicode(out, text.data(), static_cast<int32_t>(text.size())).isError() &&
             out.size() == text.size();
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      const std::optional<char> byte = plan.byteOf(text[i]);
      if (!byte) return false;
      out[i] = *byte;
    }
    return true;
  }
};

struct ZemRecordPlan::Scratch {
  ZemRawContext& context;
  ZemReader& reader;
  const ZemDataBuffer& input;
  std::u16string field;
  ZemDataBuffer bytes;
  // A number's or date's text on the way to bytes.
  std::u16string text;

  // The next `width` bytes of the record where they stand, or none when
  // fewer are left: what the reader's fixed-width read takes, without a
  // copy.
  std::optional<std::string_view> take(uint32_t width) {
    const uint32_t at = reader.getPosition();
    if (at > input.getDataLen() || width > input.getDataLen() - at) return std::nullopt;
    reader.setPosition(at + width);
    return std::string_view(input.getBuffer() + at, width);
  }
};

template <typename Read, typename Skip, typename Last>
bool ZemRecordPlan::readEach(const ZemDataBuffer& input, const VobFastHeapRef& heap, Read read,
                             Skip skip, Last last) const {
  try {
    ZemParser parser(const_cast<ZemDataBuffer&>(input), nullptr, heap, heap);
    ZemLightErrorScope light(parser, true);
    const ZemEncoding encoding;
    ZemEncodingRawHelper encodingScope(parser, *root_, &encoding);
    if (parser.getRawContext().getNls().isError()) return false;
    Scratch scratch{parser.getRawContext(), parser.getReader(), input, {}, {}, {}};
    if (!counted()) {
      for (const Step& step : steps_)
        if (!read(step, scratch)) return false;
    } else {
      Presence presence(*this);
      for (const Step& step : steps_) {
        if (!presence.holds(step)) {
          skip();
          continue;
        }
        if (!read(step, scratch) || !presence.take(step, last())) return false;
      }
    }
    return parser.getReader().getPosition() == input.getDataLen();
  } catch (...) {
    // The parse meets the same failure and reports it.
    return false;
  }
}

bool ZemRecordPlan::readTexts(const ZemDataBuffer& input, const VobFastHeapRef& heap,
                              Texts& texts) const {
  VOB_TRACE_ENTRY();
  texts.units.clear();
  texts.spans.clear();
  if (!readsTexts_ || trc.on(VOB_TRACE_DETAIL | VOB_TRACE_FLOW)) return false;
  return readEach(
      input, heap,
      [&](const Step& step, Scratch& scratch) {
        const auto from = static_cast<uint32_t>(texts.units.size());
        if (!readText(step, scratch, texts.units)) return false;
        texts.spans.emplace_back(from, static_cast<uint32_t>(texts.units.size()) - from);
        return true;
      },
      [&] { texts.spans.emplace_back(kAbsent, 0); },
      [&] { return std::u16string_view(texts.units).substr(texts.spans.back().first); });
}

bool ZemRecordPlan::readText(const Step& step, Scratch& scratch, std::u16string& units) const {
  ZemRawContext& context = scratch.context;
  ZemReader& reader = scratch.reader;
  std::u16string& field = scratch.field;
  switch (step.kind) {
    case Kind::TEXT: {
      reader.readUnits(field, step.width, step.width);
      const std::u16string_view kept = keptText(field, step);
      // An empty text is no value; a character XML does not allow is the
      // DOM's error to raise.
      char reason[128];
      if (kept.empty() || !vobCheckXmlText(kept.data(), static_cast<uint32_t>(kept.size()), reason))
        return false;
      units.append(kept);
      return true;
    }
    case Kind::BINARY_NUMBER: {
      const VobByteOrder::Type order = context.getByteOrder();
      context.setByteOrder(step.byteOrder.value_or(order));
      const auto value = static_cast<int32_t>(reader.readUInt32());
      context.setByteOrder(order);
      char digits[16];
      const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
      for (const char* digit = digits; digit != end; ++digit)
        units += static_cast<char16_t>(*digit);
      return true;
    }
    case Kind::DECIMAL: {
      std::string_view digits;
      if (step.minimum == step.maximum) {
        const std::optional<std::string_view> taken = scratch.take(step.minimum);
        if (!taken) return false;
        digits = *taken;
      } else {
        ZemDataBuffer& bytes = scratch.bytes;
        const uint32_t read = reader.readBin(bytes, step.minimum, step.maximum);
        digits = std::string_view(bytes.getBuffer() ? bytes.getBuffer() : "", read);
      }
      char16_t text[kZemDecimalTextRoom];
      const size_t length = zemDecimalText(
          context.getNls().isAsciiBased() ? step.ascii : step.ebcdic, step.type->getValueTypeId(),
          digits.data(), static_cast<uint32_t>(digits.size()), text);
      units.append(text, length);
      return length != 0;
    }
    case Kind::DATE_TIME: {
      reader.readUnits(field, step.minimum, step.maximum);
      const std::u16string_view kept = keptText(field, step);
      if (!isPlainDate(kept)) return false;
      units.append(kept);
      return true;
    }
    default:
      return false;
  }
}

bool ZemRecordPlan::writeTexts(const Texts& texts, const VobFastHeapRef& heap,
                               ZemDataBuffer& out) const {
  VOB_TRACE_ENTRY();
  if (!readsTexts_ || texts.spans.size() != steps_.size() ||
      trc.on(VOB_TRACE_DETAIL | VOB_TRACE_FLOW))
    return false;
  try {
    std::string bytes;
    bytes.reserve(texts.units.size() + 8 * steps_.size());
    // The byte road needs no formatter: its code page and byte order were
    // settled with the plan.
    if (byteRoadHolds()) {
      WriteScratch scratch{nullptr, *this, true, byteOrder_, bytes, {}, 0, {}};
      if (!writeSteps(texts, scratch)) return false;
    } else {
      ZemDataBuffer unused;
      ZemFormatter formatter(unused, heap, heap);
      const ZemEncoding encoding;
      ZemEncodingRawHelper encodingScope(formatter, *root_, &encoding);
      const ZemNls& nls = formatter.getRawContext().getNls();
      if (nls.isError()) return false;
      WriteScratch scratch{
          &nls, *this, nls.isAsciiBased(), formatter.getRawContext().getByteOrder(), bytes, {},
          0,    {}};
      if (!writeSteps(texts, scratch)) return false;
    }
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) return false;
    out.extendBuffer(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(out.getBuffer(), bytes.data(), bytes.size());
    out.setDataLen(static_cast<uint32_t>(bytes.size()));
    return true;
  } catch (...) {
    // The general road meets the same failure and reports it.
    return false;
  }
}

bool ZemRecordPlan::writeSteps(const Texts& texts, WriteScratch& scratch) const {
  Presence presence(*this);
  for (size_t i = 0; i < steps_.size(); ++i) {
    const auto [from, length] = texts.spans[i];
    // The texts hold the occurrences their counts say, no more, no less.
    const bool held = !counted() || presence.holds(steps_[i]);
    if ((from == kAbsent) == held) return false;
    if (!held) continue;
    if (from > texts.units.size() || length > texts.units.size() - from) return false;
    const std::u16string_view text = std::u16string_view(texts.units).substr(from, length);
    if (!writeText(steps_[i], text, scratch) || !presence.take(steps_[i], text)) return false;
  }
  return true;
}

bool ZemRecordPlan::writeText(const Step& step, std::u16string_view text,
                              WriteScratch& scratch) const {
  // An empty text makes no value: the general road decides what that is.
  if (text.empty()) return false;
  // Text converted to the record's code page, one byte a unit, and padded
  // to its width as the formatter justifies it.
  const auto padded = [&](uint32_t width) {
    if (text.size() > width || (!step.pad && text.size() != width)) return false;
    std::string& converted = scratch.converted;
    if (!scratch.toBytes(text, converted)) return false;
    const size_t pads = width - text.size();
    if (pads == 0) {
      scratch.bytes += converted;
      return true;
    }
    if (!scratch.padByte || scratch.padUnit != *step.pad) {
      std::string pad;
      if (!scratch.toBytes(std::u16string_view(&*step.pad, 1), pad)) return false;
      scratch.padUnit = *step.pad;
      scratch.padByte = pad[0];
    }
    const size_t front = step.justify == ZemTextHelper::RIGHT    ? pads
                         : step.justify == ZemTextHelper::CENTRE ? pads / 2
                                                                 : 0;
    scratch.bytes.append(front, *scratch.padByte);
    scratch.bytes += converted;
    scratch.bytes.append(pads - front, *scratch.padByte);
    return true;
  };
  switch (step.kind) {
    case Kind::TEXT:
      return padded(step.width);
    case Kind::BINARY_NUMBER: {
      const std::optional<PlainNumber> number = plainNumber(text);
      if (!number || number->fractionDigits != 0 || number->integerDigits > 10) return false;
      int64_t value = 0;
      for (char16_t unit : text)
        if (isDigit(unit)) value = value * 10 + (unit - u'0');
      if (number->negative) value = -value;
      if (value < std::numeric_limits<int32_t>::min() ||
          value > std::numeric_limits<int32_t>::max())
        return false;
      const auto word = static_cast<uint32_t>(static_cast<int32_t>(value));
      const bool little =
          step.byteOrder.value_or(scratch.order) == VobByteOrder::LITTLE_ENDIAN_ORDER;
      for (int i = 0; i < 4; ++i)
        scratch.bytes += static_cast<char>(word >> (little ? 8 * i : 8 * (3 - i)));
      return true;
    }
    case Kind::DECIMAL: {
      const ZemCblDecimal& decimal = scratch.asciiBased ? step.ascii : step.ebcdic;
      const std::optional<PlainNumber> number = plainNumber(text);
      const int32_t point = decimal.getPointLocation();
      // Only values that fit as they are: rounding, scaling and the sign
      // of a zero are the value's own business.
      if (!number || decimal.getBlankWhenZero() || decimal.getScale() != 0 || point < 0 ||
          point > decimal.getDigits() || number->fractionDigits > static_cast<size_t>(point) ||
          number->integerDigits > static_cast<size_t>(decimal.getDigits() - point) ||
          (number->negative && (number->zero || decimal.isUnsigned())) ||
          (step.type->getValueTypeId() == ZEMDC_BIGINTEGER && number->fractionDigits != 0))
        return false;
      // The field's digits: the integer part ends where the fraction's
      // places begin, the fraction fills them from the left.
      char digits[ZemCblDecimal::MAX_DIGITS];
      const auto count = static_cast<size_t>(decimal.getDigits());
      std::fill(digits, digits + count, '0');
      const size_t sign = number->negative ? 1 : 0;
      const size_t end = std::min(text.find(u'.'), text.size());
      const size_t integerEnd = count - static_cast<size_t>(point);
      for (size_t at = end, place = integerEnd; at > sign && place > 0;)
        digits[--place] = static_cast<char>(text[--at]);
      for (size_t at = end + 1, place = integerEnd; at < text.size(); ++at, ++place)
        digits[place] = static_cast<char>(text[at]);
      if (decimal.writeDigits(std::string_view(digits, count), number->negative, scratch.converted)
              .isError() ||
          scratch.converted.size() < step.minimum || scratch.converted.size() > step.maximum)
        return false;
      scratch.bytes += scratch.converted;
      return true;
    }
    case Kind::DATE_TIME: {
      if (!isPlainDate(text) || step.maximum < text.size()) return false;
      return padded(std::max<uint32_t>(step.minimum, static_cast<uint32_t>(text.size())));
    }
    default:
      return false;
  }
}
