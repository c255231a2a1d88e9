/*
 * Reads DTD files into XML entity definitions and queues them for one write at the end. The
 * command-line parser offers each argument to its option readers in turn and then checks the
 * combination. The importer keeps a reference to that parser, which must outlive it, and asks it
 * for the namespace, the file list and the entity name. go() queues the namespace path first, then
 * a stanza per regular file, and calls addToLdap() after the loop, so an exception raised for one
 * file leaves before that call.
 */
#include "dtd_import.h"

#include <xercesc/sax/SAXParseException.hpp>

#include <xercesc/util/XMLException.hpp>

#include "schema_recognizer.h"
#include "vobcore/stanza/stanza.h"
#include "vobdom/dom_helpers.h"
#include "vobmf/def_domains.h"
#include "vobmf/xml_entity_def.h"
#include "vobtool/import_text.h"
#include "vobtool/mf_rdf_writer.h"
#include "vobtool/tool_messages.h"
#include "vobtool/usage_text.h"
#include "vobtool/utility_helper.h"
#include "vobutil/os_path.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBDTDIM");

const std::string kVobDtdImportUsage =
    std::string("Usage: vobdtdim [connection] [options] dtd_file_list \n\n") +
    kVobUsageConnectionNoContext +
    "options: [-name name] [-ns dest] [-o] [-v|-q] [-?]\n"
    "\n"
    "\t-name name   - overrides XML entity name in LDAP.\n"
    "\t               one file only can be specified for this option.\n"
    "\t-ns dest     - specifies destination namespace\n"
    "\t-o           - overwrites the existing entries\n"
    "\t-v           - verbose mode on (default)\n"
    "\t-q           - verbose mode off\n"
    "\t-?           - prints this usage message\n";

namespace {

void note(const char* text) { VOB_TRACE_ENTRY(<< text); }

std::u16string unicode(const std::string& text) {
  return vobToUnicode(text.c_str(), static_cast<uint32_t>(text.size()), true);
}

}  // namespace

VobDTDImportCmdLineParser::VobDTDImportCmdLineParser(const std::string& usage)
    : VobCmdInterpreter(RequiredArgList, &VobUtilityErrorMsg::emptyDtdFileList),
      m_help(usage, "") {}

// The first reader that accepts the argument ends the pass. The base interpreter is tried last,
// and what it also declines is reported as unknown.
bool VobDTDImportCmdLineParser::interpret(VobCmdLine& line) {
  line.answerHelp();
  while (!line.eof()) {
    if (m_mode.interpret(line)) continue;
    if (m_name.read(line, m_entityName)) {
      note("Read '-name' switch");
    } else if (!m_conn.interpret(line) && !m_ns.interpret(line) &&
               !VobCmdInterpreter::interpret(line)) {
      line.reportUnknownOption();
    }
  }
  check();
  return true;
}

void VobDTDImportCmdLineParser::check() {
  VobCmdInterpreter::check();
  m_conn.check();
  // One name cannot serve two files, as both entities would get the same id.
  if (m_name.hit() && argList().size() > 1)
    VobCmdError::trace(VobUtilityErrorMsg::extraDtdFileList(), false);
}

std::string VobDTDImportCmdLineParser::checkName(const std::string& baseName) const {
  return m_name.hit() ? m_entityName : baseName;
}

VobDTDFileImporter::VobDTDFileImporter(VobStanzaDir* dir, const VobDTDImportCmdLineParser& parser)
    : VobImporter(dir), m_parser(parser) {
  setOvrMode(parser.overwrite());
  setVerboseMode(parser.verbose());
}

void VobDTDFileImporter::go() {
  VOB_TRACE_ENTRY(<< "");
  zemDomInit();
  const VobId nameSpace =
      m_parser.nameSpace().isRoot() ? m_parser.nameSpace() : m_parser.nameSpace().makeAbs();
  // Queued ahead of the entities, which are stored inside this namespace: for a.b, first a, then
  // a.b.
  queueNamespacePath(nameSpace);
  const std::vector<std::string> files = VobUtilityHelper::globArgs(m_parser.argList());
  // The parser's own check counts arguments; a pattern such as *.none passes it and comes out
  // empty only here.
  if (files.empty()) VobCmdError::trace(VobUtilityErrorMsg::emptyDtdFileList(), false);
  const VobDomain& domain = VobXmlEntityDomain::getInstance();
  for (const std::string& fileName : files) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - fname(" << fileName << ") " << std::flush;
    if (!VobOsPath::isFile(fileName)) {
      if (trc.on(VOB_TRACE_FLOW))
        trc.os(__LINE__) << "Flow - Skip non-regular file (directory): " << fileName << std::flush;
      continue;
    }
    const VobImportText file = vobReadImportFile(fileName);
    // An empty file has no entities to scan but is still stored.
    if (!file.bytes.empty()) refuseEscapingEntities(fileName, file.bytes, file.encoding);
    const std::string name = m_parser.checkName(VobOsPath::baseName(fileName));
    if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - name(" << name << ") " << std::flush;
    VobId id = domain.parseId(unicode(name));
    // The id comes from the name alone, so the destination namespace is set on it afterwards.
    id.setScope(nameSpace);
    VobCountRef<VobXmlEntityDefImpl> def = new VobXmlEntityDefImpl;
    def->setId(id);
    def->value() = file.text;
    queueStanza(VobMfRdfWriter().fillStanza(def->getPeer(), domain.createFreeForm().release()));
  }
  addToLdap();
}

void VobDTDFileImporter::refuseEscapingEntities(const std::string& fileName,
                                                const std::string& bytes,
                                                const std::u16string& encoding) {
  // Only the refusal matters here: the text is stored whether or not it
  // reads as a DTD.
  VobSchemaRecognizer recognizer(encoding);
  // Syntax errors end the scan quietly. A refusal must have a type other than these three, so that
  // it passes through go() and stops the import before the write.
  try {
    recognizer.parse(bytes.data(), bytes.size(), unicode(fileName), true);
  } catch (const VobSchemaRecognizer::VobParserExc&) {
  } catch (const xercesc::SAXParseException&) {
  } catch (const xercesc::XMLException&) {
  }
}
