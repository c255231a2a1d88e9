// The endpoint's optional bearer token, read from $AGENTFW_TOKEN_FILE.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace agentfw {

// Reads the token file named by the setting: nullopt (no token asked) when
// it is not set; `error` is set when the file is not a regular file of mode
// 0600 or holds no token.
std::optional<std::string> readBearerToken(std::string& error);

// Whether an Authorization header carries "Bearer <token>"; the comparison
// takes the same time wherever the texts differ.
bool bearerMatches(std::string_view header, const std::string& token);

}  // namespace agentfw
