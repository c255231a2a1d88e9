#include "jni_text.h"

#include <cstring>
#include <vector>

#include "jni_failures.h"

namespace pyljni {

namespace {

void appendUtf8(std::string& out, char32_t c) {
  if (c == 0) {
    // The VM's two bytes for NUL: a NUL inside a string must not end the
    // native text early.
    out += '\xC0';
    out += '\x80';
  } else if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Writes c as one or two UTF-16 units at out; gives the count.
size_t putUtf16(jchar* out, char32_t c) {
  if (c < 0x10000) {
    out[0] = static_cast<jchar>(c);
    return 1;
  }
  c -= 0x10000;
  out[0] = static_cast<jchar>(0xD800 + (c >> 10));
  out[1] = static_cast<jchar>(0xDC00 + (c & 0x3FF));
  return 2;
}

// One code point from UTF-8 at text[i]; advances i. U+FFFD for a bad or
// overlong sequence.
char32_t nextCodePoint(const unsigned char* text, size_t length, size_t& i) {
  const unsigned char lead = text[i++];
  if (lead < 0x80) return lead;
  if (lead == 0xC0 && i < length && text[i] == 0x80) {
    ++i;
    return 0;
  }
  int more = lead >= 0xF0 && lead < 0xF5   ? 3
             : lead >= 0xE0                ? 2
             : lead >= 0xC2 && lead < 0xE0 ? 1
                                           : -1;
  if (lead >= 0xF5) more = -1;
  if (more < 0) return 0xFFFD;
  char32_t c = lead & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    if (i >= length || (text[i] & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (text[i++] & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0xFFFD;
  return c;
}

}  // namespace

std::optional<std::string> utf8Of(JNIEnv* env, jstring text) {
  if (!text) return std::nullopt;
  const jsize length = env->GetStringLength(text);
  std::vector<jchar> units(static_cast<size_t>(length));
  if (length > 0) env->GetStringRegion(text, 0, length, units.data());
  if (env->ExceptionCheck()) throw PylJavaException{};
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] < 0xE000) {
      appendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      appendUtf8(out, 0xFFFD);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

jstring newJavaString(JNIEnv* env, const char* text, size_t length) {
  // A byte gives at most one unit: a sequence of four, two.
  std::vector<jchar> units(length);
  size_t count = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < length;)
    count += putUtf16(units.data() + count, nextCodePoint(bytes, length, i));
  jstring result = env->NewString(units.data(), static_cast<jsize>(count));
  if (!result) throw PylJavaException{};
  return result;
}

jstring newJavaString(JNIEnv* env, const char* text) {
  return newJavaString(env, text ? text : "", text ? std::strlen(text) : 0);
}

}  // namespace pyljni
