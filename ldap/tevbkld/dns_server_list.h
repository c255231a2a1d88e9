// The server list published in a DNS TXT record, and the process-wide DNS
// name it is looked up under.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tevbkld {

// The DNS name used while setDNSName has set none.
inline constexpr const char* kDefaultDnsName = "quvo-directory-servers";

// The list text of a TXT answer (wire format): the character strings of
// the first answer record joined, upper-cased, at most 999 characters.
// None unless the answer holds exactly one question and an answer record.
std::optional<std::string> serverListFromTxtAnswer(std::span<const uint8_t> answer);

// Looks the list up under the current DNS name (serialised process-wide).
std::optional<std::string> lookupServerList();

// Forgets the name set with setDNSName (every unbind does).
void forgetDnsName();

}  // namespace tevbkld
