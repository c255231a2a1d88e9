/*
 * Enciphers short values into self-contained Base64 text and back. deriveKey makes the key both
 * directions need; encipher lays out nonce, ciphertext and tag in one buffer before encoding it,
 * and decipher splits the decoded bytes by the same fixed lengths. Failures in either direction
 * come back as an empty optional.
 */
#include "value_cipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <vector>

namespace yixsec {
namespace {

// The lengths fix the layout, and the iterations and salt shape the key: changing any of them
// makes values already enciphered undecipherable.
constexpr size_t kNonce = 12;
constexpr size_t kTag = 16;
constexpr int kIterations = 20000;
constexpr std::string_view kSalt = "yixsecaes sign-on values";

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string toBase64(const std::vector<unsigned char>& bytes) {
  // The extra byte is for the terminating NUL EVP_EncodeBlock writes but leaves out of its result;
  // the resize drops it.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
  text.resize(written);
  return text;
}

std::optional<std::vector<unsigned char>> fromBase64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> bytes(text.size() / 4 * 3);
  const int decoded =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
  if (decoded < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes. For 28 bytes the text is 40 characters ending in
  // two '=': 30 are reported, and 28 remain once the padding is taken off.
  size_t padding = 0;
  if (text.back() == '=') ++padding;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
  bytes.resize(static_cast<size_t>(decoded) - padding);
  return bytes;
}

}  // namespace

Key deriveKey(std::string_view keyText) {
  Key key{};
  // The salt is fixed, so the same key text gives the same key in every process.
  PKCS5_PBKDF2_HMAC(keyText.data(), static_cast<int>(keyText.size()),
                    reinterpret_cast<const unsigned char*>(kSalt.data()),
                    static_cast<int>(kSalt.size()), kIterations, EVP_sha256(), key.size(),
                    key.data());
  return key;
}

std::optional<std::string> encipher(const Key& key, std::string_view plain) {
  // Works out the Base64 length before any work is done. The longest value that fits is 3044
  // bytes: with 28 of overhead it is 3072, exactly 4096 characters.
  if ((plain.size() + kNonce + kTag + 2) / 3 * 4 > kMaxCipherText) return std::nullopt;
  std::vector<unsigned char> out(kNonce + plain.size() + kTag);
  // GCM must not use a nonce twice under one key, so each call draws a new one; it also makes
  // equal values encipher differently.
  if (RAND_bytes(out.data(), kNonce) != 1) return std::nullopt;
  Context ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int length = 0;
  if (!ctx ||
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), out.data()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out.data() + kNonce, &length,
                        reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonce + length, &length) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag,
                          out.data() + kNonce + plain.size()) != 1)
    return std::nullopt;
  return toBase64(out);
}

std::optional<std::string> decipher(const Key& key, std::string_view text) {
  if (text.size() > kMaxCipherText) return std::nullopt;
  std::optional<std::vector<unsigned char>> bytes = fromBase64(text);
  // Keeps the subtraction below from wrapping. Exactly 28 bytes is valid and stands for an empty
  // value.
  if (!bytes || bytes->size() < kNonce + kTag) return std::nullopt;
  const size_t cipherLength = bytes->size() - kNonce - kTag;
  std::string plain(cipherLength, '\0');
  Context ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int length = 0;
  std::vector<unsigned char> tag(bytes->end() - kTag, bytes->end());
  // The tag has to be set before the final call, which checks it. Until that succeeds the
  // deciphered bytes are unauthenticated, so a failure returns none of them.
  if (!ctx ||
      EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), bytes->data()) != 1 ||
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                        bytes->data() + kNonce, static_cast<int>(cipherLength)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + length,
                          &length) != 1)
    return std::nullopt;
  return plain;
}

}  // namespace yixsec
