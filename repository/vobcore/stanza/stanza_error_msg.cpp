#include "vobcore/stanza/stanza_error_msg.h"

#include <cstdio>

#include "vobutil/text_conversion.h"

namespace {

// The formatted texts keep at most this many characters.
constexpr size_t kFormattedLimit = 511;

std::string inProcessCodePage(const std::u16string& text) {
  return vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), false);
}

template <typename... Args>
std::string formatted(const char* format, const Args&... args) {
  char buffer[kFormattedLimit + 1];
  std::snprintf(buffer, sizeof buffer, format, args.c_str()...);
  return buffer;
}

}  // namespace

std::string VobStanzaErrorMsg::notSupported() { return "Not supported for V1.0"; }
std::string VobStanzaErrorMsg::baseDnNotFound() { return "The base dn was not found"; }
std::string VobStanzaErrorMsg::pyldirNotSet() { return "PYLDIR environment variable is not set"; }
std::string VobStanzaErrorMsg::monitorNotFound() { return "The cn=monitor entry was not found"; }
std::string VobStanzaErrorMsg::modsCompletedNotFound() {
  return "The cn=monitor entry does not have a [modsCompleted] attribute";
}
std::string VobStanzaErrorMsg::baseVelaDnNotFound() { return "The base Vela dn was not found"; }

std::string VobStanzaErrorMsg::invalidLdap(const std::string& url) {
  return "Invalid LDAP URL: '" + url + "'";
}

std::string VobStanzaErrorMsg::invalidPort(const std::string& port) {
  return "Invalid Port number: " + port;
}

std::string VobStanzaErrorMsg::invalidEnv(const std::string& name, const std::string& value) {
  return formatted("Invalid '%32s' environment value: '%256s'", name, value);
}

std::string VobStanzaErrorMsg::invalidNodeAttr(const std::string& node,
                                               const std::string& attribute,
                                               const std::string& value) {
  return formatted("Invalid 'cn=%64s' node '%32s' attribute value: '%256s'", node, attribute,
                   value);
}

std::string VobStanzaErrorMsg::entryExists(const std::string& dn) {
  return "Entry (" + dn + ") is already in LDAP";
}

std::string VobStanzaErrorMsg::invalidNamespace(const std::u16string& text) {
  return "Invalid namespace: '" + inProcessCodePage(text) + "'";
}

std::string VobStanzaErrorMsg::contextNotFound(const std::string& dn) {
  return "Context record not found: '" + dn + "'";
}

std::string VobStanzaErrorMsg::rootDnNotFound(const std::u16string& rootDn) {
  return "Root DN not found: '" + inProcessCodePage(rootDn) + "'";
}
