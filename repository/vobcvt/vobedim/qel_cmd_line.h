// vobedim's command line: connection, -u, -ns (the editor's sample
// namespace by default), -o, -v, -q, -? and exactly one INI file argument.
#pragma once

#include <string>

#include "vobtool/cmd_interpreter.h"
#include "vobtool/connection.h"

class VobQelImporterCmdLine : public VobCmdInterpreter {
 public:
  explicit VobQelImporterCmdLine(const std::string& usage);
  // Reads every argument, then checks.
  bool interpret(VobCmdLine& line) override;
  // No file, or more than one, ends the tool; without -u the user is the
  // -D value after its first "=" and an empty one raises
  // VOBIMP_ERR_MISSING_ATTR.
  void check() override;

  const VobConnData& connData() const { return m_conn.getConnData(); }
  const VobId& nameSpace() const { return m_ns.get(); }
  bool overwrite() const { return m_isOverwrite; }
  bool verbose() const { return m_isVerbose; }
  const std::string& userName() const { return m_userName; }

 private:
  VobCmdArg m_overwrite{"o", false, true};
  VobCmdArg m_verbose{"v", false, true};
  VobCmdArg m_quiet{"q", false, true};
  VobCmdArg m_user{"u", true, true};
  VobCmdHelpInterpreter m_help;
  VobCmdConnectionInterpreter m_conn;
  VobCmdNameSpaceInterpreter m_ns;
  bool m_isOverwrite = false;
  bool m_isVerbose = true;
  std::string m_userName;
};

// The usage text of vobedim.
extern const char* const kVobQelUsage;
