// Sign-on values enciphered with AES-256-GCM: Base64 text of a 12-byte
// nonce, the ciphertext and the 16-byte tag. The key is derived from the
// operator's key text with PBKDF2-HMAC-SHA256. Used by the security
// library and by the sample tool that enciphers values for the directory.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace yixsec {

using Key = std::array<unsigned char, 32>;

// Longest enciphered text accepted (and so longest value, less overhead).
inline constexpr size_t kMaxCipherText = 4096;

Key deriveKey(std::string_view keyText);
// Null when the random nonce cannot be made or the value is too long.
std::optional<std::string> encipher(const Key& key, std::string_view plain);
// Null when the text is not Base64 of the right shape, too long, or fails
// authentication.
std::optional<std::string> decipher(const Key& key, std::string_view text);

}  // namespace yixsec
