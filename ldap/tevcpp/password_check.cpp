#include "password_check.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <strings.h>

#include <string>
#include <vector>

namespace {

bool hasScheme(std::string_view stored, std::string_view scheme) {
  return stored.size() >= scheme.size() && strncasecmp(stored.data(), scheme.data(), scheme.size()) == 0;
}

// The bytes of a Base64 text; false when it is not valid.
bool decodeBase64(std::string_view text, std::vector<unsigned char>& bytes) {
  if (text.empty() || text.size() % 4 != 0) return false;
  bytes.resize(text.size() / 4 * 3);
  const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<int>(text.size()));
  if (length < 0) return false;
  std::size_t padding = 0;
  while (padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
  bytes.resize(static_cast<std::size_t>(length) - padding);
  return true;
}

bool digestMatches(std::string_view encoded, std::string_view password, bool salted) {
  std::vector<unsigned char> decoded;
  if (!decodeBase64(encoded, decoded) || decoded.size() < SHA_DIGEST_LENGTH) return false;
  if (!salted && decoded.size() != SHA_DIGEST_LENGTH) return false;
  std::string input(password);
  input.append(reinterpret_cast<const char*>(decoded.data()) + SHA_DIGEST_LENGTH,
               decoded.size() - SHA_DIGEST_LENGTH);
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest);
  return CRYPTO_memcmp(digest, decoded.data(), SHA_DIGEST_LENGTH) == 0;
}

}  // namespace

bool passwordMatches(std::string_view stored, std::string_view password) {
  if (hasScheme(stored, "{SHA}")) return digestMatches(stored.substr(5), password, false);
  if (hasScheme(stored, "{SSHA}")) return digestMatches(stored.substr(6), password, true);
  if (!stored.empty() && stored.front() == '{') return false;
  return stored.size() == password.size() && CRYPTO_memcmp(stored.data(), password.data(), stored.size()) == 0;
}
