// Output plumbing shared by the codecs: a conversion fills storage of a
// known capacity, and these helpers give that storage as a new buffer or as
// a standard string, with the empty-input and failure rules of the codecs.
#pragma once

#include <cstdint>
#include <string>

#include "vobutil/text_conversion.h"
#include "zemutil/allocation.h"
#include "zemutil/error_code.h"

namespace zem_codec {

inline ZemErrorCode lengthInvalid() {
  return ZemErrorCode(ZEMEC_LENGTH_INVALID, "The data length is negative or too large.");
}

// The offending character of a decoder's message, in the process code page.
inline std::string symbolText(char c) { return std::string(1, c); }
inline std::string symbolText(char16_t c) { return vobToMbcs(&c, 1, false); }

// The unit value of a character: bytes as unsigned, UTF-16 units as they are.
inline uint32_t unitOf(char c) { return static_cast<unsigned char>(c); }
inline uint32_t unitOf(char16_t c) { return c; }

// Checks the input; true when the conversion has something to do.
inline bool hasInput(const void* input, int32_t len, int32_t capacity, ZemErrorCode& refused) {
  if (len < 0 || capacity < 0 || (len > 0 && input == nullptr)) {
    refused = lengthInvalid();
    return false;
  }
  return len > 0;
}

// fill(Unit* storage, int32_t& produced) -> ZemErrorCode
template <typename Unit, typename Fill>
ZemErrorCode toNewBuffer(const void* input, int32_t len, int32_t capacity, Unit*& out,
                         int32_t& outLen, Fill fill) {
  out = nullptr;
  outLen = 0;
  ZemErrorCode result;
  if (!hasInput(input, len, capacity, result)) return result;
  auto* storage = static_cast<Unit*>(zemOperatorNew(static_cast<size_t>(capacity) * sizeof(Unit)));
  result = fill(storage, outLen);
  if (result.isError())
    zemOperatorDelete(storage);
  else
    out = storage;
  return result;
}

template <typename String, typename Fill>
ZemErrorCode toString(const void* input, int32_t len, int32_t capacity, String& out, Fill fill) {
  out.clear();
  ZemErrorCode result;
  if (!hasInput(input, len, capacity, result)) return result;
  String text(static_cast<size_t>(capacity), typename String::value_type());
  int32_t produced = 0;
  result = fill(text.data(), produced);
  if (result.isError()) return result;
  text.resize(static_cast<size_t>(produced));
  out.swap(text);
  return result;
}

// Writes encoded characters with CR LF after every lineLen of them.
template <typename Unit>
class LineWriter {
 public:
  LineWriter(Unit* out, int32_t lineLen) : out_(out), lineLen_(lineLen) {}
  void put(char c) {
    out_[count_++] = static_cast<Unit>(c);
    if (lineLen_ != 0 && ++column_ == lineLen_) {
      out_[count_++] = '\r';
      out_[count_++] = '\n';
      column_ = 0;
    }
  }
  // Ends the text with NUL; gives the characters written.
  int32_t finish() {
    out_[count_] = 0;
    return count_;
  }

 private:
  Unit* out_;
  int32_t lineLen_;
  int32_t column_ = 0;
  int32_t count_ = 0;
};

// e plus CR LF for every lineLen characters; -1 when it (with a NUL) does
// not fit a 32-bit length.
inline int32_t withLineBreaks(int64_t encoded, int32_t lineLen) {
  if (lineLen > 0) encoded += 2 * (encoded / lineLen);
  return encoded < INT32_MAX ? static_cast<int32_t>(encoded) : -1;
}

// Capacity of an encoder's output: its length and a NUL.
inline int32_t withTerminator(int32_t length) { return length < 0 ? -1 : length + 1; }

}  // namespace zem_codec
