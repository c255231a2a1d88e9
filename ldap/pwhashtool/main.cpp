// pwhashtool: prints the "{SHA}" form of a plain-text password.
#include <cstdio>
#include <cstring>

#include "pwhashtool/tev_b64.h"
#include "sha1.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage:  %s plain-text-passwd\n", argc > 0 ? argv[0] : "pwhashtool");
    return 1;
  }
  const auto* password = reinterpret_cast<const uint8_t*>(argv[1]);
  pwhash::Sha1Digest digest = pwhash::sha1({password, std::strlen(argv[1])});
  char encoded[32];  // 28 characters and the NUL
  if (tev_enc_b64_value(encoded, sizeof encoded, digest.data(), digest.size()) != 0) return 1;
  std::printf("{SHA}%s\n", encoded);
  return 0;
}
