// How a repository tool reaches its directory: the connection switches
// (-h, -p, -ldif, -ctx, -D, -w) read into VobConnData, checked, turned
// into a directory URL (PYLDIR fills what the switches leave open) and
// opened as a stanza directory in utility mode. The password is never
// traced, printed or put into a message. "-w pwd" is overwritten in the
// process's argument vector as soon as it is read; "-w -" reads it from the
// first line of standard input; with -D and no -w it is the setting
// VOBDIRPASSWORD of the suite's settings file.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "vobtool/cmd_interpreter.h"
#include "vobtool_export.h"

class VobStanzaDir;

struct VOBTOOL_EXPORT VobConnData {
  std::string host;
  std::string port;
  std::string userId;
  std::string password;
  std::string ldif;
  std::string ctx;
};

// "host(..) port(..) userId(..) password(..) ldif(..) ctx(..)" and an end
// of line; a set password shows as "********".
VOBTOOL_EXPORT std::ostream& operator<<(std::ostream& os, const VobConnData& data);

// The settings-file value that holds the bind password.
inline constexpr const char* kVobPasswordSetting = "VOBDIRPASSWORD";

// The bind password the settings file holds, if any.
VOBTOOL_EXPORT std::optional<std::string> vobStoredPassword();

// The longest bind password "-w -" takes from standard input.
inline constexpr size_t kVobMaxPasswordLine = 4096;

// The first line of the stream without its line end; no more than
// kVobMaxPasswordLine + 1 bytes of it are read, so that a longer one shows
// by its length.
VOBTOOL_EXPORT std::string vobReadPasswordLine(std::istream& in);

class VOBTOOL_EXPORT VobCmdConnectionInterpreter : public VobCmdInterpreter {
 public:
  VobCmdConnectionInterpreter() = default;
  // Consumes a run of adjacent connection switches; true when any.
  bool interpret(VobCmdLine& line) override;
  // "-ldif" with "-h" or "-p", or a "-p" that is no number, ends the tool;
  // fills the default host or port.
  void check() override;
  const VobConnData& getConnData() const { return m_connData; }

 private:
  bool readPassword(VobCmdLine& line);

  VobConnData m_connData;
  VobCmdArg m_host{"h", true, true};
  VobCmdArg m_port{"p", true, true};
  VobCmdArg m_user{"D", true, true};
  VobCmdArg m_password{"w", true, true};
  VobCmdArg m_ldif{"ldif", true, true};
  VobCmdArg m_ctx{"ctx", true, true};
};

class VOBTOOL_EXPORT VobConnector {
 public:
  explicit VobConnector(const VobConnData& data) : m_connData(data) {}
  // A new directory connection, opened in utility mode; the caller owns it.
  // Connection and bind failures are raised as VobError.
  VobStanzaDir* connect();
  // The URL built by the first connect (empty before).
  const std::string& url() const { return m_prsUrl; }

 private:
  void parseUrl();

  VobConnData m_connData;
  std::string m_prsUrl;
};
