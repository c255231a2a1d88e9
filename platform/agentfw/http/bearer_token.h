// The endpoint's bearer tokens: the one of $AGENTFW_TOKEN_FILE, asked of
// every call, and the command token the agent makes at start, asked of
// POST /commands when no such file is set, so that only the agent's own
// user (who alone can read it) can run commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace agentfw {

// Reads the token file named by the setting: nullopt (no token asked) when
// it is not set; `error` is set when the file is not a regular file of mode
// 0600 owned by the agent's user, or holds no token.
std::optional<std::string> readBearerToken(std::string& error);

// A fresh random token; empty with `error` set when there are no random
// bytes.
std::string makeCommandToken(std::string& error);

// Writes the token to `path` (mode 0600, replacing what was there); false
// with `error` set when it cannot. The caller has checked the folder.
bool writeCommandToken(const std::string& path, const std::string& token, std::string& error);

// Whether an Authorization header carries the token under the Bearer
// scheme (its name in any case); the comparison takes the same time
// wherever the texts differ.
bool bearerMatches(std::string_view header, const std::string& token);

}  // namespace agentfw
