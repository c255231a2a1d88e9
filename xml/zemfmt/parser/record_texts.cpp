// The texts of a flat record's fields read straight from its bytes, for
// a conversion that only copies them into XML text: no tree and no values,
// where each value's text is known without making it.
#include <charconv>

#include "vobdom/xml_checks.h"
#include "vobmf/number_def.h"
#include "vobutil/trace_stream.h"
#include "zemfmt/decimal_value.h"
#include "zemfmt/encoding_raw_helper.h"
#include "zemfmt/parser.h"
#include "zemfmt/raw_field_type.h"
#include "zemfmt/record_plan.h"
#include "zemutil/data_buffer.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

int number(std::u16string_view text, size_t from, size_t count) {
  int value = 0;
  for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - u'0');
  return value;
}

// "YYYY-MM-DD" of a day that exists, in a year of four digits: the date
// value prints as the same text.
bool isPlainDate(std::u16string_view text) {
  if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!isDigit(text[i])) return false;
  const int year = number(text, 0, 4);
  const int month = number(text, 5, 2);
  const int day = number(text, 8, 2);
  if (year < 1000 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

struct ZemRecordPlan::Scratch {
  ZemRawContext& context;
  ZemReader& reader;
  std::u16string field;
  ZemDataBuffer bytes;
};

bool ZemRecordPlan::readTexts(const ZemDataBuffer& input, const VobFastHeapRef& heap,
                              Texts& texts) const {
  VOB_TRACE_ENTRY();
  texts.units.clear();
  texts.spans.clear();
  if (!readsTexts_ || trc.on(VOB_TRACE_DETAIL | VOB_TRACE_FLOW)) return false;
  try {
    ZemParser parser(const_cast<ZemDataBuffer&>(input), nullptr, heap, heap);
    ZemLightErrorScope light(parser, true);
    const ZemEncoding encoding;
    ZemEncodingRawHelper encodingScope(parser, *root_, &encoding);
    if (parser.getRawContext().getNls().isError()) return false;
    Scratch scratch{parser.getRawContext(), parser.getReader(), {}, {}};
    for (const Step& step : steps_) {
      const auto from = static_cast<uint32_t>(texts.units.size());
      if (!readText(step, scratch, texts.units)) return false;
      texts.spans.emplace_back(from, static_cast<uint32_t>(texts.units.size()) - from);
    }
    return parser.getReader().getPosition() == input.getDataLen();
  } catch (...) {
    // The parse meets the same failure and reports it.
    return false;
  }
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
      ZemDataBuffer& bytes = scratch.bytes;
      const uint32_t read = reader.readBin(bytes, step.minimum, step.maximum);
      char16_t text[kZemDecimalTextRoom];
      const size_t length = zemDecimalText(
          context.getNls().isAsciiBased() ? step.ascii : step.ebcdic, step.type->getValueTypeId(),
          bytes.getBuffer() ? bytes.getBuffer() : "", read, text);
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
