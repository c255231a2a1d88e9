// Binding a code page and the conversions between it and UTF-16.
#include "zemfmt/nls.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "nls/byte_table.h"
#include "saq/bss1.h"
#include "vobutil/code_page.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "zemutil/data_buffer.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

// Written and compared in the machine's own byte order, so on a little-endian machine its bytes
// are FF FE.
constexpr char16_t kMark = 0xFEFF;

// A negative length means the text ends at its terminator; zero is a real length and gives an
// empty text.
size_t narrowLength(const char* text, int32_t length) {
  return length < 0 ? std::strlen(text) : static_cast<size_t>(length);
}

size_t wideLength(const char16_t* text, int32_t length) {
  if (length >= 0) return static_cast<size_t>(length);
  size_t units = 0;
  while (text[units] != 0) ++units;
  return units;
}

// What a conversion reports: any replaced character is an error that
// names the code page.
ZemErrorCode conversionResult(const GCState& state, NLS1_Locale* locale) {
  // The converted text, substitutes included, has already been stored when this is called, so
  // callers return an error together with usable output.
  if (state.substitutions == 0) return ZemErrorCode();
  char name[65] = {};
  NLS1_GetLocaleTextInfo(locale, NLS1_ITEM_CODEPAGE_NAME, name, sizeof name, 0);
  return ZemErrorCode(ZEMEC_CODEPAGE_FAILED, name);
}

// Converts `bytes` bytes into `out`, which has room for one unit per byte.
ZemErrorCode bytesToUnits(char16_t* out, const char* text, size_t bytes, size_t& units,
                          NLS1_Locale* locale) {
  // An empty text skips the converter, leaving the count at 0 and the state without substitutions.
  GCState state{};
  GCInitState(locale, &state, 0);
  const int32_t made = bytes == 0
                           ? 0
                           : GCStringToUnicodeEx(out, static_cast<int32_t>(bytes), locale, text,
                                                 &state, static_cast<int32_t>(bytes), 0);
  units = made > 0 ? static_cast<size_t>(made) : 0;
  return conversionResult(state, locale);
}

ZemErrorCode unitsToBytes(char* out, const char16_t* text, size_t units, size_t& bytes,
                          NLS1_Locale* locale) {
  GCState state{};
  GCInitState(locale, &state, 0);
  const int32_t made = units == 0
                           ? 0
                           : GCUnicodeToStringEx(locale, out, &state, static_cast<int32_t>(units),
                                                 text, static_cast<int32_t>(units), 0);
  bytes = made > 0 ? static_cast<size_t>(made) : 0;
  return conversionResult(state, locale);
}

// Lengths of records are 32-bit: longer texts are refused, never wrapped.
bool fits32(size_t length) { return length <= 0x3FFFFFFFu; }

ZemErrorCode tooLong() { return ZemErrorCode(ZEMEC_LENGTH_INVALID, "Text is too long."); }

}  // namespace

ZemNls::ZemNls() { init(nullptr); }
ZemNls::ZemNls(const char16_t* codePage) {
  // The converted name is a temporary that lives until init returns, which is long enough because
  // init copies it into codePage_.
  init(codePage ? vobToMbcs(codePage, VOB_NUL_TERMINATED, false).c_str() : nullptr);
}
const char* zemNativeRecordCodePage() {
  return BSS1_GetEnv(ZEM_NATIVE_RECORD_CODEPAGE, ZEM_DEFAULT_NATIVE_CODEPAGE);
}

ZemNls::ZemNls(const std::u16string& codePage) : ZemNls(codePage.c_str()) {}
ZemNls::ZemNls(const char* codePage) { init(codePage); }
ZemNls::ZemNls(const std::string& codePage) { init(codePage.c_str()); }

ZemNls::~ZemNls() {
  // Clones borrow the locale and the process's locale belongs to nobody here, so neither is
  // released. A clone therefore must not be used after its source is destroyed.
  if (!shared_ && locale_ && locale_ != NLS1_PrivateFunction_GetProcessLocale())
    GCReleaseLocale(locale_, 0);
}

void ZemNls::init(const char* codePage) {
  VOB_TRACE_ENTRY(<< "codePage(" << vobTraceStr(codePage) << ") ");
  // Null and empty both select the native record page. codePage_ stays empty then, so the name
  // reported is "" and not the page taken from the setting.
  if (!codePage || !*codePage) {
    native_ = true;
    codePage_[0] = 0;
    bind(zemNativeRecordCodePage());
    return;
  }
  native_ = false;
  std::strncpy(codePage_, codePage, sizeof codePage_ - 1);
  // strncpy writes no terminator when the name fills the space, so the last byte is set by hand. A
  // name that is too long is looked up in its cut form.
  codePage_[sizeof codePage_ - 1] = 0;
  bind(codePage_);
}

void ZemNls::bind(const char* codePage) {
  int32_t id = 0;
  // Cleared first, so that every early exit leaves the object without a table and conversions fall
  // back to the converter.
  table_ = nullptr;
  error_ = getCodePageId(id, codePage);
  if (error_.isError()) return;
  locale_ = vobNlsGetLocale(id);
  asciiBased_ = NLS1_GetLocaleNumInfo(locale_, NLS1_ITEM_ASCII_BASED) == 1;
  // A multibyte page keeps its locale but gets an error and no table, since the tables hold
  // exactly one byte per unit.
  if (NLS1_GetLocaleNumInfo(locale_, NLS1_ITEM_MAX_BYTES) != 1)
    error_ = ZemErrorCode(ZEMEC_MULTIBYTE_CODEPAGE, codePage);
  else
    table_ = ZemNlsByteTable::forCodePage(id, locale_);
}

// Stores the name without looking it up, so an unknown page raises no error here. A null or empty
// name changes nothing, the native flag included.
void ZemNls::setNameOnly(const char* codePage) {
  if (!codePage || !*codePage) return;
  std::strncpy(codePage_, codePage, sizeof codePage_ - 1);
  codePage_[sizeof codePage_ - 1] = 0;
  native_ = false;
}

ZemNlsXml::ZemNlsXml(const char* codePage) { setNameOnly(codePage); }

// The locale and table pointers are copied, not duplicated. The table lives as long as the
// process; the locale lasts only as long as its owner, which is what the shared flag records for
// the destructor.
ZemNls::ZemNls(const ZemNls& source, bool shared)
    : VobFastHeapBase(),
      locale_(source.locale_),
      table_(source.table_),
      asciiBased_(source.asciiBased_),
      native_(source.native_),
      error_(source.error_),
      shared_(shared) {
  std::memcpy(codePage_, source.codePage_, sizeof codePage_);
}

ZemNls* ZemNls::clone(const VobFastHeapRef& heap) const { return new (heap) ZemNls(*this, true); }

ZemErrorCode ZemNls::getCodePageId(int32_t& id, const char* name) {
  // Every parse binds its page again, mostly the same one: the last name
  // found is kept per thread, as the service's search is by name.
  thread_local char lastName[sizeof codePage_] = {};
  thread_local int32_t lastId = 0;
  // An id of 0 marks the cache as empty, so a fresh thread goes to the search even for an empty
  // name.
  if (name && lastId > 0 && std::strcmp(name, lastName) == 0) {
    id = lastId;
    return ZemErrorCode();
  }
  id = name ? NLS1_GetCodepageId(name, nullptr) : 0;
  // Only names that fit the cache with their terminator are kept, which the unbounded copy below
  // relies on. Failed lookups are not kept and are searched again each time.
  if (id > 0 && std::strlen(name) < sizeof lastName) {
    std::strcpy(lastName, name);
    lastId = id;
  }
  if (id > 0) return ZemErrorCode();
  return ZemErrorCode(ZEMEC_UNSUPPORTED_CODEPAGE, name ? name : "");
}

bool ZemNls::isAsciiBased() const {
  // Without a bound page the service answers for the process's page.
  return locale_ ? asciiBased_ : NLS1_GetLocaleNumInfo(nullptr, NLS1_ITEM_ASCII_BASED) == 1;
}

// ---- static conversions ----

ZemErrorCode ZemNls::toUnicode(ZemDataBuffer& out, const char* text, int32_t length,
                               NLS1_Locale* locale, bool addMark) {
  // The mark takes one unit ahead of the text: "abc" with a mark makes (1 + 3) * 2 = 8 bytes. A
  // null text still yields the mark, the length and the encoding.
  const size_t markUnits = addMark ? 1 : 0;
  ZemErrorCode result;
  size_t units = 0;
  if (!text) {
    out.extendBuffer(static_cast<uint32_t>(markUnits * 2));
  } else {
    const size_t bytes = narrowLength(text, length);
    if (!fits32(bytes)) return tooLong();
    out.extendBuffer(static_cast<uint32_t>((markUnits + bytes) * 2));
    // Taken only after the buffer has been extended, as growing may move its storage.
    auto* target = reinterpret_cast<char16_t*>(out.getBuffer()) + markUnits;
    result = bytesToUnits(target, text, bytes, units, locale);
  }
  if (addMark) setMark(out.getBuffer());
  out.setDataLen(static_cast<uint32_t>((markUnits + units) * 2));
  out.setEncoding(ZemEncoding("UTF-16"));
  return result;
}

ZemErrorCode ZemNls::toUnicode(std::u16string& out, const char* text, int32_t length,
                               NLS1_Locale* locale) {
  out.clear();
  if (!text) return ZemErrorCode();
  const size_t bytes = narrowLength(text, length);
  if (!fits32(bytes)) return tooLong();
  // Sized for one unit per byte, then cut to the units really made.
  out.resize(bytes);
  size_t units = 0;
  ZemErrorCode result = bytesToUnits(out.data(), text, bytes, units, locale);
  out.resize(units);
  return result;
}

ZemErrorCode ZemNls::toUnicode(VobUniString& out, const char* text, int32_t length,
                               NLS1_Locale* locale) {
  std::u16string units;
  ZemErrorCode result = toUnicode(units, text, length, locale);
  // Assigned on error too, so the caller sees the text with its substitutes.
  out = VobUniString(units);
  return result;
}

ZemErrorCode ZemNls::fromUnicode(ZemDataBuffer& out, const char16_t* text, int32_t length,
                                 NLS1_Locale* locale, bool removeMark) {
  if (!text) {
    out.setDataLen(0);
    return ZemErrorCode();
  }
  // Only a counted text loses its mark. The test for at least one unit also guards the count: a
  // length of 0 reduced to -1 would be read as "up to the terminator", whereas a lone mark goes
  // from 1 to 0 and gives an empty result.
  if (removeMark && length >= 1 && text[0] == kMark) {
    ++text;
    --length;
  }
  const size_t units = wideLength(text, length);
  if (!fits32(units)) return tooLong();
  out.extendBuffer(static_cast<uint32_t>(units));
  size_t bytes = 0;
  ZemErrorCode result = unitsToBytes(out.getBuffer(), text, units, bytes, locale);
  out.setDataLen(static_cast<uint32_t>(bytes));
  return result;
}

ZemErrorCode ZemNls::fromUnicode(std::string& out, const char16_t* text, int32_t length,
                                 NLS1_Locale* locale) {
  out.clear();
  if (!text) return ZemErrorCode();
  const size_t units = wideLength(text, length);
  if (!fits32(units)) return tooLong();
  out.resize(units);
  size_t bytes = 0;
  ZemErrorCode result = unitsToBytes(out.data(), text, units, bytes, locale);
  out.resize(bytes);
  return result;
}

// ---- with the converter's locale ----

ZemErrorCode ZemNls::toUnicode(std::u16string& out, const char* text, int32_t length) const {
  // The table converts all of the text or the attempt is dropped. After a failure the static form
  // clears the partly written output and converts again from the start, so substitutions and the
  // error come from the converter.
  if (table_ && text) {
    const size_t bytes = narrowLength(text, length);
    if (fits32(bytes)) {
      out.resize(bytes);
      if (table_->toUnits(out.data(), text, bytes)) return ZemErrorCode();
    }
  }
  return toUnicode(out, text, length, locale_);
}
ZemErrorCode ZemNls::toUnicode(std::u16string& out, const std::string& text) const {
  return toUnicode(out, text.data(), static_cast<int32_t>(text.size()));
}
ZemErrorCode ZemNls::toUnicode(VobUniString& out, const char* text, int32_t length) const {
  if (table_ && text) {
    const size_t bytes = narrowLength(text, length);
    if (fits32(bytes)) {
      // Built aside, so out is not touched by an attempt that the table gives up halfway.
      VobUniString made;
      made.resize(static_cast<uint32_t>(bytes));
      if (table_->toUnits(made.beginNc(), text, bytes)) {
        out = made;
        return ZemErrorCode();
      }
    }
  }
  return toUnicode(out, text, length, locale_);
}
ZemErrorCode ZemNls::toUnicode(VobUniString& out, const std::string& text) const {
  return toUnicode(out, text.data(), static_cast<int32_t>(text.size()));
}
ZemErrorCode ZemNls::toUnicode(ZemDataBuffer& out, const char* text, int32_t length,
                               bool addMark) const {
  // The buffer forms go straight to the converter and do not try the table.
  return toUnicode(out, text, length, locale_, addMark);
}
ZemErrorCode ZemNls::fromUnicode(std::string& out, const char16_t* text, int32_t length) const {
  if (table_ && text) {
    const size_t units = wideLength(text, length);
    if (fits32(units)) {
      out.resize(units);
      if (table_->toBytes(out.data(), text, units)) return ZemErrorCode();
    }
  }
  return fromUnicode(out, text, length, locale_);
}
ZemErrorCode ZemNls::fromUnicode(std::string& out, const VobUniString& text) const {
  return fromUnicode(out, text.data() ? text.data() : u"", static_cast<int32_t>(text.length()));
}
ZemErrorCode ZemNls::fromUnicode(ZemDataBuffer& out, const char16_t* text, int32_t length,
                                 bool removeMark) const {
  return fromUnicode(out, text, length, locale_, removeMark);
}

// ---- byte-order mark ----

void ZemNls::setMark(void* twoBytes) { std::memcpy(twoBytes, &kMark, sizeof kMark); }

// The length counts bytes although the pointer moves by units: with a leading mark, 4 bytes become
// 2 and the pointer advances by one unit. Fewer than two bytes can't hold a mark and are left as
// they are.
void ZemNls::removeMark(const char16_t*& text, int32_t& lengthInBytes) {
  if (lengthInBytes < 2) return;
  char16_t first;
  std::memcpy(&first, text, sizeof first);
  if (first != kMark) return;
  ++text;
  lengthInBytes -= 2;
}
