/*
 * Collects the connection switches, completes them and opens the stanza directory they describe.
 * interpret() fills a VobConnData, check() adds the stored password and the default host or port,
 * and VobConnector turns the result into a URL and connects. check() must run between the two,
 * since the connector uses the data as it finds them. Passwords are masked wherever the data are
 * printed.
 */
#include "vobtool/connection.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "oslayer/setting_default.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobutil/ldap_util.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

// The mask has a fixed width, so the output tells whether a password is set but not how long it
// is.
std::ostream& operator<<(std::ostream& os, const VobConnData& data) {
  return os << "host(" << data.host << ") port(" << data.port << ") userId(" << data.userId
            << ") password(" << (data.password.empty() ? "" : "********") << ") ldif(" << data.ldif
            << ") ctx(" << data.ctx << ")" << std::endl;
}

std::string vobReadPasswordLine(std::istream& in) {
  std::string password;
  // Reads up to one character more than the limit, so the caller can tell a line that is too long
  // from one that just fits. With a limit of 4, a longer line would stop at 5 characters.
  for (int c; password.size() <= kVobMaxPasswordLine && (c = in.get()) != EOF && c != '\n';)
    password.push_back(static_cast<char>(c));
  // Lines ending in CR LF leave the CR behind, which is not part of the password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

bool VobCmdConnectionInterpreter::readPassword(VobCmdLine& line) {
  if (!m_password.read(line, m_connData.password)) return false;
  // Done right after the read, while the password is still the previous argument and its copy is
  // already in m_connData.
  line.scrubPrevious();
  // "-" asks for the password on standard input, which keeps it off the command line.
  if (m_connData.password == "-") {
    m_connData.password = vobReadPasswordLine(std::cin);
    if (m_connData.password.size() > kVobMaxPasswordLine) {
      std::fill(m_connData.password.begin(), m_connData.password.end(), '\0');
      VobCmdError::error(m_password.option(), VobCmdError::BadArgument);
    }
  }
  return true;
}

bool VobCmdConnectionInterpreter::interpret(VobCmdLine& line) {
  VOB_TRACE_ENTRY();
  bool any = false;
  // Takes a whole run of connection switches in any order and stops at the first argument that is
  // none of them. The eof() test comes first because the reads need an argument to look at.
  while (!line.eof()) {
    if (m_host.read(line, m_connData.host) || m_port.read(line, m_connData.port) ||
        m_ldif.read(line, m_connData.ldif) || m_ctx.read(line, m_connData.ctx) ||
        m_user.read(line, m_connData.userId) || readPassword(line)) {
      any = true;
      continue;
    }
    break;
  }
  if (any && trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - Read the 'Connection' switch" << std::flush;
  return any;
}

std::optional<std::string> vobStoredPassword() { return osl::settingDefault(kVobPasswordSetting); }

void VobCmdConnectionInterpreter::check() {
  VOB_TRACE_ENTRY();
  VobConnData& data = m_connData;
  // A user without -w binds with the password of the settings file.
  if (!data.userId.empty() && !m_password.hit()) {
    // Placed before the LDIF branch returns, so the stored password applies to LDIF connections
    // too. With no stored value the password stays as it was.
    if (std::optional<std::string> stored = vobStoredPassword()) data.password = std::move(*stored);
  }
  if (!data.ldif.empty()) {
    if (!data.host.empty() || !data.port.empty())
      VobCmdError::error("Specify either -ldif or -h -p", VobCmdError::PlainMessage);
    return;
  }
  if (!data.port.empty()) {
    int32_t number = 0;
    if (!vobScanWholeNumber(data.port, number)) VobCmdError::error("p", VobCmdError::BadArgument);
    // A port alone means the local machine, and a host alone gets port 389, the standard LDAP
    // port. With neither given, both stay empty.
    if (data.host.empty()) data.host = "127.0.0.1";
  } else if (!data.host.empty()) {
    data.port = "389";
  }
  if (trc.on(VOB_TRACE_STATE)) trc.os(__LINE__) << "State - " << data << std::flush;
}

void VobConnector::parseUrl() {
  VOB_TRACE_ENTRY();
  m_prsUrl =
      VobLdapUtil::makeUrl(m_connData.ldif, m_connData.host, m_connData.port, m_connData.ctx);
  if (trc.on(VOB_TRACE_STATE)) trc.os(__LINE__) << "State - URL(" << m_prsUrl << ")" << std::flush;
}

// Builds the URL on the first call only, unless it came out empty. The caller owns the returned
// directory.
VobStanzaDir* VobConnector::connect() {
  VOB_TRACE_ENTRY();
  if (m_prsUrl.empty()) parseUrl();
  std::unique_ptr<VobStanzaDir> dir;
  // Either a user or a password is enough to take the branch with credentials.
  if (m_connData.userId.empty() && m_connData.password.empty()) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Connect with default parameters" << std::flush;
    dir.reset(VobStanzaDir::makeInterface(nullptr, std::string(), m_prsUrl));
  } else {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - UserId=(" << m_connData.userId << ")" << std::flush;
    dir.reset(VobStanzaDir::makeInterface(nullptr, std::string(), m_prsUrl, m_connData.userId,
                                          m_connData.password));
  }
  // The unique_ptr still owns the directory here, so it is freed if this call throws.
  dir->setUtilMode(true);
  return dir.release();
}
