/*
 * Parses the import tool's arguments by offering the line to a chain of small interpreters until
 * one accepts it. interpret() collects the switches and ends with check(), which expands wildcards
 * and tests combinations that can be judged only once the whole line is known. The file importer
 * later reads the results through the accessors and checkName().
 */
#include "schema_import_cmd_line.h"

#include "vobtool/tool_messages.h"
#include "vobtool/usage_text.h"
#include "vobtool/utility_helper.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBSCHIM");

const std::string kVobSchemaImportUsage =
    std::string("Usage: vobschim [connection] [options] xml_schema_file_list \n\n") +
    kVobUsageConnectionNoContext +
    "options: [-{dtd|xmlschema}] [-uri name] [-ns dest] [-o] [-v|-q] [-?]\n"
    "\n"
    "\t-dtd         -  importing file(s) contain(s) DTD definition(s)\n"
    "\t-xmlschema   -  importing file(s) contain(s) XML schema definition(s).\n"
    "\t                if neither -dtd nor -xmlschema was specified then (by default)\n"
    "\t                  if importing file has:\n"
    "\t                    .dtd extention then \"-dtd\" mode assumed;\n"
    "\t                    .xsd extention then \"-xmlschema\" mode assumed.\n"
    "\t-uri name    -  XML schema definition name in LDAP.\n"
    "\t-ns dest     - specifies destination namespace\n"
    "\t-o           - overwrites the existing entries\n"
    "\t-v           - verbose mode on (default)\n"
    "\t-q           - verbose mode off\n"
    "\t-?           - prints this usage message\n";

namespace {

void note(const char* text) { VOB_TRACE_ENTRY(<< text); }

}  // namespace

VobXmlSchemaImportCmdLineParser::VobXmlSchemaImportCmdLineParser(const std::string& usage)
    : VobCmdInterpreter(RequiredArgList, &VobUtilityErrorMsg::emptyFileList), m_help(usage, "") {}

bool VobXmlSchemaImportCmdLineParser::interpret(VobCmdLine& line) {
  line.answerHelp();
  while (!line.eof()) {
    // Order matters here: the first reader that accepts the argument ends the round, and the base
    // class is asked last, just before the argument is reported as unknown.
    if (m_mode.interpret(line)) continue;
    if (m_uri.read(line, m_namePattern)) {
      note("Read '-uri' switch");
    } else if (m_dtd.read(line)) {
      m_importMode = 1;
      note("Read '-dtd' switch");
    } else if (m_xmlSchema.read(line)) {
      m_importMode = 2;
      note("Read '-xmlschema' switch");
    } else if (!m_conn.interpret(line) && !m_ns.interpret(line) &&
               !VobCmdInterpreter::interpret(line)) {
      line.reportUnknownOption();
    }
  }
  check();
  return true;
}

void VobXmlSchemaImportCmdLineParser::check() {
  VobCmdInterpreter::check();
  m_conn.check();
  // Expansion must come before the count below: a single *.xsd argument may stand for several
  // files.
  setArgList(VobUtilityHelper::globArgs(argList()));
  // A fixed name would give several files the same definition name. With %% in the pattern each
  // file puts its own base name there, so a longer list is accepted.
  if (m_uri.hit() && argList().size() > 1 && m_namePattern.find("%%") == std::string::npos)
    VobCmdError::trace(VobUtilityErrorMsg::extraFileList("%%"), false);
  if (m_dtd.hit() && m_xmlSchema.hit())
    VobCmdError::trace(VobUtilityErrorMsg::mutualExclusiveParams("-dtd", "-xmlschema"), false);
}

// The pattern is returned with %% still in it; the importer's constructName() fills in the base
// name.
std::string VobXmlSchemaImportCmdLineParser::checkName(const std::string& baseName) const {
  return m_uri.hit() ? m_namePattern : baseName;
}
