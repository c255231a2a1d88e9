/*
 * Interprets the importer's command line: connection, destination namespace, switches and the INI
 * file argument. Each word is offered to a chain of readers until one accepts it, and the final
 * checks run once the line is used up. They also settle the user name for the dictionary entries,
 * which falls back to the connection's user.
 */
#include "qel_cmd_line.h"

#include "vobcore/impl/namespace_domain.h"
#include "vobtool/importer.h"
#include "vobtool/tool_messages.h"
#include "vobutil/error.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBEDIM");

const char* const kVobQelUsage =
    "Usage: vobedim [connection] [options] ini_file \n"
    "\n"
    "connection: [-ldif file] [-h host] [-p port] [-D user] [-u user] [-w pwd]\n"
    "\n"
    "\t-ldif file   - ldif file. Cannot be used together with -h -p options\n"
    "\t-h host      - host, the ldap server is running on\n"
    "\t-p port      - port, the ldap server is listening on\n"
    "\t-D user      - LDAP User ID  for authentication\n"
    "\t-w pwd       - LDAP Password for authentication\n"
    "\t-u user      - Override Quelmsg user name for use in\n"
    "\t               generated dictinary entries\n"
    "\t               By default, -D param value is used\n"
    "options: [-ns dest] [-o] [-v|-q] [-?]\n"
    "\n"
    "\t-ns dest     - specifies destination namespace\n"
    "\t-o           - overwrites the existing entries\n"
    "\t-v           - verbose mode on (default)\n"
    "\t-q           - verbose mode off\n"
    "\t-?           - prints this usage message\n";

// The namespace parsed here is the default destination, used unless an option replaces it.
VobQelImporterCmdLine::VobQelImporterCmdLine(const std::string& usage)
    : VobCmdInterpreter(RequiredArgList, &VobUtilityErrorMsg::emptyQelIniFileList),
      m_help(usage, ""),
      m_ns(VobNamespaceDomain::getInstance().parseId(u":OrvaneSamples.QuelEditor")) {}

bool VobQelImporterCmdLine::interpret(VobCmdLine& line) {
  VOB_TRACE_ENTRY(<< "");
  // Help is answered before the options are read, ahead of the checks for required arguments.
  line.answerHelp();
  while (!line.eof()) {
    if (m_overwrite.readBool(line, m_isOverwrite)) {
      if (trc.on(VOB_TRACE_FLOW))
        trc.os(__LINE__) << "Flow - Read 'overwrite' switch" << std::flush;
    } else if (m_user.read(line, m_userName)) {
      if (trc.on(VOB_TRACE_FLOW))
        trc.os(__LINE__) << "Flow - Read '-u verbose' switch" << std::flush;
    } else if (m_verbose.read(line)) {
      // Both switches set the same flag, so the last of -v and -q on the line wins.
      m_isVerbose = true;
    } else if (m_quiet.read(line)) {
      m_isVerbose = false;
    } else if (!m_conn.interpret(line) && !m_ns.interpret(line) && !m_help.interpret(line) &&
               !VobCmdInterpreter::interpret(line)) {
      line.reportUnknownOption();
    }
  }
  // The checks wait for the whole line because the user name may come from either option, in
  // whatever order they were given.
  check();
  return true;
}

void VobQelImporterCmdLine::check() {
  VobCmdInterpreter::check();
  m_conn.check();
  if (argList().size() > 1) VobCmdError::trace(VobUtilityErrorMsg::extraQelIniFileList(), false);
  // A name given with -u is taken as typed, including a "=" in it; the rest of this method
  // concerns the fallback.
  if (m_user.hit()) return;
  m_userName = m_conn.getConnData().userId;
  if (m_userName.empty())
    vobRaise(VOBIMP_ERR_MISSING_ATTR, "VOBIMP_ERR_MISSING_ATTR", 1, VobError::ERROR,
             {"", 215, "vobcvt/vobedim/vobqelcl", ""},
             "Unknown user name. Neither -w not -u command line switches are specified.");
  // An LDAP user may be a distinguished name, so everything up to the first "=" is cut: "cn=admin"
  // becomes "admin". A name without "=" stays whole.
  const size_t equals = m_userName.find('=');
  if (equals != std::string::npos) m_userName.erase(0, equals + 1);
}
