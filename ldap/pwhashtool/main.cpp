// pwhashtool: prints the "{SHA}" form of a plain-text password.
#include <openssl/sha.h>

#include <cstdio>
#include <cstring>

#include "pwhashtool/tev_b64.h"

namespace {

void usage(std::FILE* out, const char* program) {
  std::fprintf(out, "usage:  %s plain-text-passwd\n", program);
  std::fprintf(out, "        %s -- plain-text-passwd   (a password that begins with '-')\n",
               program);
}

bool isHelp(const char* arg) {
  return !std::strcmp(arg, "-?") || !std::strcmp(arg, "-h") || !std::strcmp(arg, "--help");
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "pwhashtool";
  if (argc == 2 && isHelp(argv[1])) {
    usage(stdout, program);
    return 0;
  }
  // "--" lets a password that looks like an option through.
  const bool marked = argc == 3 && !std::strcmp(argv[1], "--");
  if (argc != 2 && !marked) {
    usage(stderr, program);
    return 1;
  }
  // A lone word that looks like an option is taken for one, as the usage
  // says: "--" lets such a password through.
  if (!marked && argv[1][0] == '-' && argv[1][1] != '\0') {
    std::fprintf(stderr, "%s: unknown option '%s'\n", program, argv[1]);
    usage(stderr, program);
    return 1;
  }
  const char* plain = argv[argc - 1];
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(plain), std::strlen(plain), digest);
  char encoded[32];  // 28 characters and the NUL
  if (tev_enc_b64_value(encoded, sizeof encoded, digest, sizeof digest) != 0) return 1;
  std::printf("{SHA}%s\n", encoded);
  return 0;
}
