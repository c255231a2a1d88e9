// UTF-8 and UTF-16, and the directory's strings.
#include "vobutil/text_conversion.h"

namespace {

// Sequence offsets by the number of bytes (1 to 6), subtracted after the
// bytes have been accumulated in 6-bit steps.
constexpr uint32_t kUtf8Offsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                      0x03C82080u, 0xFA082080u, 0x82082080u};

// Reads the sequence length from the lead byte alone: 0xE2 announces two more bytes. Five- and
// six-byte forms are recognised so that they are consumed whole.
int followingBytes(unsigned char lead) {
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

}  // namespace

bool vobUtf8ToUtf16(const char* text, uint32_t count, std::u16string& out) {
  // A sequence never yields more units than it has bytes, so this room suffices and is cut to size
  // at the end.
  out.assign(count, u'\0');
  if (count == 0) return true;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t written = 0;
  for (uint32_t i = 0; i < count;) {
    const int extra = followingBytes(bytes[i]);
    // A sequence running past the end fails the whole conversion and empties out. The sum is taken
    // in 64 bits so that it cannot wrap near the top of the range.
    if (static_cast<uint64_t>(i) + extra >= count) {
      out.clear();
      return false;
    }
    uint32_t value = 0;
    for (int k = 0; k <= extra; ++k) value = (value << 6) + bytes[i + k];
    // Takes away the marker bits of all bytes at once: E2 82 AC accumulates to 0xE412C, and less
    // 0xE2080 that is 0x20AC.
    value -= kUtf8Offsets[extra];
    i += extra + 1;
    if (value < 0x10000) {
      out[written++] = static_cast<char16_t>(value);
    } else if (value <= 0x10FFFF) {
      // Values above 0xFFFF become a surrogate pair: 0x1F600 gives D83D and DE00.
      out[written++] = static_cast<char16_t>(((value - 0x10000) >> 10) + 0xD800);
      out[written++] = static_cast<char16_t>(((value - 0x10000) & 0x3FF) + 0xDC00);
    } else {
      out[written++] = u'\xFFFD';
    }
  }
  out.resize(written);
  return true;
}

bool vobUtf16ToUtf8(const char16_t* text, uint32_t count, std::string& out) {
  // Most text is ASCII: its leading run is copied in one pass into room
  // for all of it; the first other unit sizes the rest for the worst case.
  out.resize(count);
  char* bytes = out.data();
  uint32_t ascii = 0;
  for (; ascii < count && text[ascii] < 0x80; ++ascii)
    bytes[ascii] = static_cast<char>(text[ascii]);
  if (ascii == count) return true;
  // Resizing may move the buffer, so bytes is not used after this point.
  out.resize(ascii + static_cast<size_t>(count - ascii) * 6);
  size_t written = ascii;
  for (uint32_t i = ascii; i < count; ++i) {
    uint32_t value = text[i];
    // Both halves must be present to be joined, and the bound is checked before the second is
    // read.
    if (value >= 0xD800 && value <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      value = ((value - 0xD800) << 10) + (text[i + 1] - 0xDC00) + 0x10000;
      ++i;
    }
    int extra;
    unsigned char lead;
    if (value < 0x80) {
      extra = 0;
      lead = 0;
    } else if (value < 0x800) {
      extra = 1;
      lead = 0xC0;
    } else if (value < 0x10000) {
      extra = 2;
      lead = 0xE0;
    } else {
      extra = 3;
      lead = 0xF0;
    }
    // The lead byte carries the top bits and the loop adds six per byte: 0x20AC becomes E2, then
    // 82 and AC.
    out[written++] = static_cast<char>(lead | (value >> (6 * extra)));
    for (int k = extra - 1; k >= 0; --k)
      out[written++] = static_cast<char>(0x80 | ((value >> (6 * k)) & 0x3F));
  }
  out.resize(written);
  return true;
}

std::u16string vobFromLdapString(const char* text) {
  std::u16string out;
  // Null gives the empty string, and so does a text that breaks off inside a sequence, as the
  // failed conversion clears out.
  if (text) vobUtf8ToUtf16(text, static_cast<uint32_t>(std::char_traits<char>::length(text)), out);
  return out;
}

std::string vobToLdapString(const std::u16string& text) {
  std::string out;
  // The length comes from the string, so zero units inside it are converted too.
  vobUtf16ToUtf8(text.data(), static_cast<uint32_t>(text.size()), out);
  return out;
}

std::string vobToLdapString(const char16_t* text) {
  std::string out;
  if (text) vobUtf16ToUtf8(text, vobStrlen(text), out);
  return out;
}
