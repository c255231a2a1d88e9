// The check tool's command line: connection, namespace, -s0,
// -syntax_only, and the load-test switches -l and -c.
#pragma once

#include <cstdint>
#include <string>

#include "vobtool/cmd_interpreter.h"
#include "vobtool/connection.h"

class VobCheckCmdLineParser : public VobCmdInterpreter {
 public:
  VobCheckCmdLineParser();
  // Reads every argument, then the numbers of -l and -c ("%i": 0x is
  // hexadecimal, a leading 0 octal). A -c of 0 is a bad argument.
  bool interpret(VobCmdLine& line) override;

  const VobConnData& getConnData() const { return m_conn.getConnData(); }
  const VobId& nameSpace() const { return m_ns.get(); }
  bool withSubNamespaces() const { return !m_isS0; }
  bool isSyntaxOnly() const { return m_isSyntaxOnly; }
  int32_t loopCount() const { return m_loopCount; }
  int32_t connCount() const { return m_connCount; }

 private:
  VobCmdHelpInterpreter m_help;
  VobCmdConnectionInterpreter m_conn;
  VobCmdNameSpaceInterpreter m_ns;
  VobCmdArg m_s0{"s0", false, true};
  bool m_isS0 = false;
  VobCmdArg m_syntaxOnly{"syntax_only", false, true};
  bool m_isSyntaxOnly = false;
  VobCmdArg m_loop{"l", true, true};
  std::string m_loopText;
  int32_t m_loopCount = 1;
  VobCmdArg m_conns{"c", true, true};
  std::string m_connText;
  int32_t m_connCount = 2147483647;
};
