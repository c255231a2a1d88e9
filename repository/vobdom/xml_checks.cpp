/*
 * Checks UTF-16 text and names against the XML 1.0 character rules. Each name check reduces to a
 * scan that yields the index of the first offending unit, or kValid, and turns that index into a
 * message. The vobCheck functions return false and leave the message in the caller's buffer, while
 * the zem functions throw it as a DOM exception and otherwise hand back their argument.
 */
#include "vobdom/xml_checks.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/XMLChar.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdio>
#include <string>

#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBDOM");

using xercesc::XMLChar1_0;

namespace {

constexpr size_t kMessageSize = 100;
// Success needs a value of its own because 0 is a real result: the first unit can be the bad one.
constexpr uint32_t kValid = 0xFFFFFFFFu;

void reportError(char* message, const char* text) {
  RAS1_DEFINE_FUNCTION(RAS1__EPB_);
  VobFunctionTrace trc(RAS1__EPB_, __LINE__);
  if (trc.on(VOB_TRACE_ERROR)) trc.os(__LINE__) << "!!! Error - " << text << std::flush;
  // A caller's buffer must hold kMessageSize characters; with a null one the error is only traced.
  if (message) std::snprintf(message, kMessageSize, "%s", text);
}

bool invalidCharError(const XMLCh* text, uint32_t position, char* message) {
  char buffer[kMessageSize];
  std::snprintf(buffer, sizeof buffer, "Invalid character 0x%X at pos %i.",
                text ? static_cast<unsigned>(text[position]) : 0u, static_cast<int>(position));
  reportError(message, buffer);
  return false;
}

bool isNcNameChar(XMLCh unit) { return unit != u':' && XMLChar1_0::isNameChar(unit); }
bool isNcNameStart(XMLCh unit) { return unit != u':' && XMLChar1_0::isFirstNameChar(unit); }
bool isAsciiLetter(XMLCh unit) {
  return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
}
bool isEncNameChar(XMLCh unit) {
  return isAsciiLetter(unit) || (unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u'_' ||
         unit == u'-';
}

// Index of the first unit that breaks "start, then rest*", or kValid. An
// empty text fails at 0.
template <typename Start, typename Rest>
uint32_t firstBadUnit(const XMLCh* text, uint32_t from, Start start, Rest rest) {
  if (!text || !text[from] || !start(text[from])) return from;
  uint32_t i = from + 1;
  while (text[i] && rest(text[i])) ++i;
  return text[i] ? i : kValid;
}

uint32_t firstBadQNameUnit(const XMLCh* text) {
  const uint32_t bad = firstBadUnit(text, 0, isNcNameStart, isNcNameChar);
  // For "a:b" the first scan stops at the colon, index 1, and the second starts at 2 and reaches
  // the end. "a:b:c" fails at the second colon, index 3, and "a:" at its terminator, index 2,
  // which is reported as 0x0. A leading colon fails at 0, as the prefix would be empty.
  if (bad == kValid || text[bad] != u':' || bad == 0) return bad;
  return firstBadUnit(text, bad + 1, isNcNameStart, isNcNameChar);
}

bool checked(const XMLCh* text, uint32_t bad, char* message) {
  return bad == kValid || invalidCharError(text, bad, message);
}

bool isHighSurrogate(XMLCh unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(XMLCh unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool isTextUnit(XMLCh unit) {
  return unit == 0x9 || unit == 0xA || unit == 0xD || (unit >= 0x20 && unit <= 0xD7FF) ||
         (unit >= 0xE000 && unit <= 0xFFFD);
}

// A DOM exception that owns its message text.
class CheckException : public xercesc::DOMException {
 public:
  explicit CheckException(const char* reason)
      : text_(vobToUnicode(reason, VOB_NUL_TERMINATED, false)) {
    code = INVALID_CHARACTER_ERR;
    msg = text_.c_str();
  }
  // The base copy knows nothing of text_, so msg is set again to this object's own string;
  // otherwise it could point into the text of an exception already destroyed.
  CheckException(const CheckException& other) : DOMException(other), text_(other.text_) {
    msg = text_.c_str();
  }
  CheckException& operator=(const CheckException&) = delete;

 private:
  std::u16string text_;
};

}  // namespace

bool vobIsXmlNameChar(XMLCh unit) { return XMLChar1_0::isNameChar(unit); }

bool vobCheckXmlText(const XMLCh* text, uint32_t length, char* message) {
  uint32_t i = 0;
#if defined(__SSE2__)
  // Plain characters eight at a time: the units moved by 0x8000 compare
  // as signed numbers in the unsigned order.
  const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
  // One less than the moved 0x20, because the comparison is strict. The letter 0x41 moves to
  // -32703, which lies between -32737 here and 22528 in above, so it is plain; 0x1F moves to
  // -32737 and is not.
  const __m128i below = _mm_set1_epi16(static_cast<short>(0x20 - 0x8000 - 1));
  const __m128i above = _mm_set1_epi16(static_cast<short>(0xD800 - 0x8000));
  for (; i + 8 <= length; i += 8) {
    const __m128i moved =
        _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), bias);
    const __m128i plain =
        _mm_and_si128(_mm_cmpgt_epi16(moved, below), _mm_cmplt_epi16(moved, above));
    // The first block with any other unit ends the fast loop for good. i still points at the start
    // of that block, so the loop below tests it again and finds the exact position; it also takes
    // a tail shorter than eight.
    if (_mm_movemask_epi8(plain) != 0xFFFF) break;
  }
#endif
  for (; i < length; ++i) {
    // Plain characters, most of any text, pass with one range test.
    if (text[i] >= 0x20 && text[i] < 0xD800) continue;
    if (isHighSurrogate(text[i])) {
      ++i;
      // i now stands on the low half, and the loop steps past the pair. If the high half is the
      // last unit of a text of length 5, i becomes 5 and that is the position reported. A low
      // surrogate with no high one before it fails isTextUnit instead.
      if (i == length || !isLowSurrogate(text[i])) {
        char buffer[kMessageSize];
        std::snprintf(buffer, sizeof buffer, "Low surrogate expected at pos: %i.",
                      static_cast<int>(i));
        reportError(message, buffer);
        return false;
      }
    } else if (!isTextUnit(text[i])) {
      return invalidCharError(text, i, message);
    }
  }
  return true;
}

bool vobCheckXmlName(const XMLCh* text, char* message) {
  return checked(text,
                 firstBadUnit(
                     text, 0, [](XMLCh u) { return XMLChar1_0::isFirstNameChar(u); },
                     [](XMLCh u) { return XMLChar1_0::isNameChar(u); }),
                 message);
}

bool vobCheckXmlQName(const XMLCh* text, char* message) {
  return checked(text, firstBadQNameUnit(text), message);
}

bool vobCheckXmlNcName(const XMLCh* text, char* message) {
  return checked(text, firstBadUnit(text, 0, isNcNameStart, isNcNameChar), message);
}

bool vobCheckXmlEncName(const XMLCh* text, char* message) {
  return checked(text, firstBadUnit(text, 0, isAsciiLetter, isEncNameChar), message);
}

bool vobCheckXmlUri(const XMLCh*, char*) { return true; }

const XMLCh* zemCheckText(const XMLCh* text) {
  char message[kMessageSize];
  // Null passes here as a text of length zero, but zemCheckName refuses it, since a name needs a
  // first character.
  if (!vobCheckXmlText(text, text ? vobStrlen(text) : 0, message)) throw CheckException(message);
  return text;
}

const XMLCh* zemCheckName(const XMLCh* text) {
  char message[kMessageSize];
  if (!vobCheckXmlName(text, message)) throw CheckException(message);
  return text;
}
