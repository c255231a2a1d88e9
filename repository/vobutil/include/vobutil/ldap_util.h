// Directory URLs ("ldap://host:port/context" or "file:///path/context"),
// DN value escapes and the default directory settings string PYLDIR.
#pragma once

#include <string>

#include "vobutil/uni_string.h"
#include "vobutil_export.h"

class VOBUTIL_EXPORT VobLdapUtil {
 public:
  // The directory URL of the tools' switches; a relative LDIF path is taken
  // from the current folder.
  static std::string makeUrl(const std::string& ldifPath, const std::string& host,
                             const std::string& port, const std::string& contextDn);
  // PYLDIR, or "ldap://127.0.0.1:389".
  static std::string getDefaultUrl();
  // Traces the URL; accepts every URL.
  static void checkUrl(const std::string& url);
  // The text after the last '/' before the first '=', up to the first ';'.
  static std::string extractContextDn(const std::string& url);
  // A backslash before each of # + , ; = (nothing else is escaped).
  static VobUniString dnEscape(const VobUniString& value);
  // Drops each backslash and keeps the unit after it; a trailing backslash
  // raises VOBRC_INTERNAL_ERROR.
  static VobUniString dnUnEscape(const VobUniString& value);
  static std::string dnEscapeToNative(const VobUniString& value);
  // Converts from UTF-8, then adds escapes as dnEscape does.
  static VobUniString dnUnEscapeFromNative(const std::string& value);
};

// The directory settings string: the environment variable PYLDIR, else the
// value PYLDIR of the suite's settings file. False, with out unchanged,
// when neither exists.
VOBUTIL_EXPORT bool vobGetPYLDIR(std::string& out);
// False: the host is not of the Windows NT family.
VOBUTIL_EXPORT bool vobIsNT();
// A value of the suite's settings file (at most 519 bytes are taken).
VOBUTIL_EXPORT bool vobGetVelaRegKey(const char* name, std::string& out);
