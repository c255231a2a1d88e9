// Parsing the directory settings text.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "oslayer/ascii_text.h"
#include "oslayer/setting_default.h"
#include "pylldci/settings/pyl_dir_settings.h"

namespace pylldci {

namespace {

// The path keeps the third slash: "file:///etc/x" is /etc/x.
constexpr std::string_view kFileScheme = "file:///";
constexpr size_t kFilePathStart = 7;
constexpr std::string_view kLdapScheme = "ldap://";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  // The size test comes first because a view need not end in a terminator, so the comparison must
  // stay within its length.
  return text.size() >= prefix.size() &&
         osl::asciiCaseCompareN(text.data(), prefix.data(), prefix.size()) == 0;
}

// The text up to the first of the given characters.
std::string_view cutAt(std::string_view text, std::string_view stops) {
  size_t end = text.find_first_of(stops);
  return end == std::string_view::npos ? text : text.substr(0, end);
}

std::string filePathOf(std::string_view text, std::string_view stops) {
  std::string path(cutAt(text, stops));
  fixDriveLetter(path);
  return path;
}

bool isDnsSeparator(char c) { return c == ':' || osl::isAsciiSpace(static_cast<unsigned char>(c)); }

// Any earlier URL is dropped even if no name follows. The name starts after the first run of
// blanks and colons: "DNS : x" gives "x", while "dns:" and "dnsname" leave dnsName as it was.
void parseDns(std::string_view text, DirSettings& out) {
  out.ldapUrl.reset();
  if (text.size() <= 3) return;
  size_t start = text.find_first_of(" :");
  if (start == std::string_view::npos) return;
  while (start < text.size() && isDnsSeparator(text[start])) ++start;
  if (start == text.size()) return;
  out.dnsName = std::string(cutAt(text.substr(start), "\""));
}

void parseLdap(std::string_view text, DirSettings& out) {
  std::string_view ldap = text;
  std::string lower(text);
  // Lowering changes no lengths, so an offset found in the copy also fits the original text, whose
  // case is kept in the results.
  for (char& c : lower) c = static_cast<char>(osl::asciiLower(static_cast<unsigned char>(c)));
  size_t file = lower.find(kFileScheme);
  if (file != std::string::npos) {
    out.filePath = filePathOf(text.substr(file + kFilePathStart), "; \"");
    // The character before "file:///" is the separating blank.
    ldap = text.substr(0, file == 0 ? 0 : file - 1);
  } else {
    ldap = cutAt(text, " ");
  }
  out.ldapUrl = std::string(cutAt(ldap, "\""));
}

}  // namespace

void fixDriveLetter(std::string& path) {
  auto isDriveLetter = [](char c) {
    return static_cast<unsigned char>(c) < 0x80 && osl::isAsciiAlpha(static_cast<unsigned char>(c));
  };
  // "/d:/x.ldif" becomes "d:/x.ldif"; "/etc/x" stays, as its third character is no colon.
  if (path.size() >= 3 && path[0] == '/' && isDriveLetter(path[1]) && path[2] == ':') {
    path.erase(0, 1);
  }
}

// Sets only the fields its form supplies, so the others keep what the caller had in them; with
// kConnectUnknown nothing in out has changed.
DirConnectionType parseDirSettings(const char* text, DirSettings& out) {
  if (!text) return kConnectUnknown;
  // Looking one character past the limit tells a text of exactly the allowed length from a longer
  // one without scanning the rest.
  size_t length = strnlen(text, kMaxSettingsLength + 1);
  if (length > kMaxSettingsLength) return kConnectUnknown;
  std::string_view view(text, length);
  // Only the opening quote is removed here; the closing one ends the value when the parts are cut.
  if (!view.empty() && view.front() == '"') view.remove_prefix(1);
  if (startsWithNoCase(view, kFileScheme)) {
    out.filePath = filePathOf(view.substr(kFilePathStart), ";\"");
    return kConnectFile;
  }
  if (startsWithNoCase(view, "dns")) {
    parseDns(view, out);
    return kConnectLdap;
  }
  if (startsWithNoCase(view, kLdapScheme)) {
    parseLdap(view, out);
    return kConnectLdap;
  }
  return kConnectUnknown;
}

DirConnectionType readDirSettings(DirSettings& out) {
  // Without a value the answer is an LDAP connection with out untouched, whereas a value that
  // cannot be parsed gives kConnectUnknown.
  if (std::optional<std::string> value = osl::environmentOrSettingDefault("PYLDIR"))
    return parseDirSettings(value->c_str(), out);
  return kConnectLdap;
}

}  // namespace pylldci
