/*
 * Checks a password against a stored value by its prefix: {SHA} and {SSHA} have their SHA-1 digest
 * recomputed, and a value without a leading brace is compared as clear text. Text that is not
 * Base64, a digest that is too short and other braced prefixes count as no match.
 */
#include "file_store/password_check.h"

#include "file_store/ldif_values.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <string>
#include "oslayer/ascii_text.h"

namespace {

bool hasScheme(std::string_view stored, std::string_view scheme) {
  return stored.size() >= scheme.size() &&
         osl::asciiCaseCompareN(stored.data(), scheme.data(), scheme.size()) == 0;
}

bool digestMatches(std::string_view encoded, std::string_view password, bool salted) {
  std::string decoded;
  if (encoded.empty() || !LdifValues::decodeBase64(encoded, decoded) ||
      decoded.size() < SHA_DIGEST_LENGTH)
    return false;
  if (!salted && decoded.size() != SHA_DIGEST_LENGTH) return false;
  std::string input(password);
  // Appends what follows the 20 digest bytes, the salt: 28 decoded bytes give 8 of salt, and {SHA}
  // gives none.
  input.append(decoded, SHA_DIGEST_LENGTH);
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest);
  return CRYPTO_memcmp(digest, decoded.data(), SHA_DIGEST_LENGTH) == 0;
}

}  // namespace

bool passwordMatches(std::string_view stored, std::string_view password) {
  if (hasScheme(stored, "{SHA}")) return digestMatches(stored.substr(5), password, false);
  if (hasScheme(stored, "{SSHA}")) return digestMatches(stored.substr(6), password, true);
  if (!stored.empty() && stored.front() == '{') return false;
  // CRYPTO_memcmp needs equal lengths, so they are compared first.
  return stored.size() == password.size() &&
         CRYPTO_memcmp(stored.data(), password.data(), stored.size()) == 0;
}
