// vobschim's command line: connection, -ns, -o, -v, -q, -uri, -dtd,
// -xmlschema and the files to import (wildcards expanded by the check).
// "-?", "--help" or "-h" alone print the usage text (exit 0).
#pragma once

#include <cstdint>
#include <string>

#include "vobtool/cmd_interpreter.h"
#include "vobtool/connection.h"

class VobXmlSchemaImportCmdLineParser : public VobCmdInterpreter {
 public:
  explicit VobXmlSchemaImportCmdLineParser(const std::string& usage);
  bool interpret(VobCmdLine& line) override;
  void check() override;
  // The "-uri" pattern when given, else the base name unchanged.
  std::string checkName(const std::string& baseName) const;

  // 0 none, 1 DTD, 2 XML Schema.
  int32_t importMode() const { return m_importMode; }
  bool overwrite() const { return m_mode.overwrite(); }
  bool verbose() const { return m_mode.verbose(); }
  bool uriGiven() const { return m_uri.hit(); }
  const std::string& namePattern() const { return m_namePattern; }
  const VobId& nameSpace() const { return m_ns.get(); }
  const VobConnData& connData() const { return m_conn.getConnData(); }

 private:
  VobCmdHelpInterpreter m_help;
  VobCmdConnectionInterpreter m_conn;
  VobCmdNameSpaceInterpreter m_ns;
  VobCmdImportModeInterpreter m_mode;
  VobCmdArg m_uri{"uri", true, true};
  VobCmdArg m_dtd{"dtd", false, true};
  VobCmdArg m_xmlSchema{"xmlschema", false, true};
  int32_t m_importMode = 0;
  std::string m_namePattern;
};

extern const std::string kVobSchemaImportUsage;
