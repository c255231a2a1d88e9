// The configuration the inline-services tests run in: one LDIF file holding
// the messaging configuration (node, subnet, a client, a server in a
// component that takes only "orderxml" messages, a service over it) and
// the repository's definitions in namespace ":ils": the fixed record
// "ORDER", the XML document "orderxml" (root ORDER) and the maps between
// them.
#pragma once

#include <string>

namespace ils_core_test {

// The fixed record the client sends and the XML the server receives.
inline constexpr char kOrderRecord[] = "ORD0004200012";

// Writes the file once per process and points PYLDIR at it; answers the
// settings string.
const std::string& ilsConfiguration();

}  // namespace ils_core_test
