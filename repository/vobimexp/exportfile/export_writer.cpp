// Producing the export file from a selection tree.
#include <sstream>

#include "tool_support.h"

#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/dom_writer.h"
#include "vobdom/xml_parser.h"
#include "vobmf/def_domains.h"
#include "vobtool/export_file.h"
#include "vobtool/result_list.h"
#include "vobtool/tool_messages.h"
#include "vobtool/tool_uni.h"
#include "vobtool/utility_helper.h"
#include "vobutil/error.h"
#include "vobutil/output_stream.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

const char16_t* const kVobRdfSyntaxNs = u"http://www.w3.org/1999/02/22-rdf-syntax-ns#";

namespace {

[[noreturn]] void raiseExport(uint32_t code, const char* name, int line, const std::string& text) {
  vobRaise(code, name, 1, VobError::ERROR,
           {"VobExportWriter", static_cast<uint32_t>(line), __FILE__, "1.0"}, text);
}

const char16_t* placeholderOf(VobDomainType kind) {
  switch (static_cast<int>(kind)) {
    case 3:
      return u"Group";
    case 4:
      return u"Map";
    case 5:
      return u"XmlEntity";
    case 8:
      return u"FunctionLibrary";
    default:
      return u"XmlSchema";
  }
}

// Comment text that XML accepts: no "--" and no final "-".
std::u16string commentText(std::u16string text) {
  for (size_t at = text.find(u"--"); at != std::u16string::npos; at = text.find(u"--", at))
    text.insert(at + 1, u" ");
  if (!text.empty() && text.back() == u'-') text += u' ';
  return text;
}

}  // namespace

std::u16string VobExportWriter::versionText(const VobStanza& stanza, bool compat) {
  std::u16string text = stanza.compatVersion();
  if (text.empty()) text = stanza.version();
  if (text.empty() || !compat) return VobVersion().toString();
  return VobVersion(text).toString();
}

std::string VobExportWriter::write(const VobNode& root) {
  VOB_TRACE_ENTRY();
  zemDomInit();
  const std::unique_ptr<xercesc::DOMDocument, vobtool::ReleaseDoc> doc(
      zemCreateDoc(VobToolUni::s_RootElementName));
  xercesc::DOMElement* top = doc->getDocumentElement();
  top->setAttribute(u"xmlns:rdf", kVobRdfSyntaxNs);
  std::vector<std::u16string> path;
  addNamespace(*top, root, path);
  std::ostringstream text;
  VobStdOutputStream out(text);
  vobWriteNode(doc.get(), out, VOB_WRITE_XML_DECL | VOB_WRITE_MARGINS | VOB_WRITE_DOCTYPE, nullptr);
  if (!text) raiseExport(VOB_RC(VOBRC_STL_ERROR), __LINE__, VobUtilityErrorMsg::xmlWriteFailed());
  return text.str();
}

void VobExportWriter::addNamespace(xercesc::DOMElement& parent, const VobNode& node,
                                   std::vector<std::u16string>& path) {
  if (path.size() > static_cast<size_t>(vobtool::kMaxNamespaceDepth))
    raiseExport(VOB_RC(VOBRC_BAD_PARAM), __LINE__, "Namespaces nested too deep");
  const VobId nameSpace = VobUtilityHelper::nsRdnsToId(path);
  for (const std::unique_ptr<VobNode>& child : node.getChildList()) {
    switch (child->getType()) {
      case VobNode::NamespaceNode: {
        xercesc::DOMElement* element = zemAddElem(&parent, VobToolUni::s_DomainNamespace);
        element->setAttribute(VobToolUni::s_AttrName, child->getName().c_str());
        path.push_back(child->getName());
        const VobId id = VobUtilityHelper::nsRdnsToId(path);
        std::unique_ptr<VobStanza> stanza = m_dir.get(id);
        if (!stanza)
          raiseExport(VOB_RC(VOBRC_UNKNOWN_OBJECT), __LINE__,
                      "Cannot read the namespace " + id.print());
        if (!stanza->version().empty())
          element->setAttribute(VobToolUni::s_AttrVersion, stanza->version().c_str());
        if (!stanza->description().empty())
          zemAddText(zemAddElem(element, VobToolUni::s_ElementDescription),
                     stanza->description().c_str());
        retrieved(id);
        addNamespace(*element, *child, path);
        path.pop_back();
        break;
      }
      case VobNode::DomainNode: {
        VobUtilityHelper::definitionDomain(child->getDomainId());
        xercesc::DOMElement* container = zemAddElem(&parent, child->getName().c_str());
        for (const std::unique_ptr<VobNode>& definition : child->getChildList())
          addDefinition(*container, *definition, nameSpace);
        break;
      }
      case VobNode::DefinitionNode:
        VobUtilityHelper::definitionDomain(child->getDomainId());
    }
  }
}

void VobExportWriter::retrieved(const VobId& id) {
  ++m_entries;
  VobUtilityHelper::trace("retrieved", id, m_verbose, -1);
}

void VobExportWriter::addDefinition(xercesc::DOMElement& container, const VobNode& node,
                                    const VobId& nameSpace) {
  VOB_TRACE_ENTRY();
  VobId id = VobUtilityHelper::definitionDomain(node.getDomainId()).newId();
  id.set(node.getName(), nameSpace, true);
  std::unique_ptr<VobStanza> stanza = m_dir.get(id);
  if (!stanza) raiseExport(VOB_RC(VOBRC_UNKNOWN_OBJECT), __LINE__, "Cannot read " + id.print());
  retrieved(id);
  const std::u16string definition = stanza->getAttrValue("definition", false);
  xercesc::DOMElement* element = nullptr;
  if (!definition.empty()) {
    const std::string bytes = vobToLdapString(definition);
    try {
      vobParseDoc(bytes.data(), static_cast<uint32_t>(bytes.size()), &container,
                  VOB_PARSE_TRIM_WHITESPACE);
      element = static_cast<xercesc::DOMElement*>(container.getLastChild());
    } catch (const VobError& error) {
      if (error.getReturnCode() != VOBRC_DOM_INVALID_XML_DOCUMENT) throw;
      ++m_errors;
      element = zemAddElem(&container, placeholderOf(node.getDomainId()));
      const std::string message = error.getErrorMessage() ? error.getErrorMessage() : "";
      zemAddComment(element, commentText(vobFromLdapString(message.c_str())).c_str());
      zemAddComment(element, commentText(definition).c_str());
    }
  } else {
    element = zemAddElem(&container, placeholderOf(node.getDomainId()));
  }
  element->setAttribute(VobToolUni::s_AttrName, node.getName().c_str());
  element->setAttribute(VobToolUni::s_AttrVersion, versionText(*stanza, m_compat).c_str());
  if (!stanza->description().empty())
    zemAddText(zemAddElem(element, VobToolUni::s_ElementDescription),
               stanza->description().c_str());
}
