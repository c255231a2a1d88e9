// The way back: a flat record written straight from the texts of its
// fields (in units, or in UTF-8 as a scan of the XML found them), each
// field by its own step, without a value; a text the formatter might write
// otherwise makes the write give up, and the general road runs.
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "record_text_checks.h"
#include "vobutil/trace_stream.h"
#include "vobutil/utf8_character.h"
#include "zemfmt/encoding_raw_helper.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/formatter.h"
#include "zemfmt/nls.h"
#include "zemfmt/raw_field_type.h"
#include "zemfmt/record_plan.h"
#include "zemfmt/text_helper.h"
#include "zemutil/data_buffer.h"

RAS1_DEFINE_UNIT("ZEMMDR");

using zem_record_text::isDigit;
using zem_record_text::isPlainDate;

namespace {

// What a thread keeps of the record it wrote last.
constexpr size_t kKeptBytes = 64 * 1024;
thread_local std::string threadBytes;

// Number text as a value prints it back: an optional '-', digits, and
// digits after a '.'; anything else (spaces, '+', exponents) is left to
// the value's own parse.
struct PlainNumber {
  bool negative = false;
  bool zero = true;
  size_t integerDigits = 0;  // without leading zeros
  size_t fractionDigits = 0;
};

template <typename Unit>
std::optional<PlainNumber> plainNumber(std::basic_string_view<Unit> text) {
  PlainNumber number;
  size_t at = 0;
  if (at < text.size() && text[at] == '-') {
    number.negative = true;
    ++at;
  }
  const size_t digitsFrom = at;
  bool leading = true;
  for (; at < text.size() && isDigit(text[at]); ++at) {
    if (text[at] != '0') number.zero = leading = false;
    if (!leading) ++number.integerDigits;
  }
  if (at == digitsFrom) return std::nullopt;
  if (at < text.size() && text[at] == '.') {
    const size_t fractionFrom = ++at;
    for (; at < text.size() && isDigit(text[at]); ++at)
      if (text[at] != '0') number.zero = false;
    number.fractionDigits = at - fractionFrom;
    if (number.fractionDigits == 0) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  return number;
}

// UTF-8 texts as units, span by span; false where one is not UTF-8.
bool toUnits(const ZemRecordPlan::Utf8Texts& texts, ZemRecordPlan::Texts& units) {
  units.spans.reserve(texts.spans.size());
  for (const auto& [from, length] : texts.spans) {
    if (from == ZemRecordPlan::kAbsent) {
      units.spans.emplace_back(from, length);
      continue;
    }
    if (from > texts.units.size() || length > texts.units.size() - from) return false;
    const auto unitsFrom = static_cast<uint32_t>(units.units.size());
    const auto* at = reinterpret_cast<const unsigned char*>(texts.units.data()) + from;
    const auto* end = at + length;
    while (at != end) {
      const std::optional<uint32_t> c = vobNextUtf8(at, end);
      if (!c) return false;
      vobAppendUtf16(units.units, *c);
    }
    units.spans.emplace_back(unitsFrom, static_cast<uint32_t>(units.units.size()) - unitsFrom);
  }
  return true;
}

}  // namespace

struct ZemRecordPlan::WriteScratch {
  // The converter of the record's code page; none on the byte road, where
  // the plan's own table turns units into bytes.
  const ZemNls* nls;
  const ZemRecordPlan& plan;
  bool asciiBased;
  VobByteOrder::Type order;
  // The record so far: the first `used` bytes of `buffer`, which only
  // grows.
  std::string& buffer;
  size_t used = 0;
  std::string converted;
  // The last pad character met and its byte in the code page.
  char16_t padUnit = 0;
  std::optional<char> padByte;

  // Room for `size` more bytes after the record so far.
  char* room(size_t size) {
    if (buffer.size() - used < size) buffer.resize(std::max(2 * buffer.size(), used + size));
    return buffer.data() + used;
  }
  // Writes the text in the record's code page at `out`, one byte a unit,
  // at most `limit` bytes; their count, or none where the text is longer
  // or a unit has no byte of its own.
  std::optional<size_t> put(std::u16string_view text, size_t limit, char* out) {
    if (text.size() > limit) return std::nullopt;
    if (nls) {
      if (nls->fromUnicode(converted, text.data(), static_cast<int32_t>(text.size())).isError() ||
          converted.size() != text.size())
        return std::nullopt;
      std::memcpy(out, converted.data(), converted.size());
      return converted.size();
    }
    for (char16_t unit : text) {
      const std::optional<char> byte = plan.byteOf(unit);
      if (!byte) return std::nullopt;
      *out++ = *byte;
    }
    return text.size();
  }
  // The same from UTF-8, one byte a character (the byte road only):
  // printable ASCII goes as it stands.
  std::optional<size_t> put(std::string_view text, size_t limit, char* out) {
    if (nls) return std::nullopt;
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = at + text.size();
    const bool printable = plan.printableUnits_;
    const char* const from = out;
    const char* const stop = out + limit;
    while (at != end) {
      if (printable) {
        const unsigned char* run = at;
        const unsigned char* runEnd = at + std::min<size_t>(end - at, stop - out);
        while (run != runEnd && static_cast<unsigned>(*run - 0x20) < 0x5F) ++run;
        std::memcpy(out, at, static_cast<size_t>(run - at));
        out += run - at;
        at = run;
        if (at == end) break;
      }
      if (out == stop) return std::nullopt;
      const std::optional<uint32_t> c = vobNextUtf8(at, end);
      if (!c || *c > 0xFFFF) return std::nullopt;
      const std::optional<char> byte = plan.byteOf(static_cast<char16_t>(*c));
      if (!byte) return std::nullopt;
      *out++ = *byte;
    }
    return static_cast<size_t>(out - from);
  }
  // The pad's byte, found once for a run of steps with the same pad.
  bool settlePad(char16_t pad) {
    if (padByte && padUnit == pad) return true;
    char byte;
    if (!put(std::u16string_view(&pad, 1), 1, &byte)) return false;
    padUnit = pad;
    padByte = byte;
    return true;
  }
  void append(std::string_view bytes) {
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    used += bytes.size();
  }
};

bool ZemRecordPlan::writeTexts(const Texts& texts, const VobFastHeapRef& heap,
                               ZemDataBuffer& out) const {
  return writeAll(texts, heap, out);
}

bool ZemRecordPlan::writeTexts(const Utf8Texts& texts, const VobFastHeapRef& heap,
                               ZemDataBuffer& out) const {
  if (byteRoadHolds()) return writeAll(texts, heap, out);
  // The code page's converter takes units.
  Texts units;
  return toUnits(texts, units) && writeAll(units, heap, out);
}

template <typename Unit>
bool ZemRecordPlan::writeAll(const TextsOf<Unit>& texts, const VobFastHeapRef& heap,
                             ZemDataBuffer& out) const {
  VOB_TRACE_ENTRY();
  if (!readsTexts_ || texts.spans.size() != steps_.size() ||
      trc.on(VOB_TRACE_DETAIL | VOB_TRACE_FLOW))
    return false;
  std::string& bytes = threadBytes;
  size_t used = 0;
  bool written = false;
  try {
    // The byte road needs no formatter: its code page and byte order were
    // settled with the plan. UTF-8 texts come here only on it.
    if (std::is_same_v<Unit, char> || byteRoadHolds()) {
      WriteScratch scratch{nullptr, *this, true, byteOrder_, bytes, 0, {}, 0, {}};
      written = writeSteps(texts, scratch);
      used = scratch.used;
    } else {
      ZemDataBuffer unused;
      ZemFormatter formatter(unused, heap, heap);
      const ZemEncoding encoding;
      ZemEncodingRawHelper encodingScope(formatter, *root_, &encoding);
      const ZemNls& nls = formatter.getRawContext().getNls();
      if (nls.isError()) return false;
      WriteScratch scratch{
          &nls, *this, nls.isAsciiBased(), formatter.getRawContext().getByteOrder(), bytes, 0, {},
          0,    {}};
      written = writeSteps(texts, scratch);
      used = scratch.used;
    }
    written = written && used <= std::numeric_limits<uint32_t>::max();
    if (written) {
      out.extendBuffer(static_cast<uint32_t>(used));
      if (used != 0) std::memcpy(out.getBuffer(), bytes.data(), used);
      out.setDataLen(static_cast<uint32_t>(used));
      // As the formatter reports a record written without an encoding.
      out.setEncoding(ZemFormatHandling::usedEncoding(ZemEncoding(), *root_));
    }
  } catch (...) {
    // The general road meets the same failure and reports it.
    written = false;
  }
  if (bytes.size() > kKeptBytes) {
    bytes.clear();
    bytes.shrink_to_fit();
  }
  return written;
}

template <typename Unit>
bool ZemRecordPlan::writeSteps(const TextsOf<Unit>& texts, WriteScratch& scratch) const {
  Presence presence(*this);
  for (size_t i = 0; i < steps_.size(); ++i) {
    const auto [from, length] = texts.spans[i];
    // The texts hold the occurrences their counts say, no more, no less.
    const bool held = !counted() || presence.holds(steps_[i]);
    if ((from == kAbsent) == held) return false;
    if (!held) continue;
    if (from > texts.units.size() || length > texts.units.size() - from) return false;
    const std::basic_string_view<Unit> text(texts.units.data() + from, length);
    if (!writeText(steps_[i], text, scratch) || !presence.take(steps_[i], text)) return false;
  }
  return true;
}

template <typename Unit>
bool ZemRecordPlan::writeText(const Step& step, std::basic_string_view<Unit> text,
                              WriteScratch& scratch) const {
  // An empty text makes no value: the general road decides what that is.
  if (text.empty()) return false;
  // Text converted to the record's code page, one byte a character, and
  // padded to its width as the formatter justifies it.
  const auto padded = [&](uint32_t width) {
    char* start = scratch.room(width);
    const std::optional<size_t> count = scratch.put(text, width, start);
    if (!count || (!step.pad && *count != width)) return false;
    const size_t pads = width - *count;
    if (pads != 0) {
      if (!scratch.settlePad(*step.pad)) return false;
      const size_t front = step.justify == ZemTextHelper::RIGHT    ? pads
                           : step.justify == ZemTextHelper::CENTRE ? pads / 2
                                                                   : 0;
      if (front != 0) std::memmove(start + front, start, *count);
      std::memset(start, *scratch.padByte, front);
      std::memset(start + front + *count, *scratch.padByte, pads - front);
    }
    scratch.used += width;
    return true;
  };
  switch (step.kind) {
    case Kind::TEXT:
      return padded(step.width);
    case Kind::BINARY_NUMBER: {
      const std::optional<PlainNumber> number = plainNumber(text);
      if (!number || number->fractionDigits != 0 || number->integerDigits > 10) return false;
      int64_t value = 0;
      for (Unit unit : text)
        if (isDigit(unit)) value = value * 10 + (unit - '0');
      if (number->negative) value = -value;
      if (value < std::numeric_limits<int32_t>::min() ||
          value > std::numeric_limits<int32_t>::max())
        return false;
      const auto word = static_cast<uint32_t>(static_cast<int32_t>(value));
      const bool little =
          step.byteOrder.value_or(scratch.order) == VobByteOrder::LITTLE_ENDIAN_ORDER;
      char* out = scratch.room(4);
      for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(word >> (little ? 8 * i : 8 * (3 - i)));
      scratch.used += 4;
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
      const size_t end = std::min(text.find(static_cast<Unit>('.')), text.size());
      const size_t integerEnd = count - static_cast<size_t>(point);
      for (size_t at = end, place = integerEnd; at > sign && place > 0;)
        digits[--place] = static_cast<char>(text[--at]);
      for (size_t at = end + 1, place = integerEnd; at < text.size(); ++at, ++place)
        digits[place] = static_cast<char>(text[at]);
      if (decimal.writeDigits(std::string_view(digits, count), number->negative, scratch.converted)
              .isError() ||
          scratch.converted.size() < step.minimum || scratch.converted.size() > step.maximum)
        return false;
      scratch.append(scratch.converted);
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
