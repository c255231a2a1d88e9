// The directory password pair: the master's bind password is stored
// enciphered (AES-256-GCM, Base64) under a key read from the file HOZKEYFILE
// names, which must be the caller's own and of mode 0600. There is no
// built-in key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace juq {

// The key text of the key file; null (with the reason in *why) when the
// setting is missing or the file is not the caller's, has another mode or
// cannot be read.
std::optional<std::string> ReadKeyFile(std::string* why);

std::optional<std::string> hozScramble(std::string_view plain, std::string_view keyText);
std::optional<std::string> hozUnscramble(std::string_view stored, std::string_view keyText);

}  // namespace juq
