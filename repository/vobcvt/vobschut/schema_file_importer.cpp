/*
 * Turns a list of schema and DTD files into stored definitions. go() takes each file through
 * reading, recognize() and prepareStanza(), queues the resulting stanza, and hands the queue to
 * addToLdap() after the loop. The recognizer is the state shared between the steps: recognize()
 * fills it and prepareStanza() reads the namespace prefix from it, so both must run for one file
 * before the next file replaces it. Recognition works on the raw bytes, while the definition
 * stores the converted text.
 */
#include "schema_file_importer.h"

#include <xercesc/sax/SAXParseException.hpp>

#include <xercesc/util/XMLException.hpp>

#include "schema_import_cmd_line.h"
#include "vobcore/accessor_error.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobdom/dom_error_text.h"
#include "vobdom/dom_helpers.h"
#include "vobmf/def_domains.h"
#include "vobmf/xml_entity_def.h"
#include "vobmf/xml_schema_def.h"
#include "vobtool/cmd_line.h"
#include "vobtool/import_text.h"
#include "vobtool/mf_rdf_writer.h"
#include "vobtool/tool_messages.h"
#include "vobtool/utility_helper.h"
#include "vobutil/error.h"
#include "vobutil/os_path.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBSCHIM");

namespace {

std::u16string unicode(const std::string& text) {
  return vobToUnicode(text.c_str(), static_cast<uint32_t>(text.size()), true);
}

}  // namespace

// The base class is initialised before the members, so it gets the raw pointer while dir still
// holds it; ownership then moves to m_repository.
VobXmlSchemaFileImporter::VobXmlSchemaFileImporter(std::unique_ptr<VobStanzaDir> dir,
                                                   const VobXmlSchemaImportCmdLineParser& parser)
    : VobImporter(dir.get()), m_parser(parser), m_repository(std::move(dir)) {
  setOvrMode(parser.overwrite());
  setVerboseMode(parser.verbose());
}

VobXmlSchemaFileImporter::~VobXmlSchemaFileImporter() = default;

void VobXmlSchemaFileImporter::go() {
  VOB_TRACE_ENTRY(<< "");
  zemDomInit();
  const VobId nameSpace =
      m_parser.nameSpace().isRoot() ? m_parser.nameSpace() : m_parser.nameSpace().makeAbs();
  queueNamespacePath(nameSpace);
  const std::vector<std::string>& files = m_parser.argList();
  if (files.empty()) VobCmdError::trace(VobUtilityErrorMsg::emptyFileList(), false);
  for (const std::string& fileName : files) {
    if (!VobOsPath::isFile(fileName)) {
      if (trc.on(VOB_TRACE_FLOW))
        trc.os(__LINE__) << "Flow - Skip non-regular file (directory): " << fileName << std::flush;
      continue;
    }
    const VobImportText file = vobReadImportFile(fileName);
    // The encoding is fixed at construction, so each file gets its own recognizer. The explicit
    // reset destroys the old one first; assignment alone would build the new one while the old
    // still exists.
    m_recognizer.reset();
    m_recognizer = std::make_unique<VobSchemaRecognizer>(file.encoding);
    const VobSchemaFileKind kind = recognize(file.bytes, fileName);
    // recognize() has already given its warning; the remaining files are still processed.
    if (kind == VOB_SCHEMA_FILE_NONE) continue;
    // The import mode uses the same numbers as the file kinds, 0 meaning no mode was chosen. With
    // -dtd (1), a file recognised as an XML Schema (2) is a conflict.
    if (kind == VOB_SCHEMA_FILE_OTHER_XML ||
        (m_parser.importMode() != 0 && m_parser.importMode() != kind))
      VobCmdError::trace(VobUtilityErrorMsg::schemaImportConflict(fileName), false);
    queueStanza(prepareStanza(fileName, nameSpace, file.text, kind));
  }
  addToLdap();
}

// Tries the bytes as an XML document first and as a DTD second. The recognizer's parse() reports
// its verdict by throwing, so pass() turns that into 1 or 0, and a parse error into -1. Other
// exceptions, such as the VobError for a refused entity, are not caught here and leave go() too.
VobSchemaFileKind VobXmlSchemaFileImporter::recognize(const std::string& bytes,
                                                      const std::string& fileName) {
  std::string errorText;
  const std::u16string bufferId = unicode(fileName);
  const auto pass = [&](bool dtd) -> int {
    try {
      m_recognizer->parse(bytes.data(), bytes.size(), bufferId, dtd);
    } catch (const VobSchemaRecognizer::VobParserExc& stop) {
      return stop.value ? 1 : 0;
    } catch (const xercesc::SAXParseException& e) {
      errorText = vobGetErrorMsg(e);
    } catch (const xercesc::XMLException& e) {
      errorText = vobGetErrorMsg(e);
    }
    return -1;
  };
  const int document = pass(false);
  if (document >= 0) return document ? VOB_SCHEMA_FILE_XML_SCHEMA : VOB_SCHEMA_FILE_OTHER_XML;
  // With -xmlschema no DTD pass is needed: answering DTD for a file that failed as a document is
  // enough to make go() report the conflict.
  if (m_parser.importMode() == VOB_SCHEMA_FILE_XML_SCHEMA) return VOB_SCHEMA_FILE_DTD;
  // Resets the parser itself for a second parse; the recognizer object stays, unlike in go().
  m_recognizer->reset();
  if (pass(true) >= 0) return VOB_SCHEMA_FILE_DTD;
  // A failed second pass has overwritten the text of the first, so the warning describes the
  // failure as a DTD.
  if (errorText.empty()) errorText = "Unexpected error occured";
  VobImpError::error(0, nullptr,
                     VobUtilityErrorMsg::schemaImportConflict(fileName.c_str(), errorText),
                     VobImpError::Warning);
  return VOB_SCHEMA_FILE_NONE;
}

std::string VobXmlSchemaFileImporter::constructName(const std::string& fileName) const {
  VOB_TRACE_ENTRY(<< "fname(" << fileName << ") ");
  const std::string base = VobOsPath::baseName(fileName);
  std::string name = m_parser.checkName(base);
  const size_t placeholder = name.find("%%");
  // Only the first %% is replaced: the pattern lib_%% with the base name order gives lib_order.
  // Without -uri the name equals the base name, so a file whose own name contains %% is left
  // alone.
  if (name != base && placeholder != std::string::npos) name.replace(placeholder, 2, base);
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - name(" << name << ") " << std::flush;
  return name;
}

std::unique_ptr<VobStanza> VobXmlSchemaFileImporter::prepareStanza(const std::string& fileName,
                                                                   const VobId& nameSpace,
                                                                   const std::u16string& contents,
                                                                   VobSchemaFileKind kind) {
  const std::u16string name = unicode(constructName(fileName));
  std::unique_ptr<VobStanza> stanza;
  if (kind == VOB_SCHEMA_FILE_XML_SCHEMA) {
    VobCountRef<VobXmlSchemaDefImpl> def = new VobXmlSchemaDefImpl;
    VobId id = VobXmlSchemaDomain::getInstance().newId();
    id.set(name, nameSpace, true);
    def->setId(id);
    std::u16string prefix;
    // A definition stored under this id keeps its namespace prefix when it is imported again; the
    // file's own prefix is used only if the stored one is empty or there is none. An unknown
    // object is the normal case for a new definition, and other errors are passed on.
    try {
      const VobCountRef<VobObject> stored = m_repository.get(id);
      const auto* schema = static_cast<const VobXmlSchemaDef*>(
          VobXmlSchemaDef::rttiClassInfo().constPtrCast(stored.get()));
      if (!schema) VobAccessorError::badCast(*stored, VobXmlSchemaDef::rttiClassInfo());
      prefix = schema->namespacePrefix();
    } catch (const VobError& error) {
      if (error.getReturnCode() != VOBRC_UNKNOWN_OBJECT) throw;
    }
    if (prefix.empty()) prefix = m_recognizer->prefix();
    def->setNamespacePrefix(prefix);
    def->document() = contents;
    stanza = VobMfRdfWriter().fillStanza(def->getPeer(), def->domain().createFreeForm().release());
  } else {
    VobCountRef<VobXmlEntityDefImpl> def = new VobXmlEntityDefImpl;
    VobId id = VobXmlEntityDomain::getInstance().newId();
    id.set(name, nameSpace, true);
    def->setId(id);
    // The name built from the file name serves both as the id's name and as the system id.
    def->systemId() = name;
    def->value() = contents;
    stanza = VobMfRdfWriter().fillStanza(def->getPeer(), def->domain().createFreeForm().release());
  }
  if (!stanza)
    vobCheck(__FILE__, __LINE__, "Internal error: pStanza", VOB_RC(VOBRC_INTERNAL_ERROR));
  return stanza;
}
