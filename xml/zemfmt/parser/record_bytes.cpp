// The byte road of a record plan: the texts of a record in a single-byte
// code page with an ASCII lower half, read straight from its bytes without
// a parser. Text fields and dates stay where they stand in the record;
// numbers are made in ASCII at places settled when the plan is made.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "record_text_checks.h"
#include "vobdom/xml_checks.h"
#include "vobutil/trace_stream.h"
#include "zemfmt/decimal_value.h"
#include "zemfmt/encoding_raw_helper.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/nls.h"
#include "zemfmt/raw_field_type.h"
#include "zemfmt/record_plan.h"
#include "zemfmt/text_helper.h"
#include "zemutil/data_buffer.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

// The room of an int32's text: a sign and ten digits.
constexpr uint32_t kInt32TextRoom = 11;

// Steps whose width is fixed are read by taking their bytes.
bool fixedWidth(ZemRecordPlan::Kind kind, uint32_t minimum, uint32_t maximum) {
  switch (kind) {
    case ZemRecordPlan::Kind::TEXT:
    case ZemRecordPlan::Kind::BINARY_NUMBER:
      return true;
    case ZemRecordPlan::Kind::DECIMAL:
    case ZemRecordPlan::Kind::DATE_TIME:
      return minimum == maximum;
    default:
      return false;
  }
}

}  // namespace

void ZemRecordPlan::prepareByteRoad() {
  for (const Step& step : steps_)
    if (!fixedWidth(step.kind, step.minimum, step.maximum)) return;
  const std::u16string codePage = zemDefCodepage(*root_);
  // The native page is the one the setting names when the plan is made; a
  // record read under another takes the general walk.
  std::optional<std::string> native;
  if (codePage.empty()) native = zemNativeRecordCodePage();
  const ZemNls nls(codePage);
  if (nls.isError() || !nls.isAsciiBased()) return;
  for (size_t byte = 0; byte < 256; ++byte) {
    const char one = static_cast<char>(byte);
    std::u16string unit;
    if (nls.toUnicode(unit, &one, 1).isError() || unit.size() != 1) continue;
    byteUnits_[byte] = unit[0];
    char reason[128];
    textBytes_[byte] = vobCheckXmlText(unit.data(), 1, reason);
    // The digits, signs and dates the steps write are ASCII.
    if (byte < 0x80 && unit[0] != byte) return;
  }
  uint32_t made = 0;
  for (Step& step : steps_) {
    if (step.kind == Kind::DECIMAL) {
      step.asciiDigits = ZemCblDigitReader(step.ascii);
      step.madeAt = made;
      made += static_cast<uint32_t>(kZemDecimalTextRoom);
    } else if (step.kind == Kind::BINARY_NUMBER) {
      step.madeAt = made;
      made += kInt32TextRoom;
    }
    if (!step.pad) continue;
    // Pads strip alike as bytes only when one byte is the pad.
    const auto found = std::find(byteUnits_.begin(), byteUnits_.end(), *step.pad);
    if (found == byteUnits_.end() || std::count(found, byteUnits_.end(), *step.pad) != 1) return;
    step.padByte = static_cast<char>(found - byteUnits_.begin());
  }
  // A record's integers read in its own byte order unless the item names one.
  const VobRawDefImpl* raw = zemRawProperties(*root_);
  if (raw && raw->byteOrder().hasValue()) byteOrder_ = raw->byteOrder().value().get();
  settleUnitBytes();
  madeRoom_ = made;
  nativeName_ = std::move(native);
  printableText_ = std::all_of(textBytes_.begin() + 0x20, textBytes_.begin() + 0x80,
                               [](bool text) { return text; });
  byteRoad_ = true;
}

void ZemRecordPlan::settleUnitBytes() {
  // A unit that more than one byte gives has no way back of its own.
  std::vector<std::pair<char16_t, char>> all;
  for (size_t byte = 0; byte < 256; ++byte)
    if (textBytes_[byte]) all.emplace_back(byteUnits_[byte], static_cast<char>(byte));
  std::sort(all.begin(), all.end());
  lowBytes_.fill(-1);
  highBytes_.clear();
  for (size_t i = 0; i < all.size(); ++i) {
    const char16_t unit = all[i].first;
    if ((i > 0 && all[i - 1].first == unit) || (i + 1 < all.size() && all[i + 1].first == unit))
      continue;
    if (unit < lowBytes_.size())
      lowBytes_[unit] = static_cast<unsigned char>(all[i].second);
    else
      highBytes_.push_back(all[i]);
  }
  printableUnits_ = true;
  for (char16_t unit = 0x20; unit < 0x7F; ++unit) printableUnits_ &= lowBytes_[unit] == unit;
}

std::optional<char> ZemRecordPlan::byteOf(char16_t unit) const {
  if (unit < lowBytes_.size()) {
    if (lowBytes_[unit] < 0) return std::nullopt;
    return static_cast<char>(lowBytes_[unit]);
  }
  const auto found = std::lower_bound(
      highBytes_.begin(), highBytes_.end(), unit,
      [](const std::pair<char16_t, char>& entry, char16_t wanted) { return entry.first < wanted; });
  if (found == highBytes_.end() || found->first != unit) return std::nullopt;
  return found->second;
}

bool ZemRecordPlan::byteRoadHolds() const {
  // The bytes mean what byteUnits() says only in the code page they were
  // taken from.
  return byteRoad_ &&
         (!nativeName_ || std::strcmp(zemNativeRecordCodePage(), nativeName_->c_str()) == 0);
}

bool ZemRecordPlan::readByteTexts(const ZemDataBuffer& input, ByteTexts& texts) const {
  VOB_TRACE_ENTRY();
  if (!byteRoadHolds() || trc.on(VOB_TRACE_DETAIL | VOB_TRACE_FLOW)) return false;
  if (texts.made.size() < madeRoom_) texts.made.resize(madeRoom_);
  const std::string_view record(input.getBuffer() ? input.getBuffer() : "", input.getDataLen());
  // Every view is set before it is read.
  if (texts.views.size() != steps_.size()) texts.views.resize(steps_.size());
  std::string_view* view = texts.views.data();
  char* made = texts.made.data();
  uint32_t at = 0;
  if (!counted()) {
    for (const Step& step : steps_)
      if (!readByteText(step, record, at, made, *view++)) return false;
  } else {
    Presence presence(*this, texts.counts);
    for (const Step& step : steps_) {
      if (!presence.holds(step)) {
        *view++ = std::string_view();
        continue;
      }
      if (!readByteText(step, record, at, made, *view) || !presence.take(step, *view)) return false;
      ++view;
    }
  }
  return at == record.size();
}

bool ZemRecordPlan::readByteText(const Step& step, std::string_view record, uint32_t& at,
                                 char* made, std::string_view& text) const {
  const auto take = [&](uint32_t width, std::string_view& field) {
    if (width > record.size() - at) return false;
    field = record.substr(at, width);
    at += width;
    return true;
  };
  std::string_view field;
  switch (step.kind) {
    case Kind::TEXT:
      if (!take(step.width, field)) return false;
      text = step.pad ? ZemTextHelper::stripPads(field, step.justify, step.padByte) : field;
      // An empty text is no value; a character XML does not allow is the
      // DOM's error to raise.
      return !text.empty() && zem_record_text::allTextBytes(text, textBytes_, printableText_);
    case Kind::DATE_TIME:
      // Digits and '-' are ASCII: the date is its bytes.
      if (!take(step.minimum, field)) return false;
      text = step.pad ? ZemTextHelper::stripPads(field, step.justify, step.padByte) : field;
      return zem_record_text::isPlainDate(text);
    case Kind::BINARY_NUMBER: {
      if (!take(4, field)) return false;
      const auto* bytes = reinterpret_cast<const unsigned char*>(field.data());
      const bool little = step.byteOrder.value_or(byteOrder_) == VobByteOrder::LITTLE_ENDIAN_ORDER;
      uint32_t word = 0;
      for (int i = 0; i < 4; ++i) word = word << 8 | bytes[little ? 3 - i : i];
      char* out = made + step.madeAt;
      const char* end = std::to_chars(out, out + kInt32TextRoom, static_cast<int32_t>(word)).ptr;
      text = std::string_view(out, static_cast<size_t>(end - out));
      return true;
    }
    case Kind::DECIMAL: {
      if (!take(step.minimum, field)) return false;
      char digits[ZemCblDecimal::MAX_DIGITS];
      bool negative = false;
      if (step.asciiDigits.read(field, digits, negative) != 0) return false;
      char* out = made + step.madeAt;
      const size_t length =
          zemDecimalDigitsText(step.ascii, step.type->getValueTypeId(), digits, negative, out);
      text = std::string_view(out, length);
      return length != 0;
    }
    default:
      return false;
  }
}
