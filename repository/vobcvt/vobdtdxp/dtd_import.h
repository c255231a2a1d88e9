// vobdtdim's command line (connection, -ns, -o, -v, -q, -name and the DTD
// files) and its importer: each file becomes one XML entity definition
// whose value is the file's text, in the destination namespace. Every file
// is read and prepared before the first write.
#pragma once

#include <memory>
#include <string>

#include "vobtool/cmd_interpreter.h"
#include "vobtool/connection.h"
#include "vobtool/importer.h"

class VobDTDImportCmdLineParser : public VobCmdInterpreter {
 public:
  explicit VobDTDImportCmdLineParser(const std::string& usage);
  bool interpret(VobCmdLine& line) override;
  void check() override;
  // The "-name" value when given, else the base name unchanged.
  std::string checkName(const std::string& baseName) const;

  bool overwrite() const { return m_mode.overwrite(); }
  bool verbose() const { return m_mode.verbose(); }
  const VobId& nameSpace() const { return m_ns.get(); }
  const VobConnData& connData() const { return m_conn.getConnData(); }

 private:
  VobCmdHelpInterpreter m_help;
  VobCmdConnectionInterpreter m_conn;
  VobCmdNameSpaceInterpreter m_ns;
  VobCmdImportModeInterpreter m_mode;
  VobCmdArg m_name{"name", true, true};
  std::string m_entityName;
};

class VobDTDFileImporter : public VobImporter {
 public:
  // The directory stays the caller's.
  VobDTDFileImporter(VobStanzaDir* dir, const VobDTDImportCmdLineParser& parser);

  void go();

 private:
  // A DTD whose external entities leave the file's folder is refused.
  static void refuseEscapingEntities(const std::string& fileName, const std::string& bytes,
                                     const std::u16string& encoding);

  const VobDTDImportCmdLineParser& m_parser;
};

extern const std::string kVobDtdImportUsage;
