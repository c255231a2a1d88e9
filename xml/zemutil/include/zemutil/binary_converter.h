// Hexadecimal and Base64 text of binary data. Each conversion reads UTF-16
// or 8-bit text (decoders) or bytes (encoders) and writes into a new buffer
// of zemOperatorNew (the caller releases it with zemOperatorDelete) or into
// a standard string. The outcome is a ZemErrorCode: empty on success; on
// failure a buffer output is released and set to null, a string output is
// left empty. Lengths are signed 32-bit; a negative length, or one whose
// result would not fit, is refused with ZEMEC_LENGTH_INVALID.
#pragma once

#include <cstdint>
#include <string>

#include "zem_export.h"
#include "zemutil/error_code.h"

class ZEM_EXPORT ZemBinaryConverter {
 public:
  // Characters base64Encode writes (terminator not counted): 4 per started
  // group of 3 bytes, plus CR LF after every lineLen characters when
  // lineLen > 0. -1 when the length is negative or the result too large.
  static int32_t base64LenEncoded(int32_t len, int32_t lineLen);
  // Most bytes len Base64 characters decode to.
  static int32_t base64MaxLenDecoded(int32_t len);
  static int32_t hexLenEncoded(int32_t len, int32_t lineLen);
  static int32_t hexMaxLenDecoded(int32_t len);

  // Decoding skips CR, LF (and DEL for Base64); invalid characters stop it
  // unless ignoreInvalid (Base64 only) is set.
  static ZemErrorCode base64Decode(const char16_t* text, int32_t len, char*& out, int32_t& outLen,
                                   bool ignoreInvalid);
  static ZemErrorCode base64Decode(const char* text, int32_t len, char*& out, int32_t& outLen,
                                   bool ignoreInvalid);
  static ZemErrorCode base64Decode(const char16_t* text, int32_t len, std::string& out,
                                   bool ignoreInvalid);
  static ZemErrorCode base64Decode(const char* text, int32_t len, std::string& out,
                                   bool ignoreInvalid);

  // The buffers hold the text and a terminating NUL; CR LF follows every
  // lineLen characters when lineLen is not 0.
  static ZemErrorCode base64Encode(const char* data, int32_t len, char16_t*& out, int32_t& outLen,
                                   int32_t lineLen);
  static ZemErrorCode base64Encode(const char* data, int32_t len, char*& out, int32_t& outLen,
                                   int32_t lineLen);
  static ZemErrorCode base64Encode(const char* data, int32_t len, std::u16string& out,
                                   int32_t lineLen);
  static ZemErrorCode base64Encode(const char* data, int32_t len, std::string& out,
                                   int32_t lineLen);

  static ZemErrorCode hexDecode(const char16_t* text, int32_t len, char*& out, int32_t& outLen);
  static ZemErrorCode hexDecode(const char* text, int32_t len, char*& out, int32_t& outLen);
  static ZemErrorCode hexDecode(const char16_t* text, int32_t len, std::string& out);
  static ZemErrorCode hexDecode(const char* text, int32_t len, std::string& out);

  static ZemErrorCode hexEncode(const char* data, int32_t len, char16_t*& out, int32_t& outLen,
                                int32_t lineLen, bool upperCase);
  static ZemErrorCode hexEncode(const char* data, int32_t len, char*& out, int32_t& outLen,
                                int32_t lineLen, bool upperCase);
  static ZemErrorCode hexEncode(const char* data, int32_t len, std::u16string& out, int32_t lineLen,
                                bool upperCase);
  static ZemErrorCode hexEncode(const char* data, int32_t len, std::string& out, int32_t lineLen,
                                bool upperCase);
};

// For libraries that look the lengths up by name.
extern "C" {
ZEM_EXPORT int zemHexMaxLenDecoded(int len);
ZEM_EXPORT int zemBase64MaxLenDecoded(int len);
}
