/*
 * Gathers the finished definitions in the order they are added and turns them into one XML
 * document, which goes to a file or to standard output. document() builds a DOM tree with the
 * namespace chain outside and the definitions inside, then renders it to text. write() calls it
 * first and touches the output only once the whole text exists. The exporter created last
 * registers itself in a file-level pointer, so code without a reference to it can reach it through
 * current().
 */
#include "run/definition_file.h"

#include <iostream>
#include <memory>
#include <sstream>

#include "settings/conversion_log.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/stanza.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/dom_writer.h"
#include "vobdom/xml_parser.h"
#include "vobtool/export_file.h"
#include "vobtool/mf_rdf_writer.h"
#include "vobtool/tool_uni.h"
#include "vobutil/output_stream.h"
#include "vobutil/text_conversion.h"
#include "vobutil/whole_file.h"

namespace {

// Not owned: the constructor sets it, and the destructor of the same exporter clears it.
VobCvtExporter* g_current = nullptr;

// A DOM document is freed with its own release(), not with delete. As the deleter of a unique_ptr
// this also runs when a later step throws.
struct ReleaseDoc {
  void operator()(xercesc::DOMDocument* doc) const { doc->release(); }
};

std::u16string unicode(const std::string& text) {
  return vobToUnicode(text.data(), static_cast<uint32_t>(text.size()), true);
}

std::string narrow(const std::u16string& text) {
  return vobToMbcs(text.data(), static_cast<uint32_t>(text.size()), true);
}

// The namespace path split at every "."; empty components stay.
std::vector<std::string> components(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1)
    parts.push_back(path.substr(start, dot - start));
  // The text after the last dot, or the whole path when it has none. "A.B" gives "A" in the loop
  // and "B" here; "A." gives "A" and an empty part.
  parts.push_back(path.substr(start));
  return parts;
}

}  // namespace

VobCvtExporter::VobCvtExporter(const std::string& outputFile, const std::string& namespaceName)
    : m_outputFile(outputFile), m_namespaceName(namespaceName) {
  g_current = this;
}

VobCvtExporter::~VobCvtExporter() {
  // A later exporter may have registered itself in the meantime, and its registration has to stay.
  if (g_current == this) g_current = nullptr;
}

VobCvtExporter* VobCvtExporter::current() { return g_current; }

bool VobCvtExporter::contains(const std::u16string& name) const {
  for (const VobCountRef<VobObjectImpl>& definition : m_definitions)
    if (definition->name() == name) return true;
  return false;
}

// Keeps a counted reference, so the caller may drop its own. Names are not compared here; a caller
// that wants them unique asks contains() first.
bool VobCvtExporter::add(VobObjectImpl* definition) {
  m_definitions.emplace_back(definition);
  return true;
}

std::string VobCvtExporter::document() {
  VobCvtLog& log = VobCvtLog::instance();
  zemDomInit();
  const std::unique_ptr<xercesc::DOMDocument, ReleaseDoc> doc(
      zemCreateDoc(VobToolUni::s_RootElementName));
  xercesc::DOMElement* parent = doc->getDocumentElement();
  parent->setAttribute(u"xmlns:rdf", kVobRdfSyntaxNs);
  if (!m_namespaceName.empty()) {
    VobId scope = VobId::root();
    // Each part is an id below the previous one, and its element is nested the same way: for
    // "A.B", B has scope A and sits inside the element of A. After the loop, parent is the
    // innermost element.
    for (const std::string& part : components(m_namespaceName)) {
      VobId id = VobNamespaceDomain::getInstance().newId();
      // The id never reaches the document, which gets the part's own text. It serves as the scope
      // of the next part.
      id.set(unicode(part), scope, true);
      scope = id;
      parent = zemAddElem(parent, VobToolUni::s_DomainNamespace);
      parent->setAttribute(VobToolUni::s_AttrName, unicode(part).c_str());
      log.write("Info: Namespace exported '" + part + "'.\n", true);
    }
  }
  // With an empty namespace name, parent is still the root, so the formats element sits directly
  // below it.
  xercesc::DOMElement* formats = zemAddElem(parent, VobToolUni::s_DomainMsgFmt);
  const VobMfRdfWriter writer;
  for (const VobCountRef<VobObjectImpl>& definition : m_definitions) {
    std::unique_ptr<VobStanza> stanza =
        writer.fillStanza(definition->getPeer(), definition->domain().createFreeForm().release());
    // Stored texts carry no declaration: UTF-8, as the directory keeps them.
    const std::string text = vobToLdapString(stanza->getAttrValue("definition", false));
    // The stored definition is XML text itself, so it is parsed into the tree below formats rather
    // than added as character data.
    vobParseDoc(text.data(), static_cast<uint32_t>(text.size()), formats,
                VOB_PARSE_TRIM_WHITESPACE | VOB_PARSE_EMPTY_MISSING_ENTITY);
    // The cast relies on the parse having just appended the definition's element as the last
    // child. Name and description are then set on that element, as the stored text is taken
    // without them.
    auto* element = static_cast<xercesc::DOMElement*>(formats->getLastChild());
    element->setAttribute(VobToolUni::s_AttrName, definition->name().c_str());
    const std::u16string description = stanza->description();
    if (!description.empty())
      zemAddText(zemAddElem(element, VobToolUni::s_ElementDescription), description.c_str());
    log.write("Info: Definition exported '" + narrow(definition->name()) + "'.\n", true);
  }
  std::ostringstream text;
  VobStdOutputStream out(text);
  vobWriteNode(doc.get(), out, VOB_WRITE_XML_DECL | VOB_WRITE_MARGINS | VOB_WRITE_DOCTYPE, nullptr);
  return text.str();
}

void VobCvtExporter::write() {
  VobCvtLog& log = VobCvtLog::instance();
  // Returns before any output, so an existing file stays and no empty document is written.
  if (m_definitions.empty()) {
    log.write("Warning: Nothing to export. No converted definitions exist.\n", true);
    return;
  }
  // The whole document exists before the file is touched, and the file is
  // replaced whole, so a failure leaves an existing file as it was.
  const std::string text = document();
  if (m_outputFile.empty()) {
    std::cout << text;
    std::cout.flush();
    return;
  }
  if (!vobReplaceFile(m_outputFile, text)) {
    // The message goes out before the throw because the exception is raised without a text.
    log.write("Error: Cannot write the output file '" + m_outputFile + "'.\n", true);
    throw VobCvtError{};
  }
}
