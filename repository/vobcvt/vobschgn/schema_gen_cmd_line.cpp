/*
 * Parses the schema generator's command line by offering each argument to a set of small
 * interpreters until one accepts it. VobSchemaGenCmdLine::interpret reads the whole line first and
 * then calls check, where rules that span several switches are applied, so -pr may be typed before
 * the -tn it needs. check also fills in the defaults: XML Schema when no kind is chosen, and the
 * mask "*" when none is given.
 */
#include "schema_gen_cmd_line.h"

#include "vobtool/tool_messages.h"

const std::string kVobSchemaGenUsage =
    "Usage: vobschgn <format> [<dtd>|[<schema>]] [<connection>] [<output>] [-?]\n"
    "\n"
    "<format>: -mf format[*]\n"
    "  -mf format: Specifies the raw message format definition name to process\n"
    "\n"
    "<dtd>: -dtd [-un]\n"
    "  -dtd      : Generate DTD\n"
    "  -un       : use unordered style. Default is ordered.\n"
    "\n"
    "<schema>: -xmlschema [-en name] [-tn uri [-pr prefix] [-q]] [-nofacets]\n"
    "  -xmlschema: Generate XML Schema\n"
    "  -en name  : Output encoding\n"
    "  -tn uri   : Target namespace\n"
    "  -pr prefix: Namespace prefix. (xs is prohibited)\n"
    "  -q        : elementFormDefault=\"qualified\"\n"
    "  -nofacets : No facets will be generated for simple types\n"
    "\n"
    "<connection>: [[-ldif file] | [-h host [-p port]] [-D user [-w pwd]] [-ctx rec]\n"
    "  -h    host: ldap host                -ldif file: ldif file.\n"
    "  -p    port: ldap port                -ctx  rec : context record.\n"
    "  -D    user: ldap User ID\n"
    "  -w    pwd : ldap Password\n"
    "\n"
    "<output>: [-f outFile]\n"
    "  -f outFile: Specifies the output file name for generated schema.";
const std::string kVobSchemaGenHint =
    "Type vobschgn -? for details about the command line arguments\n";

// Stops at the first switch that matches, so one call takes in at most one switch; false lets the
// caller try the next interpreter.
bool VobCmdDtdInterpreter::interpret(VobCmdLine& line) {
  return m_dtd.readBool(line, m_options.dtd) || m_unordered.readBool(line, m_options.unordered) ||
         m_repeat.read(line, m_options.repeatLimit);
}

bool VobCmdXmlSchemaInterpreter::interpret(VobCmdLine& line) {
  return m_xmlSchema.readBool(line, m_options.xmlSchema) ||
         m_qualified.readBool(line, m_options.qualified) ||
         m_noFacets.readBool(line, m_options.noFacets) ||
         m_encoding.read(line, m_options.encoding) ||
         m_targetNamespace.read(line, m_options.targetNamespace) ||
         m_prefix.read(line, m_options.prefix);
}

void VobCmdXmlSchemaInterpreter::check() {
  VobCmdInterpreter::check();
  if (m_options.targetNamespace.empty() && (!m_options.prefix.empty() || m_options.qualified))
    VobCmdError::error("-pr or -q cannot be specified without -tn", VobCmdError::PlainMessage);
  // The generated schema uses xs: for its own elements and types, so the target namespace cannot
  // share that prefix.
  if (m_options.prefix == "xs") VobCmdError::error("pr", VobCmdError::BadArgument);
}

VobSchemaGenCmdLine::VobSchemaGenCmdLine(const std::string& usage, const std::string& hint)
    : m_help(usage, hint) {}

bool VobSchemaGenCmdLine::interpret(VobCmdLine& line) {
  line.answerHelp();
  if (line.eof()) m_help.forceHelp(1);
  while (!line.eof()) {
    if (!m_conn.interpret(line) && !m_help.interpret(line) && !m_file.interpret(line) &&
        !m_dtd.interpret(line) && !m_xmlSchema.interpret(line) && !m_maskArg.read(line, m_mask))
      line.reportUnknownOption();
  }
  check();
  return true;
}

void VobSchemaGenCmdLine::check() {
  VobDtdOptions& dtd = m_dtd.options();
  VobXmlSchemaOptions& schema = m_xmlSchema.options();
  if (dtd.dtd && schema.xmlSchema)
    VobCmdError::error("-dtd and -xmlschema cannot be specified together",
                       VobCmdError::PlainMessage);
  // Set before the checks below, so a line with neither switch is held to the XML Schema rules;
  // with -dtd, the -tn, -pr and -q rules are not applied.
  if (!dtd.dtd && !schema.xmlSchema) schema.xmlSchema = true;
  m_dtd.check();
  if (schema.xmlSchema) m_xmlSchema.check();
  m_conn.check();
  m_file.check();
  // Must come before the next test: with no -mf and no -f, XML Schema mode is refused because the
  // default mask has a '*'. "-mf ORDER" passes without -f, and so does a wildcard in DTD mode.
  if (m_mask.empty()) m_mask.assign(1, '*');  // a literal here trips gcc 12's -Wrestrict at -O2
  if (schema.xmlSchema && m_mask.find('*') != std::string::npos && outputFile().empty())
    VobCmdError::error("f", VobCmdError::MissedOption);
}
