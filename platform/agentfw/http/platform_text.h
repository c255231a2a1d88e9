// The platform the agents name in their rows is the one the messaging core
// reports, "Windows NT"; the JSON and text views show the system the agent
// runs on in its place. The rows and their filters keep the core's text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace agentfw {

// The system this process runs on ("Linux x86_64"), for a text column named
// "subsystem" that holds the core's platform name; none for anything else.
std::optional<std::string> runningPlatformFor(std::string_view column, std::string_view text);

}  // namespace agentfw
