// The texts of a flat record's fields read straight from its bytes, for
// a conversion that only copies them into XML text: no tree and no values,
// where each value's text is known without making it.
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

// Walks the plan's steps over one record's bytes and appends each field's text to a shared UTF-16
// buffer, with one span of offset and length per step. readTexts clears the output and passes
// callbacks to readEach, which sets up the parser, its encoding and, for counted plans, the
// presence check, then has readText take the steps in order. The reader's position carries from
// one step to the next, so a step relies on those before it. A false result can leave texts partly
// filled, so they count only on true.
RAS1_DEFINE_UNIT("ZEMMDR");

using zem_record_text::isDigit;
using zem_record_text::isPlainDate;

// Holds references into the parser that readEach creates, so it must not outlive that call. The
// buffers are shared by all steps and overwritten as they go.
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
    // The position is tested first so that the unsigned subtraction cannot wrap. With 10 bytes of
    // input, position 8 and width 4, only 2 are left: the result is none and the position stays at
    // 8.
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
    // Without counted items every step is present, so no presence check is made.
    if (!counted()) {
      for (const Step& step : steps_)
        if (!read(step, scratch)) return false;
    } else {
      Presence presence(*this);
      for (const Step& step : steps_) {
        // An absent step consumes no bytes but still reports through skip, which keeps spans
        // aligned with steps.
        if (!presence.holds(step)) {
          skip();
          continue;
        }
        // last() must follow a successful read, since it looks at the newest span; the short
        // circuit ensures that.
        if (!read(step, scratch) || !presence.take(step, last())) return false;
      }
    }
    // Bytes left over refuse the record: a count of 1 followed by "ABCDz" reads "AB" and then "C"
    // as the end field, stopping at 7 of 9 bytes.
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
        // An offset stays valid when units reallocates while growing; a pointer would not.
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
      // A step's own byte order applies to this one read; the context's order is put back for the
      // steps after it.
      context.setByteOrder(step.byteOrder.value_or(order));
      // The cast gives the bits their sign: 0xFFFFFFF9 becomes -7.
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
      // A fixed size can be viewed in place; a varying one goes through the reader into the
      // scratch buffer.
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
      // A length of zero means no text was made; the append above then added nothing.
      return length != 0;
    }
    case Kind::DATE_TIME: {
      reader.readUnits(field, step.minimum, step.maximum);
      const std::u16string_view kept = keptText(field, step);
      // Checked before the append, so a refused date adds nothing to units.
      if (!isPlainDate(kept)) return false;
      units.append(kept);
      return true;
    }
    default:
      return false;
  }
}
