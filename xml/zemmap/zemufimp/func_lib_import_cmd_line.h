// zemufimp's command line: connection, -ns, -o, -v, -q, -? and the user
// function libraries to import (wildcards expanded by the check; other
// arguments kept as they are).
#pragma once

#include <string>

#include "vobtool/cmd_interpreter.h"
#include "vobtool/connection.h"

class ZemFuncLibImportCmdLineParser : public VobCmdInterpreter {
 public:
  explicit ZemFuncLibImportCmdLineParser(const std::string& usage);
  bool interpret(VobCmdLine& line) override;
  void check() override;

  bool overwrite() const { return m_mode.overwrite(); }
  bool verbose() const { return m_mode.verbose(); }
  const VobId& nameSpace() const { return m_ns.get(); }
  const VobConnData& connData() const { return m_conn.getConnData(); }

 private:
  VobCmdHelpInterpreter m_help;
  VobCmdConnectionInterpreter m_conn;
  VobCmdNameSpaceInterpreter m_ns;
  VobCmdImportModeInterpreter m_mode;
};

extern const std::string kZemFuncLibImportUsage;
