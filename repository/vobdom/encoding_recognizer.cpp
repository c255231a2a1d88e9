/*
 * Works out the encoding of an XML input from three sources in turn: its first bytes, its XML
 * declaration and the name the caller supplies. The result is set on the source and returned. The
 * probe picks the encoding family, which decides whether the declaration is read at all and with
 * which byte tables. Probing and declaration reading each open their own stream, so neither
 * depends on where the other stopped. The static helpers take bytes from such a stream strictly
 * forward, with no way to put one back.
 */
#include "vobdom/encoding_recognizer.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "oslayer/ascii_text.h"
#include "vobdom/dom_helpers.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBDOM");

using xercesc::XMLRecognizer;

namespace {

constexpr const char* kFile = "vobdom_encrecog";
constexpr const char* kRevision = "$Revision: 1.1 $";

constexpr char16_t kUtf8[] = u"UTF-8";
constexpr char16_t kUtf16Le[] = u"UTF-16LE";
constexpr char16_t kUtf16Be[] = u"UTF-16BE";
constexpr char16_t kNative[] = u"NATIVE";

constexpr int32_t kEbcdicCodePage = 37;
constexpr int32_t kAsciiCodePage = 367;
constexpr uint32_t kProbeBytes = 10;
// Counts the closing quote too, so a version value may hold at most 19 bytes.
constexpr uint32_t kMaxVersionValue = 20;
// Room for a name of up to 32 bytes and its closing quote.
constexpr uint32_t kEncodingValueRead = 33;

// None of these tables ends in a zero byte: whoever compares with them must pass the length, 5 for
// the prefix, 7 for the version word and 8 for the encoding word.
constexpr unsigned char kAsciiPrefix[] = {'<', '?', 'x', 'm', 'l'};
constexpr unsigned char kEbcdicPrefix[] = {0x4C, 0x6F, 0xA7, 0x94, 0x93};
constexpr unsigned char kAsciiVersion[] = {'v', 'e', 'r', 's', 'i', 'o', 'n'};
constexpr unsigned char kEbcdicVersion[] = {0xA5, 0x85, 0x99, 0xA2, 0x89, 0x96, 0x95};
constexpr unsigned char kAsciiEncoding[] = {'e', 'n', 'c', 'o', 'd', 'i', 'n', 'g'};
constexpr unsigned char kEbcdicEncoding[] = {0x85, 0x95, 0x83, 0x96, 0x84, 0x89, 0x95, 0x87};
constexpr unsigned char kAsciiEqual[] = {0x3D};
constexpr unsigned char kEbcdicEqual[] = {0x7E};
constexpr unsigned char kAsciiDQuote[] = {0x22};
constexpr unsigned char kEbcdicDQuote[] = {0x7F};
constexpr unsigned char kAsciiSQuote[] = {0x27};
constexpr unsigned char kEbcdicSQuote[] = {0x7D};

// Releases a locale of the national-language service.
struct LocaleGuard {
  explicit LocaleGuard(NLS1_Locale* made) : locale(made) {}
  ~LocaleGuard() { GCReleaseLocale(locale, 0); }
  // A copy would release the same locale a second time.
  LocaleGuard(const LocaleGuard&) = delete;
  LocaleGuard& operator=(const LocaleGuard&) = delete;
  NLS1_Locale* locale;
};

bool isEbcdicCodePage(int32_t id) {
  LocaleGuard guard(vobNlsGetLocale(id));
  return NLS1_GetLocaleNumInfo(guard.locale, NLS1_ITEM_ASCII_BASED) == 0;
}

bool matches(const unsigned char* held, const unsigned char* form, size_t length) {
  return std::memcmp(held, form, length) == 0;
}

// Reads the declaration up to and including the value's opening quote of
// `equal` quote; false when the bytes are not there.
bool readAssignment(xercesc::BinInputStream& stream, bool ebcdic, unsigned char& quote) {
  // For ` = "1.0"` this consumes the spaces, the equal sign and the quote, and leaves the stream
  // at the 1. The quote found is handed back because the value must end with the same one.
  unsigned char byte;
  if (!VobEncRecognizer::skipSpaces(stream, byte, ebcdic) ||
      byte != *VobEncRecognizer::getEqual(ebcdic))
    return false;
  if (!VobEncRecognizer::skipSpaces(stream, byte, ebcdic)) return false;
  if (byte != *VobEncRecognizer::getDQuote(ebcdic) && byte != *VobEncRecognizer::getSQuote(ebcdic))
    return false;
  quote = byte;
  return true;
}

// The next non-space byte and `count` more bytes after it.
bool readWord(xercesc::BinInputStream& stream, bool ebcdic, unsigned char* held, uint32_t count) {
  // `held` needs room for count + 1 bytes, as the byte that ended the spaces is already the first
  // of the word.
  return VobEncRecognizer::skipSpaces(stream, held[0], ebcdic) &&
         VobEncRecognizer::load(stream, held + 1, count) == count;
}

// An XML encoding name: a Latin letter, then letters, digits, '.', '_'
// and '-'. Anything else never reaches a transcoder, whose name handling
// assumes such names.
bool isEncodingName(const char16_t* name, uint32_t length) {
  // The name is tested after conversion to UTF-16, so the same ranges serve ASCII and EBCDIC
  // input.
  auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
  if (length == 0 || !letter(name[0])) return false;
  for (uint32_t i = 1; i < length; ++i) {
    const char16_t c = name[i];
    if (!letter(c) && !(c >= u'0' && c <= u'9') && c != u'.' && c != u'_' && c != u'-')
      return false;
  }
  return true;
}

}  // namespace

const unsigned char* VobEncRecognizer::getXmlPrefix(bool e) {
  return e ? kEbcdicPrefix : kAsciiPrefix;
}
const unsigned char* VobEncRecognizer::getVersion(bool e) {
  return e ? kEbcdicVersion : kAsciiVersion;
}
const unsigned char* VobEncRecognizer::getEncoding(bool e) {
  return e ? kEbcdicEncoding : kAsciiEncoding;
}
const unsigned char* VobEncRecognizer::getEqual(bool e) { return e ? kEbcdicEqual : kAsciiEqual; }
const unsigned char* VobEncRecognizer::getDQuote(bool e) {
  return e ? kEbcdicDQuote : kAsciiDQuote;
}
const unsigned char* VobEncRecognizer::getSQuote(bool e) {
  return e ? kEbcdicSQuote : kAsciiSQuote;
}

uint32_t VobEncRecognizer::load(xercesc::BinInputStream& stream, unsigned char* buffer,
                                uint32_t count) {
  // A result below `count` means that the stream gave fewer bytes; callers compare the two to
  // notice the end of the input.
  return static_cast<uint32_t>(stream.readBytes(buffer, count));
}

bool VobEncRecognizer::skipSpaces(xercesc::BinInputStream& stream, unsigned char& next,
                                  bool ebcdic) {
  // The first byte that is no space is taken from the stream as well, so the caller has to use
  // `next` or lose it. At the end of the stream `next` stays unchanged.
  unsigned char byte;
  do {
    if (load(stream, &byte, 1) != 1) return false;
  } while (ebcdic ? isEbcdicSpace(byte) : isAsciiSpace(byte));
  next = byte;
  return true;
}

VobUniString vobRecognizeEncoding(xercesc::InputSource& source, const char* supplied) {
  return VobEncRecognizer(source, supplied).recognize();
}

VobUniString VobEncRecognizer::recognize() {
  VOB_TRACE_ENTRY(<< "supplied(" << vobTraceStr(m_supplied) << ") ");
  zemDomInit();
  const Probe probe = getProbeEncoding();
  const XMLCh* xercesName = XMLRecognizer::nameForEncoding(probe.kind);
  const VobUniString probeName(xercesName ? xercesName : u"");
  VobUniString result;
  // UTF-16 and UCS-4 are settled by the probe alone: the declaration reader compares single bytes
  // and could not match text with wider units.
  if (probe.kind == XMLRecognizer::UTF_16L) {
    result = VobUniString::fromStatic(kUtf16Le);
  } else if (probe.kind == XMLRecognizer::UTF_16B) {
    result = VobUniString::fromStatic(kUtf16Be);
  } else if (probe.kind == XMLRecognizer::UCS_4B || probe.kind == XMLRecognizer::UCS_4L) {
    // Returns ahead of the setEncoding call below, so for UCS-4 the name goes to the caller only.
    return probeName;
  } else if (probe.utf8Mark) {
    result = VobUniString::fromStatic(kUtf8);  // the mark decides, whatever the caller says
  } else {
    VobAutoBuffer<char16_t> declared;
    getDeclEncoding(probe.kind, declared);
    // A declared name wins over the supplied one, which is looked at only when the declaration
    // gives no usable name.
    result = declared.length() ? VobUniString(declared.data(), declared.length())
                               : getFinalEncoding(probe.kind, probeName);
  }
  m_source.setEncoding(result.c_str());
  if (trc.on(VOB_TRACE_STATE))
    trc.os(__LINE__) << "State - encoding(" << result << ")" << std::flush;
  return result;
}

VobEncRecognizer::Probe VobEncRecognizer::getProbeEncoding() const {
  unsigned char bytes[kProbeBytes] = {};
  uint32_t count = 0;
  if (std::unique_ptr<xercesc::BinInputStream> stream{m_source.makeStream()})
    count = load(*stream, bytes, kProbeBytes);
  // Xerces answers UTF-8 also when it recognizes nothing, so only that answer is examined further
  // below.
  Probe probe{XMLRecognizer::basicEncodingProbe(bytes, count), false};
  if (probe.kind != XMLRecognizer::UTF_8) return probe;
  // The byte order mark is tested first, so its first byte never reaches the EBCDIC test. After
  // that, a character next to a zero byte shows UTF-16 without a mark: 3C 00 is little endian, 00
  // 3C big endian. Each test checks `count` first, so an empty input stays UTF-8.
  if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    probe.utf8Mark = true;
  else if (count >= 1 && vobIsEbcdic(bytes[0]))
    probe.kind = XMLRecognizer::EBCDIC;
  else if (count >= 2 && vobIsXmlChar(bytes[0]) && bytes[1] == 0)
    probe.kind = XMLRecognizer::UTF_16L;
  else if (count >= 2 && bytes[0] == 0 && vobIsXmlChar(bytes[1]))
    probe.kind = XMLRecognizer::UTF_16B;
  return probe;
}

void VobEncRecognizer::getDeclEncoding(XMLRecognizer::Encodings kind,
                                       VobAutoBuffer<char16_t>& out) const {
  std::unique_ptr<xercesc::BinInputStream> stream{m_source.makeStream()};
  // Each early return leaves `out` empty, which the caller takes as no declared encoding.
  if (!stream) return;
  const bool ebcdic = kind == XMLRecognizer::EBCDIC;
  unsigned char held[8];
  if (load(*stream, held, 5) != 5 || !matches(held, getXmlPrefix(ebcdic), 5)) return;
  // Reads seven bytes, enough for the version word but one short of the encoding word. If they are
  // not the version word, the eighth byte is fetched below, so a declaration without a version is
  // understood too.
  if (!readWord(*stream, ebcdic, held, 6)) return;
  if (matches(held, getVersion(ebcdic), 7)) {
    unsigned char quote;
    if (!readAssignment(*stream, ebcdic, quote)) return;
    for (uint32_t taken = 0;; ++taken) {
      unsigned char byte;
      if (taken == kMaxVersionValue || load(*stream, &byte, 1) != 1) return;
      if (byte == quote) break;
    }
    if (!readWord(*stream, ebcdic, held, 7)) return;
  } else if (load(*stream, held + 7, 1) != 1) {
    return;
  }
  if (!matches(held, getEncoding(ebcdic), 8)) return;
  unsigned char quote;
  if (!readAssignment(*stream, ebcdic, quote)) return;
  unsigned char value[kEncodingValueRead];
  const uint32_t count = load(*stream, value, kEncodingValueRead);
  // Only the `count` bytes really read are searched; the rest of the array is uninitialized. A
  // name whose closing quote is not among them is ignored.
  const auto* end = static_cast<const unsigned char*>(std::memchr(value, quote, count));
  if (!end) return;
  LocaleGuard guard(vobNlsGetLocale(ebcdic ? kEbcdicCodePage : kAsciiCodePage));
  VobAutoBuffer<char16_t> name = vobNlsToUnicode(reinterpret_cast<const char*>(value),
                                                 static_cast<int32_t>(end - value), guard.locale);
  if (isEncodingName(name.data(), name.length())) out = std::move(name);
}

VobUniString VobEncRecognizer::getFinalEncoding(XMLRecognizer::Encodings kind,
                                                const VobUniString& probeName) const {
  if (!m_supplied || !*m_supplied) return probeName;
  std::string upper(m_supplied);
  // Upper case makes the comparison with the native name independent of case: "native" matches as
  // well.
  for (char& c : upper) c = static_cast<char>(osl::asciiUpper(static_cast<unsigned char>(c)));
  VobUniString name(upper.c_str());
  if (name == kNative) name = VobUniString::fromStatic(kUtf8);
  const VobCodePage* page = vobGetCodePage(name.c_str());
  // A name without a code page is an error, not a reason to fall back to the probe's result.
  if (!page)
    vobRaise(VOB_RC(VOBRC_NLS_ERROR), 0, VobError::ERROR,
             {"getFinalEncoding", __LINE__, kFile, kRevision},
             std::string(VobNls::getErrorMsg(NLS1_INVALID_CODEPAGE)) + " (" + upper + ")");
  // The probe has already told the Unicode forms apart by the bytes, so a supplied Unicode name
  // adds nothing and the probe's name stays.
  if (page->id == VOB_CP_UTF16 || page->id == VOB_CP_UTF16BE || page->id == VOB_CP_UTF8)
    return probeName;
  // EBCDIC input takes an EBCDIC name, other input any name but an EBCDIC one.
  const bool ebcdicInput = kind == XMLRecognizer::EBCDIC;
  // For example, an EBCDIC name supplied for input that was probed as UTF-8 is dropped, since its
  // bytes could not be read that way.
  return isEbcdicCodePage(page->id) == ebcdicInput ? name : probeName;
}
