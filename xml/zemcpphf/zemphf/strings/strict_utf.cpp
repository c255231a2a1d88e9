/*
 * Converts between UTF-8 and UTF-16 one code point at a time, validating each before writing it.
 * On failure both functions return false with out emptied, so callers never see a partial result;
 * empty input succeeds with empty output.
 */
#include "strings/strict_utf.h"

namespace zemphf {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool utf8ToUtf16Strict(const char* text, uint32_t count, std::u16string& out) {
  out.clear();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  uint32_t i = 0;
  while (i < count) {
    const unsigned char lead = bytes[i];
    uint32_t need;
    char32_t cp;
    char32_t minimum;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      // minimum is the smallest code point that needs this sequence length; it exposes overlong
      // forms later. C0 80 decodes to 0, below 0x80, and is refused.
      need = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      need = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      need = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
      // Reached by a stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 and above.
      out.clear();
      return false;
    }
    // Needs the lead plus need further bytes before any are read. E4 B8 alone has 2 left and need
    // 2, so it is refused.
    if (count - i <= need) {
      out.clear();
      return false;
    }
    for (uint32_t k = 1; k <= need; ++k) {
      if (!isContinuation(bytes[i + k])) {
        out.clear();
        return false;
      }
      cp = (cp << 6) | (bytes[i + k] & 0x3F);
    }
    // ED A0 80 decodes to the surrogate 0xD800 and F4 90 80 80 to 0x110000; both have well-formed
    // bytes and are stopped only here.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.clear();
      return false;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600: the upper bits 0x3D give D83D, the lower ten bits 0x200 give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += need + 1;
  }
  return true;
}

bool utf16ToUtf8Strict(const char16_t* text, uint32_t count, std::string& out) {
  out.clear();
  for (uint32_t i = 0; i < count; ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // The bound is tested first so that a high surrogate in the last position does not read past
      // the input.
      if (i + 1 >= count || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
        out.clear();
        return false;
      }
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      // Skips the low surrogate just consumed; otherwise the next pass would refuse it as
      // unpaired.
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      out.clear();
      return false;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      // U+4E2D splits into 4, 0x38 and 0x2D, giving E4 B8 AD.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return true;
}

}  // namespace zemphf
