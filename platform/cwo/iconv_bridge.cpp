/*
 * Drives iconv in a strict and a lenient way. The strict conversion gives up at the first sequence
 * iconv refuses. The lenient one loops: iconv runs until it stops, the offending input is
 * measured, a replacement is written, the cursor steps over the input and iconv resumes. Both take
 * their descriptor from the calling thread's cache and finish with a call without input, which
 * writes whatever returns the output to its initial shift state. The cause of a stop is in errno,
 * so it must be read before the next iconv call.
 */
#include "iconv_bridge.h"

#include <errno.h>
#include <iconv.h>

#include <cstring>
#include <map>
#include <utility>

#include "cwo/nls1.h"

namespace cwo {
namespace {

// The value iconv_open returns on failure. It is const because a reinterpret_cast is not allowed
// in a constant expression.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
constexpr const char* kUtf16 = "UTF-16LE";
constexpr size_t kFailed = static_cast<size_t>(-1);

// iconv descriptors are costly to open and not shareable between threads:
// each thread keeps its own, keyed by direction.
class ConverterCache {
 public:
  ~ConverterCache() {
    for (auto& [key, cd] : converters_) iconv_close(cd);
  }
  // A cached descriptor may have been left in the middle of a text by a full output or an error,
  // so it is reset before reuse. A failed open is not stored and is tried again next time. Note
  // that iconv_open takes the target first.
  iconv_t get(const char* from, const char* to) {
    const auto key = std::make_pair(from, to);
    if (auto it = converters_.find(key); it != converters_.end()) {
      iconv(it->second, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
      return it->second;
    }
    iconv_t cd = iconv_open(to, from);
    if (cd != kNoConverter) converters_.emplace(key, cd);
    return cd;
  }

 private:
  // The keys compare by address, not by characters. Names must therefore be pointers whose text
  // stays put and unchanged for the thread's life, as the catalog's literals and kUtf16 do.
  std::map<std::pair<const char*, const char*>, iconv_t> converters_;
};

iconv_t converter(const char* from, const char* to) {
  // Destroyed when its thread ends, which closes that thread's descriptors.
  thread_local ConverterCache cache;
  return cache.get(from, to);
}

// iconv moves these four fields itself, so after a stop `in` points at the first byte not
// converted and `out` just past the last one written.
struct Cursor {
  char* in;
  size_t inLeft;
  char* out;
  size_t outLeft;
};

bool isHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

char16_t unitAt(const char* p) {
  // Reading bytes avoids any alignment demand on the input, and the unsigned casts stop bytes from
  // 0x80 up from being sign-extended. The bytes 3D D8 give 0xD83D.
  return static_cast<char16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1])
                                                                      << 8);
}

// The input bytes iconv stopped at that form one replaced sequence, and
// whether they are malformed (rather than a character the target lacks).
std::pair<size_t, bool> stoppedSequence(const Cursor& c, Utf16Side utf16, int reason) {
  // EINVAL means the input ends inside a sequence, so all that is left counts as one. Otherwise a
  // single byte is skipped, and FF FE in UTF-8 text gives two replacements.
  if (utf16 == Utf16Side::Target) return {reason == EINVAL ? c.inLeft : 1, true};
  if (c.inLeft < 2) return {c.inLeft, true};
  const char16_t unit = unitAt(c.in);
  // A whole surrogate pair is valid text that the target lacks. It is taken as four bytes so that
  // it yields one replacement, not two.
  if (isHigh(unit) && c.inLeft >= 4 && isLow(unitAt(c.in + 2))) return {4, false};
  if (isHigh(unit) || isLow(unit)) return {2, true};
  return {2, false};
}

// Writes the replacement for one sequence; false when the output is full.
bool writeReplacement(iconv_t cd, Cursor& c, Utf16Side utf16, bool malformed) {
  if (utf16 == Utf16Side::Target) {
    if (c.outLeft < 2) return false;
    std::memcpy(c.out, "\xFD\xFF", 2);
    c.out += 2;
    c.outLeft -= 2;
    return true;
  }
  // Through the same descriptor, so that a shift state stays right.
  static constexpr char16_t kMalformed[] = {0xFFFD, 0x001A, u'?'};
  // A valid character starts at U+001A; only malformed input tries U+FFFD first.
  const char16_t* candidates = malformed ? kMalformed : kMalformed + 1;
  const char16_t* end = kMalformed + 3;
  for (const char16_t* candidate = candidates; candidate != end; ++candidate) {
    char bytes[2] = {static_cast<char>(*candidate & 0xFF), static_cast<char>(*candidate >> 8)};
    char* in = bytes;
    size_t inLeft = 2;
    if (iconv(cd, &in, &inLeft, &c.out, &c.outLeft) != kFailed) return true;
    // A full output ends the search, so the replacement chosen does not depend on the room left.
    if (errno == E2BIG) return false;
  }
  return true;  // nothing stands for it: the sequence is left out
}

}  // namespace

int32_t iconvConvert(const char* from, const char* to, const void* in, size_t inBytes, void* out,
                     size_t outBytes, int32_t& error) {
  iconv_t cd = converter(from, to);
  if (cd == kNoConverter) {
    error = NLS1_INVALID_CODEPAGE;
    return -1;
  }
  char* inPtr = const_cast<char*>(static_cast<const char*>(in));
  char* outPtr = static_cast<char*>(out);
  size_t inLeft = inBytes;
  size_t outLeft = outBytes;
  size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  if (result != kFailed) result = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);  // shift state
  const auto written = static_cast<int32_t>(outBytes - outLeft);
  if (result == kFailed) {
    // errno belongs to whichever of the two iconv calls failed, so a shift sequence that does not
    // fit is reported as a short output as well.
    if (errno == E2BIG) {
      error = NLS1_BUFFER_TOO_SMALL;
      return written;
    }
    error = NLS1_CONVERSION_FAILED;
    return -1;
  }
  error = NLS1_NO_ERROR;
  return written;
}

int32_t iconvConvertLenient(const char* codepage, Utf16Side utf16, const void* in, size_t inBytes,
                            void* out, size_t outBytes, int32_t& error, uint32_t& substitutions) {
  substitutions = 0;
  iconv_t cd =
      utf16 == Utf16Side::Source ? converter(kUtf16, codepage) : converter(codepage, kUtf16);
  if (cd == kNoConverter) {
    error = NLS1_INVALID_CODEPAGE;
    return -1;
  }
  Cursor c{const_cast<char*>(static_cast<const char*>(in)), inBytes, static_cast<char*>(out),
           outBytes};
  bool full = false;
  while (!full) {
    if (iconv(cd, &c.in, &c.inLeft, &c.out, &c.outLeft) != kFailed) {
      full = iconv(cd, nullptr, nullptr, &c.out, &c.outLeft) == kFailed;  // shift state
      break;
    }
    if (errno == E2BIG) {
      full = true;
      break;
    }
    if (errno != EILSEQ && errno != EINVAL) {
      error = NLS1_CONVERSION_FAILED;
      return -1;
    }
    // errno is handed over here because writeReplacement calls iconv again and may change it.
    const auto [length, malformed] = stoppedSequence(c, utf16, errno);
    // The input is stepped over only after its replacement was written, so a sequence whose
    // replacement did not fit is not counted.
    if (!writeReplacement(cd, c, utf16, malformed)) {
      full = true;
      break;
    }
    c.in += length;
    c.inLeft -= length;
    ++substitutions;
  }
  // A short output outranks substitutions in the error; the count is still delivered.
  error = full ? NLS1_BUFFER_TOO_SMALL : substitutions ? NLS1_SUBSTITUTED : NLS1_NO_ERROR;
  return static_cast<int32_t>(outBytes - c.outLeft);
}

}  // namespace cwo
