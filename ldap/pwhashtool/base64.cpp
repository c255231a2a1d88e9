// The password tool's Base64 over OpenSSL's block codec; what is its own is
// the LDIF line breaks and the strict reading of the text.
#include "pwhashtool/tev_b64.h"

#include <openssl/evp.h>

#include <cstring>
#include <string>

namespace {

constexpr size_t kLineLimit = 76;

bool inAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// The length of the text up to and with its first padded group, or -1 when a
// character is outside the alphabet, a "=" stands where it may not or the
// last group is cut short. Nothing past the NUL is looked at.
long groupedLength(const char* text, int* padding) {
  size_t at = 0;
  *padding = 0;
  while (text[at] != '\0') {
    const char* g = text + at;
    for (int k = 0; k < 4; ++k)
      if (g[k] == '\0' || (!inAlphabet(g[k]) && g[k] != '=')) return -1;
    if (g[0] == '=' || g[1] == '=' || (g[2] == '=' && g[3] != '=')) return -1;
    at += 4;
    if (g[3] == '=') {
      *padding = g[2] == '=' ? 2 : 1;
      break;
    }
  }
  return static_cast<long>(at);
}

}  // namespace

extern "C" {

int tev_enc_b64_value(char* output, size_t size, const unsigned char* input, size_t length) {
  if (!output) return -1;
  if (size < tev_b64_encoded_size(length) || (!input && length > 0)) {
    if (size > 0) output[0] = '\0';
    return -1;
  }
  std::string plain((length + 2) / 3 * 4 + 1, '\0');
  if (length > 0)
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(plain.data()), input,
                    static_cast<int>(length));
  plain.resize(std::strlen(plain.c_str()));
  // Lines of 77 characters, each further one after a line break and a blank.
  char* out = output;
  size_t line = 0;
  for (char c : plain) {
    if (line > kLineLimit) {
      *out++ = '\n';
      *out++ = ' ';
      line = 1;
    }
    *out++ = c;
    ++line;
  }
  *out = '\0';
  return 0;
}

int tev_dec_b64_value(char* text, size_t* count) {
  if (!text || !count) return -1;
  *count = 0;
  int padding = 0;
  const long used = groupedLength(text, &padding);
  if (used < 0) return -1;
  // The block codec writes three bytes a group, so in place it never passes
  // the text it has yet to read.
  const int written = used == 0 ? 0
                                : EVP_DecodeBlock(reinterpret_cast<unsigned char*>(text),
                                                  reinterpret_cast<const unsigned char*>(text),
                                                  static_cast<int>(used));
  if (written < 0) return -1;
  *count = static_cast<size_t>(written - padding);
  text[*count] = '\0';
  return 0;
}

}  // extern "C"
