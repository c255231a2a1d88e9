#include "func_lib_import_cmd_line.h"

#include "vobtool/tool_messages.h"
#include "vobtool/usage_text.h"
#include "vobtool/utility_helper.h"

const std::string kZemFuncLibImportUsage =
    std::string("Usage: zemufimp [connection] [options] function_library_list \n\n") +
    kVobUsageConnectionNoContext +
    "options: [-ns dest] [-o] [-v|-q] [-?]\n"
    "\n"
    "\t-ns dest     - specifies destination namespace\n"
    "\t-o           - overwrites the existing entries\n"
    "\t-v           - verbose mode on (default)\n"
    "\t-q           - verbose mode off\n"
    "\t-?           - prints this usage message\n";

ZemFuncLibImportCmdLineParser::ZemFuncLibImportCmdLineParser(const std::string& usage)
    : VobCmdInterpreter(RequiredArgList, &VobUtilityErrorMsg::emptyFileList), m_help(usage, "") {}

bool ZemFuncLibImportCmdLineParser::interpret(VobCmdLine& line) {
  line.answerHelp();
  while (!line.eof()) {
    if (!m_mode.interpret(line) && !m_conn.interpret(line) && !m_ns.interpret(line) &&
        !VobCmdInterpreter::interpret(line) && !m_help.interpret(line))
      line.reportUnknownOption();
  }
  check();
  return true;
}

void ZemFuncLibImportCmdLineParser::check() {
  VobCmdInterpreter::check();
  m_conn.check();
  // Only arguments with wildcards are expanded: a bare library name must
  // reach the loader as it was given.
  ArgList expanded;
  for (const std::string& arg : argList()) {
    if (arg.find_first_of("*?") == std::string::npos) {
      expanded.push_back(arg);
      continue;
    }
    for (const std::string& name : VobUtilityHelper::globArgs({arg})) expanded.push_back(name);
  }
  setArgList(expanded);
}
