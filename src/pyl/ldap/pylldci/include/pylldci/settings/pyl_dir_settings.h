// The directory settings text (PYLDIR and the settings argument of
// makeInterface): where the messaging configuration lives.
//
//   file:///path[;...]            an LDIF file (connection type 1)
//   dns[ :name]                   LDAP servers listed by a DNS TXT record
//   ldap://url[;url...] [file:///backup]
//                                 LDAP servers with an optional backup file
//
// A leading double quote is skipped and every part ends at the next one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pylldc/pyl_dir_tls.h"

#include "pylldci_export.h"

namespace pylldci {

// Longest settings text the parser accepts; longer texts are refused.
inline constexpr size_t kMaxSettingsLength = 4096;

enum DirConnectionType : int32_t { kConnectLdap = 0, kConnectFile = 1, kConnectUnknown = -1 };

// How the LDAP servers are reached; the settings text does not say.
struct DirTls {
  bool startTls = false;
  std::string caFile;  // empty: the system's trusted CAs
  DirTls() = default;
  explicit DirTls(const pylDirTls& tls)
      : startTls(tls.startTls), caFile(tls.caFile ? tls.caFile : "") {}
};

struct DirSettings {
  std::optional<std::string> ldapUrl;
  std::optional<std::string> dnsName;
  std::optional<std::string> filePath;
  DirTls tls;
};

// Parses a settings text. Fields the grammar does not fill keep their
// values, except that the DNS form clears the LDAP URL.
PYLLDCI_EXPORT DirConnectionType parseDirSettings(const char* text, DirSettings& out);

// The settings of the process: PYLDIR, else the suite's settings file's
// PYLDIR. Without either, LDAP with nothing named (connection type 0).
PYLLDCI_EXPORT DirConnectionType readDirSettings(DirSettings& out);

// "/d:/x" becomes "d:/x": a path with a drive letter is kept as written;
// every other path is an absolute path of this system.
PYLLDCI_EXPORT void fixDriveLetter(std::string& path);

// The first place of pattern in text, ASCII letters compared without case.
PYLLDCI_EXPORT const char* strstrncase(const char* text, const char* pattern);
// The first place of word in text, without case, standing alone between
// characters that are not letters or digits.
PYLLDCI_EXPORT const char* wordInText(const char* text, const char* word);
// Equal without regard to case.
PYLLDCI_EXPORT bool strCompare(const char* a, const char* b);

}  // namespace pylldci
