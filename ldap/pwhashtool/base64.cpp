#include "pwhashtool/tev_b64.h"

#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineLimit = 76;
constexpr int kPad = -2;
constexpr int kInvalid = -1;

// Writes characters with the LDIF line breaks.
class Writer {
 public:
  explicit Writer(char* out) : out_(out) {}
  void put(char c) {
    if (line_ > kLineLimit) {
      *out_++ = '\n';
      *out_++ = ' ';
      line_ = 1;
    }
    *out_++ = c;
    ++line_;
  }
  void finish() { *out_ = '\0'; }

 private:
  char* out_;
  size_t line_ = 0;
};

// The 6-bit value of a character, kPad for "=", kInvalid otherwise.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return kPad;
  return kInvalid;
}

}  // namespace

extern "C" {

int tev_enc_b64_value(char* output, size_t size, const unsigned char* input, size_t length) {
  if (!output) return -1;
  if (size < tev_b64_encoded_size(length) || (!input && length > 0)) {
    if (size > 0) output[0] = '\0';
    return -1;
  }
  Writer writer(output);
  for (size_t i = 0; i < length; i += 3) {
    size_t available = length - i;
    uint32_t group = static_cast<uint32_t>(input[i]) << 16;
    if (available > 1) group |= static_cast<uint32_t>(input[i + 1]) << 8;
    if (available > 2) group |= input[i + 2];
    writer.put(kAlphabet[(group >> 18) & 0x3f]);
    writer.put(kAlphabet[(group >> 12) & 0x3f]);
    writer.put(available > 1 ? kAlphabet[(group >> 6) & 0x3f] : '=');
    writer.put(available > 2 ? kAlphabet[group & 0x3f] : '=');
  }
  writer.finish();
  return 0;
}

int tev_dec_b64_value(char* text, size_t* count) {
  if (!text || !count) return -1;
  size_t written = 0;
  size_t read = 0;
  *count = 0;
  while (text[read] != '\0') {
    int v[4];
    // Each character is looked at only after the ones before it were not
    // the NUL, so a short group never reads past the text.
    for (int k = 0; k < 4; ++k) {
      v[k] = sextet(text[read + k]);
      if (v[k] == kInvalid) return -1;
    }
    if (v[0] == kPad || v[1] == kPad || (v[2] == kPad && v[3] != kPad)) return -1;
    read += 4;
    text[written++] = static_cast<char>((v[0] << 2) | (v[1] >> 4));
    if (v[2] == kPad) break;
    text[written++] = static_cast<char>(((v[1] & 0x0f) << 4) | (v[2] >> 2));
    if (v[3] == kPad) break;
    text[written++] = static_cast<char>(((v[2] & 0x03) << 6) | v[3]);
  }
  *count = written;
  text[written] = '\0';
  return 0;
}

}  // extern "C"
