// A 1-KB fixed record of 40 fields (text, packed, zoned, binary, dates) parsed
// and written again through a stored record definition, beside a reader
// and writer hand-written in C++ for the same layout.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comparison.h"
#include "vobmf/def_domains.h"
#include "vobmf/group_def.h"
#include "vobmf/number_def.h"
#include "vobmf/primitive_def.h"
#include "zemfmt/format_handling.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace {

using N = VobNumberDefScope;

// The layout: eight each of text (92 bytes), packed (15 digits, 2 places,
// 8 bytes), zoned (12 digits, 2 places, trailing sign), binary (four INT32,
// four INT64, big-endian) and dates ("YYYY-MM-DD"), interleaved: 1024 bytes.
constexpr int kEach = 8;
constexpr size_t kTextWidth = 92;
constexpr size_t kPackedWidth = 8;
constexpr size_t kZonedWidth = 12;
constexpr size_t kDateWidth = 10;
// Eight rounds of 92 + 8 + 12 + 10 bytes make 976, and the binaries add 4 x 4 + 4 x 8 = 48, giving
// 1024. readRecord and parseAndWrite test against this sum, so a changed width or count has to
// change it too.
constexpr size_t kRecordBytes = 1024;
size_t binaryWidth(int i) { return i < 4 ? 4 : 8; }

// Builds the record's definition and turns it into the format that parseAndWrite runs on. Each
// impl is held through a counted reference in kept, so the references that make hands out stay
// good while the vector grows: the counted references move, the objects do not.
struct StoredDefinition {
  std::vector<VobCountRef<VobObjectImpl>> kept;
  ZemCachedFmtPtr format;

  template <typename Impl>
  Impl& make(const std::u16string& id) {
    kept.emplace_back(new Impl);
    auto& impl = static_cast<Impl&>(*kept.back());
    impl.setId(VobDataDefDomain::getInstance().parseId(id));
    return impl;
  }

  StoredDefinition() {
    auto& text = make<VobStringDefImpl>(u":bench:Text");
    text.setWidth(VobRange(static_cast<int32_t>(kTextWidth)));
    text.setPad(VobSyntaxObject(VobSyntaxObjectImpl(u" ")));
    auto& packed = make<VobNumberDefImpl>(u":bench:Packed");
    packed.setBinaryPresentation(VobTypeHolder<N::BinaryPresentation>(N::PACKED_DECIMAL));
    packed.setNumberOfDigits(15);
    packed.setPointLocation(2);
    auto& zoned = make<VobNumberDefImpl>(u":bench:Zoned");
    zoned.setTextPresentation(N::ZONED_DECIMAL);
    zoned.setNumberOfDigits(12);
    zoned.setPointLocation(2);
    zoned.setSignPosition(2);
    auto& int32 = make<VobNumberDefImpl>(u":bench:Int32");
    int32.setBinaryPresentation(VobTypeHolder<N::BinaryPresentation>(N::INT32));
    auto& int64 = make<VobNumberDefImpl>(u":bench:Int64");
    int64.setBinaryPresentation(VobTypeHolder<N::BinaryPresentation>(N::INT64));

    auto& date = make<VobDateTimeDefImpl>(u":bench:Date");
    date.setTextPresentation(u"YYYY-MM-DD");
    date.setWidth(VobRange(static_cast<int32_t>(kDateWidth)));

    auto& record = make<VobGroupDefImpl>(u":bench:Record");
    record.setType(VobGroupDefScope::FIXED_WIDTH);
    const auto add = [&](VobDataDefImpl& def, const std::u16string& name) {
      VobGroupItemImpl item{VobDataDefRef(&def)};
      item.setName(name);
      record.addItem(VobGroupItem(item));
    };
    for (int i = 0; i < kEach; ++i) {
      const std::u16string n(1, static_cast<char16_t>(u'0' + i));
      add(text, u"text" + n);
      add(packed, u"packed" + n);
      add(zoned, u"zoned" + n);
      // The switch from four bytes to eight at index 4 mirrors binaryWidth; if the two differed,
      // the definition would no longer describe the sample's bytes.
      add(i < 4 ? int32 : int64, u"binary" + n);
      add(date, u"date" + n);
    }
    format = ZemCachedFmtPtr(new ZemCachedFmt(*vobPtrCast<VobDataDef>(record.getPeer())));
  }
};

// Field bytes of the sample record.
std::string packedBytes(int64_t cents) {
  // Two digits go to a byte, with the sign in the last low nibble: -12345 becomes 00 00 00 00 00
  // 12 34 5D, and a positive value ends in C. Digits past the fifteenth are dropped.
  std::string out(kPackedWidth, '\0');
  const bool negative = cents < 0;
  uint64_t digits = static_cast<uint64_t>(negative ? -cents : cents);
  out[kPackedWidth - 1] = static_cast<char>((digits % 10) << 4 | (negative ? 0xD : 0xC));
  digits /= 10;
  for (size_t i = kPackedWidth - 1; i-- > 0; digits /= 100)
    out[i] = static_cast<char>((digits / 10 % 10) << 4 | digits % 10);
  return out;
}

// Writes one ASCII digit per byte from the right, with zeros in front. The minus sign takes no
// byte of its own but turns the last digit's zone from 3 to 7: -123 becomes 00000000012s, since
// '3' is 0x33 and 's' is 0x73.
std::string zonedBytes(int64_t cents) {
  std::string out(kZonedWidth, '0');
  const bool negative = cents < 0;
  uint64_t digits = static_cast<uint64_t>(negative ? -cents : cents);
  for (size_t i = kZonedWidth; i-- > 0; digits /= 10) out[i] = static_cast<char>('0' + digits % 10);
  if (negative) out[kZonedWidth - 1] = static_cast<char>(0x70 | (out[kZonedWidth - 1] & 0x0F));
  return out;
}

// Takes the value's low bytes from the right, so a negative number cast to uint64_t keeps its
// two's complement form at either width: -7 in four bytes is FF FF FF F9.
std::string bigEndian(uint64_t value, size_t width) {
  std::string out(width, '\0');
  for (size_t i = width; i-- > 0; value >>= 8) out[i] = static_cast<char>(value & 0xFF);
  return out;
}

const std::string& sampleRecord() {
  static const std::string record = [] {
    std::string out;
    for (int i = 0; i < kEach; ++i) {
      std::string text = "Customer " + std::to_string(i) + " of the Northern Region";
      text.resize(kTextWidth, ' ');
      out += text;
      // Odd indexes are negative here, and indexes 0, 3 and 6 in the zoned field below, so both
      // signs of each decimal kind are read and written. Their 13 and 11 digits fit the 15 and 12
      // of the layout.
      out += packedBytes((i % 2 ? -1 : 1) * (1234567890123LL + i));
      out += zonedBytes((i % 3 ? 1 : -1) * (98765432100LL + i));
      out += bigEndian(static_cast<uint64_t>(-1000 * i - 7), binaryWidth(i));
      out += "2026-0" + std::to_string(i + 1) + "-2" + std::to_string(i);
    }
    return out;
  }();
  return record;
}

// The hand-written reader and writer: fields into native values (text as
// UTF-16 through a byte table, decimals as scaled integers) and back.
struct Fields {
  std::array<std::u16string, kEach> text;
  std::array<int64_t, kEach> packed{};
  std::array<int64_t, kEach> zoned{};
  std::array<int64_t, kEach> binary{};
  std::array<std::array<int, 3>, kEach> date{};
};

int number(const unsigned char* p, size_t count) {
  int value = 0;
  for (size_t i = 0; i < count; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    value = value * 10 + (p[i] - '0');
  }
  return value;
}

bool readDate(const unsigned char* p, std::array<int, 3>& date) {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (p[4] != '-' || p[7] != '-') return false;
  date = {number(p, 4), number(p + 5, 2), number(p + 8, 2)};
  const bool leap = date[0] % 4 == 0 && (date[0] % 100 != 0 || date[0] % 400 == 0);
  // The month is checked before the day's upper limit because it is the index into kDays: a month
  // of 0, or the -1 that number returns for a non-digit, must not get that far.
  return date[0] >= 0 && date[1] >= 1 && date[1] <= 12 && date[2] >= 1 &&
         date[2] <= (date[1] == 2 && !leap ? 28 : kDays[date[1] - 1]);
}

void writeDate(const std::array<int, 3>& date, std::string& out) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date[0], date[1], date[2]);
  out += text;
}

// Reverses packedBytes: 15 digits accumulate, and the last low nibble must be a sign, where B and
// D negate and A, C, E and F leave the value positive. out is set only once the whole field has
// passed.
bool readPacked(const unsigned char* p, int64_t& out) {
  int64_t value = 0;
  for (size_t i = 0; i < kPackedWidth; ++i) {
    const int high = p[i] >> 4;
    const int low = p[i] & 0x0F;
    if (high > 9) return false;
    value = value * 10 + high;
    if (i + 1 < kPackedWidth) {
      if (low > 9) return false;
      value = value * 10 + low;
    } else {
      if (low < 0xA) return false;
      if (low == 0xB || low == 0xD) value = -value;
    }
  }
  out = value;
  return true;
}

// Each byte needs zone 3, except that the last may have zone 7 for a negative value. The digit is
// the low nibble either way, so 00000000012s reads as -123. out is untouched on failure.
bool readZoned(const unsigned char* p, int64_t& out) {
  int64_t value = 0;
  for (size_t i = 0; i < kZonedWidth; ++i) {
    const int zone = p[i] >> 4;
    const int digit = p[i] & 0x0F;
    if (digit > 9 || (zone != 3 && !(i + 1 == kZonedWidth && zone == 7))) return false;
    value = value * 10 + digit;
  }
  out = (p[kZonedWidth - 1] >> 4) == 7 ? -value : value;
  return true;
}

// Walks one pointer through the record in the layout's order. The size test at the top keeps that
// pointer inside the data, as the steps below add up to exactly kRecordBytes. On false, fields may
// be partly overwritten.
bool readRecord(const std::string& record, Fields& fields) {
  if (record.size() != kRecordBytes) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(record.data());
  for (int i = 0; i < kEach; ++i) {
    std::u16string& text = fields.text[static_cast<size_t>(i)];
    text.assign(p, p + kTextWidth);
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    text.erase(text.find_last_not_of(u' ') + 1);
    p += kTextWidth;
    if (!readPacked(p, fields.packed[static_cast<size_t>(i)])) return false;
    p += kPackedWidth;
    if (!readZoned(p, fields.zoned[static_cast<size_t>(i)])) return false;
    p += kZonedWidth;
    uint64_t value = 0;
    for (size_t b = 0; b < binaryWidth(i); ++b) value = value << 8 | p[b];
    // The cast through int32_t restores the sign of a four-byte value: FF FF FF F9 has accumulated
    // as 4294967289 and becomes -7.
    fields.binary[static_cast<size_t>(i)] =
        binaryWidth(i) == 4 ? static_cast<int32_t>(value) : static_cast<int64_t>(value);
    p += binaryWidth(i);
    if (!readDate(p, fields.date[static_cast<size_t>(i)])) return false;
    p += kDateWidth;
  }
  return true;
}

void writeRecord(const Fields& fields, std::string& out) {
  out.clear();
  for (int i = 0; i < kEach; ++i) {
    const std::u16string& text = fields.text[static_cast<size_t>(i)];
    for (char16_t c : text) out += static_cast<char>(c);
    // Needs a text of at most kTextWidth characters, as readRecord delivers it; with a longer one
    // the unsigned difference would wrap to a huge count.
    out.append(kTextWidth - text.size(), ' ');
    out += packedBytes(fields.packed[static_cast<size_t>(i)]);
    out += zonedBytes(fields.zoned[static_cast<size_t>(i)]);
    out += bigEndian(static_cast<uint64_t>(fields.binary[static_cast<size_t>(i)]), binaryWidth(i));
    writeDate(fields.date[static_cast<size_t>(i)], out);
  }
}

// The engine's run; false with the error's text when it failed.
bool parseAndWrite(const StoredDefinition& definition, const std::string& record,
                   ZemDataBuffer& written, std::string& error) {
  static const ZemEncoding encoding(nullptr, ZemEncoding::BYTEORDER_BE);
  try {
    ZemDataBuffer input(const_cast<char*>(record.data()), static_cast<uint32_t>(record.size()));
    const ZemDcRef<ZemDcRawField> tree = ZemFormatHandling::parse(
        definition.format, input, encoding, nullptr, 0, VobFastHeapRef(), nullptr);
    // The caller passes the same buffer on each iteration, so the previous record's length is
    // cleared before formatting.
    written.setDataLen(0);
    ZemFormatHandling::format(tree, written, encoding, 0);
  } catch (const VobError& failure) {
    error = failure.getErrorMessage();
    return false;
  }
  if (written.getDataLen() == kRecordBytes &&
      std::memcmp(written.getBuffer(), record.data(), kRecordBytes) == 0)
    return true;
  error = "the record did not write back as read";
  return false;
}

void storedDefinition(benchmark::State& state) {
  std::string error;
  std::unique_ptr<StoredDefinition> definition;
  try {
    // Built ahead of the loop, which leaves the cost of the definition out of the timing. If it
    // throws a VobError, definition stays null and the loop's first pass skips the benchmark with
    // the saved text.
    definition = std::make_unique<StoredDefinition>();
  } catch (const VobError& failure) {
    error = failure.getErrorMessage();
  }
  const std::string& record = sampleRecord();
  ZemDataBuffer written;
  for (auto _ : state) {
    if (!definition || !parseAndWrite(*definition, record, written, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void handWritten(benchmark::State& state) {
  const std::string& record = sampleRecord();
  Fields fields;
  std::string written;
  written.reserve(kRecordBytes);
  for (auto _ : state) {
    if (!readRecord(record, fields)) {
      state.SkipWithError("the record did not read");
      break;
    }
    writeRecord(fields, written);
    benchmark::DoNotOptimize(written.data());
    if (written != record) {
      state.SkipWithError("the record did not write back as read");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// Runs during static initialization; the bool only gives the lambda something to initialize. The
// two row names passed to addComparison repeat the registered ones exactly, so a renamed row has
// to be renamed in both places.
const bool registered = [] {
  benchmark::RegisterBenchmark("record/parse+write/definition", storedDefinition)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("record/parse+write/hand-written", handWritten)
      ->Unit(benchmark::kMicrosecond);
  bench::addComparison(
      "Record engine: parse and write a 1-KB record of 40 fields (peer: hand-written C++)",
      "record/parse+write/definition", "record/parse+write/hand-written", bench::Quantity::Time);
  return true;
}();

}  // namespace
