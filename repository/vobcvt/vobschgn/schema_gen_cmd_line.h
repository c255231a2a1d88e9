// vobschgn's command line: the format mask (-mf), the DTD switches (-dtd,
// -un, -rn), the XML Schema switches (-xmlschema, -en, -tn, -pr, -q,
// -nofacets), the connection and the output file (-f). Errors print the
// short hint, not the usage text.
#pragma once

#include <cstdint>
#include <string>

#include "vobtool/cmd_interpreter.h"
#include "vobtool/connection.h"

struct VobDtdOptions {
  bool dtd = false;
  int32_t repeatLimit = 1;
  bool unordered = false;
};

struct VobXmlSchemaOptions {
  bool xmlSchema = false;
  std::string encoding;
  std::string targetNamespace;
  std::string prefix;
  bool qualified = false;
  bool noFacets = false;
};

class VobCmdDtdInterpreter : public VobCmdInterpreter {
 public:
  bool interpret(VobCmdLine& line) override;
  VobDtdOptions& options() { return m_options; }

 private:
  VobCmdArg m_dtd{"dtd", false, true};
  VobCmdArg m_repeat{"rn", true, true};
  VobCmdArg m_unordered{"un", false, true};
  VobDtdOptions m_options;
};

class VobCmdXmlSchemaInterpreter : public VobCmdInterpreter {
 public:
  bool interpret(VobCmdLine& line) override;
  // Only when XML Schema is chosen: -pr and -q need -tn; "xs" is no prefix.
  void check() override;
  VobXmlSchemaOptions& options() { return m_options; }

 private:
  VobCmdArg m_xmlSchema{"xmlschema", false, true};
  VobCmdArg m_encoding{"en", true, true};
  VobCmdArg m_targetNamespace{"tn", true, true};
  VobCmdArg m_prefix{"pr", true, true};
  VobCmdArg m_qualified{"q", false, true};
  VobCmdArg m_noFacets{"nofacets", false, true};
  VobXmlSchemaOptions m_options;
};

class VobSchemaGenCmdLine : public VobCmdInterpreter {
 public:
  VobSchemaGenCmdLine(const std::string& usage, const std::string& hint);
  // No arguments: the hint and exit 1. Reads every argument, then checks.
  bool interpret(VobCmdLine& line) override;
  void check() override;

  const std::string& mask() const { return m_mask; }
  const std::string& outputFile() const { return m_file.getFileName(); }
  const VobConnData& connData() const { return m_conn.getConnData(); }
  const VobDtdOptions& dtdOptions() { return m_dtd.options(); }
  const VobXmlSchemaOptions& xmlSchemaOptions() { return m_xmlSchema.options(); }

 private:
  VobCmdHelpInterpreter m_help;
  VobCmdFileInterpreter m_file;
  VobCmdConnectionInterpreter m_conn;
  VobCmdDtdInterpreter m_dtd;
  VobCmdXmlSchemaInterpreter m_xmlSchema;
  VobCmdArg m_maskArg{"mf", true, true};
  std::string m_mask;
};

extern const std::string kVobSchemaGenUsage;
extern const std::string kVobSchemaGenHint;
