/*
 * Reads the check tool's arguments in two stages: the loop collects the switches and keeps the
 * values of -l and -c as text, then the connection is checked and the texts become numbers. A
 * switch that was not given leaves the member's default in place. A bad number is reported under
 * the name of its own option.
 */
#include "check_cmd_line.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr const char* kUsage =
    "Usage: vobcheck [connection] [options] [internal purpose]\n"
    "\n"
    "connection: [-ldif file] [-h host] [-p port] [-D user] [-w pwd] [-ctx record]\n"
    "\n"
    "\t-ldif file    - ldif file. Cannot be used together with -h -p options\n"
    "\t-h host       - host, the ldap server is running on\n"
    "\t-p port       - port, the ldap server is listening on\n"
    "\n"
    "\t-D user       - LDAP User ID  for authentication\n"
    "\t-w pwd        - LDAP Password for authentication\n"
    "\n"
    "\t-ctx record   - context record\n"
    "\n"
    "options: [-ns namespace] [-s0] [-syntax_only] [-?]\n"
    "\n"
    "\t-ns namespace - Validates withing given namespace\n"
    "\t-s0           - No subnamespace(s) validation\n"
    "\t-syntax_only  - Syntax only validation\n"
    "\n"
    "internal purpose: [-l loop_count [-c conn_count]] \n"
    "\n"
    "\t-l loop_count - Count of loops performed\n"
    "\t-c conn_count - Causes reconnection on every 'conn_count' loop iteration\n"
    "\t-?            - Prints this usage message\n";

// C integer text, as "%i" reads it, with nothing left over. A value
// beyond 32 bits is refused: "%i" would wrap it into a count of its own.
void readNumber(const VobCmdArg& arg, const std::string& text, int32_t& value) {
  // Without this return the empty text of a switch that was not given would be refused below, and
  // its default lost.
  if (!arg.hit()) return;
  char* end = nullptr;
  // strtoll() sets errno on overflow but does not clear it on success, so a value left by an
  // earlier call would look like a range error.
  errno = 0;
  const long long number = std::strtoll(text.c_str(), &end, 0);
  // "0x3" gives 3 and "010" gives 8. "3x" stops at the x, short of the end of the text, and is
  // refused. "2147483648" fits the 64-bit result but is one above INT32_MAX, so it is refused
  // before the cast.
  if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || number < INT32_MIN ||
      number > INT32_MAX)
    VobCmdError::error(arg.option(), VobCmdError::BadArgument);
  value = static_cast<int32_t>(number);
}

}  // namespace

VobCheckCmdLineParser::VobCheckCmdLineParser() : m_help(kUsage, "") {}

bool VobCheckCmdLineParser::interpret(VobCmdLine& line) {
  line.answerHelp();
  while (!line.eof()) {
    // The || chain stops at the first reader that takes the argument, so the order of the readers
    // decides who gets it.
    if (m_s0.readBool(line, m_isS0) || m_syntaxOnly.readBool(line, m_isSyntaxOnly) ||
        m_loop.read(line, m_loopText) || m_conns.read(line, m_connText) || m_conn.interpret(line) ||
        m_ns.interpret(line))
      continue;
    line.reportUnknownOption();
  }
  m_conn.check();
  readNumber(m_loop, m_loopText, m_loopCount);
  readNumber(m_conns, m_connText, m_connCount);
  // Passes are counted modulo this value.
  if (m_connCount == 0) VobCmdError::error(m_conns.option(), VobCmdError::BadArgument);
  return true;
}
