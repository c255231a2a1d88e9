// Consuming the export file: every namespace and definition becomes a
// prepared stanza, then all are stored through the importer base, then the
// message descriptors of the imported group and XML document formats.
#include <xercesc/framework/XMLBuffer.hpp>

#include <cctype>
#include <iostream>
#include <sstream>

#include "tool_support.h"

#include "oslayer/ascii_text.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/gen_domain.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/dom_writer.h"
#include "vobdom/xml_parser.h"
#include "vobmf/def_domains.h"
#include "vobmf/mf_factory.h"
#include "vobtool/export_file.h"
#include "vobtool/import_text.h"
#include "vobtool/stanza_dir_ex.h"
#include "vobtool/tool_messages.h"
#include "vobtool/tool_uni.h"
#include "vobtool/utility_helper.h"
#include "vobutil/error.h"
#include "vobutil/output_stream.h"
#include "vobutil/return_codes.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCMDUT");

struct VobImportFile::Context {
  VobContext flags;
  bool isRoot = false;
};

namespace {

bool named(const xercesc::DOMNode& node, const char16_t* name) {
  return std::u16string(node.getNodeName()) == name;
}

std::u16string attribute(const xercesc::DOMElement& element, const char16_t* name) {
  const XMLCh* value = element.getAttribute(name);
  return value ? std::u16string(value) : std::u16string();
}

bool hasAttribute(const xercesc::DOMElement& element, const char16_t* name) {
  return element.getAttributeNode(name) != nullptr;
}

void fail(uint32_t code, const xercesc::DOMNode& node, const std::u16string& second = u" ") {
  VobImpError::error(code, VobImpError::Error, node.getNodeName(), second);
}

// The names of the element's attributes, for the unexpected-attribute text.
std::u16string attributeNames(const xercesc::DOMElement& element) {
  std::u16string names;
  const xercesc::DOMNamedNodeMap* attributes = element.getAttributes();
  for (XMLSize_t i = 0; attributes && i < attributes->getLength(); ++i)
    names += (i ? u" " : u"") + std::u16string(attributes->item(i)->getNodeName());
  return names;
}

std::vector<xercesc::DOMNode*> children(const xercesc::DOMNode& node) {
  std::vector<xercesc::DOMNode*> list;
  for (xercesc::DOMNode* child = node.getFirstChild(); child; child = child->getNextSibling())
    list.push_back(child);
  return list;
}

// Deeper documents are refused before any recursion over them.
void checkDepth(const xercesc::DOMNode& root, int limit) {
  const xercesc::DOMNode* node = &root;
  int depth = 0;
  while (node) {
    if (node->getFirstChild()) {
      node = node->getFirstChild();
      if (++depth > limit) fail(VOBIMP_ERR_UNEXPECTED_ELEMENT, *node, u"(nested too deep)");
      continue;
    }
    while (node && node != &root && !node->getNextSibling()) {
      node = node->getParentNode();
      --depth;
    }
    if (!node || node == &root) break;
    node = node->getNextSibling();
  }
}

const VobDomain* containerDomain(const xercesc::DOMNode& node) {
  if (named(node, VobToolUni::s_DomainMsgMap)) return &VobMapDefDomain::getInstance();
  if (named(node, VobToolUni::s_DomainMsgFmt)) return &VobDataDefDomain::getInstance();
  if (named(node, VobToolUni::s_DomainXmlEntity)) return &VobXmlEntityDomain::getInstance();
  if (named(node, VobToolUni::s_DomainXmlSchema)) return &VobXmlSchemaDomain::getInstance();
  if (named(node, VobToolUni::s_DomainFuncLibrary)) return &VobFuncLibDefDomain::getInstance();
  return nullptr;
}

// A map's format identifier; a text that is no identifier gives none.
VobId formatId(const std::u16string& text) {
  try {
    return VobMapDefDomain::getInstance().parseId(text);
  } catch (const VobError& error) {
    if (error.getReturnCode() != VOBRC_INVALID_IDSTR) throw;
    return VobId();
  }
}

bool equalsIgnoreCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (osl::asciiLower(static_cast<unsigned char>(a[i])) !=
        osl::asciiLower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && !b[i];
}

// Whether the domain's entries have the object class "MetaDataEntry".
bool isMetaDataEntry(const VobDomain& domain) {
  const std::unique_ptr<VobFreeFormAdapter> form = domain.createFreeForm();
  if (equalsIgnoreCase(form->getObjectclass(), "MetaDataEntry")) return true;
  const VobAttrValueList* classes = form->getAttrValues("objectclass");
  if (classes)
    for (const std::string& objectClass : *classes)
      if (equalsIgnoreCase(objectClass, "MetaDataEntry")) return true;
  return false;
}

}  // namespace

VobImportFile::~VobImportFile() = default;

VobStanza& VobImportFile::prepare(std::unique_ptr<VobStanza> stanza) {
  if (m_owned.size() >= kMaxEntries)
    VobImpError::error(VOBIMP_ERR_UNEXPECTED_ELEMENT, VobImpError::Error, u"(too many entries)",
                       u" ");
  // The domain's whole attribute set, so that every attribute can be set.
  stanza->setFreeForm(stanza->id().domain().createFreeForm());
  m_owned.push_back(std::move(stanza));
  m_stanzaList.push_back(m_owned.back().get());
  return *m_owned.back();
}

namespace {
// The file's text is stored: nothing outside it may be read into it.
constexpr uint32_t kParseOptions =
    VOB_PARSE_TRIM_WHITESPACE | VOB_PARSE_EMPTY_MISSING_ENTITY | VOB_PARSE_NO_EXTERNAL;
}  // namespace

void VobImportFile::read(const std::string& fileName) {
  VOB_TRACE_ENTRY(<< "file(" << fileName << ") ");
  const std::unique_ptr<xercesc::DOMDocument, vobtool::ReleaseDoc> doc(
      fileName.empty() ? vobParseDoc(kParseOptions, nullptr)
                       : vobParseDocFromFile(fileName.c_str(), kParseOptions, nullptr));
  read(*doc, fileName);
}

void VobImportFile::readText(const std::string& utf8, const std::string& source) {
  VOB_TRACE_ENTRY(<< "bytes(" << utf8.size() << ") ");
  if (utf8.size() > kVobImportMaxFileSize)
    vobRaise(VOB_RC(VOBRC_INVALID_VALUE), 1, VobError::ERROR,
             {"VobImportFile::readText", __LINE__, __FILE__, "1.0"},
             source + " is larger than " + std::to_string(kVobImportMaxFileSize) + " bytes");
  const std::unique_ptr<xercesc::DOMDocument, vobtool::ReleaseDoc> doc(
      vobParseDoc(utf8.data(), static_cast<uint32_t>(utf8.size()), kParseOptions, "UTF-8"));
  read(*doc, source);
}

void VobImportFile::read(xercesc::DOMDocument& doc, const std::string& source) {
  xercesc::DOMElement* root = doc.getDocumentElement();
  if (!root)
    VobImpError::error(VOBIMP_ERR_PARSE_FAILED, VobImpError::Error,
                       vobToUnicode(source.c_str(), VOB_NUL_TERMINATED, false), u" ");
  if (!named(*root, VobToolUni::s_RootElementName)) fail(VOBIMP_ERR_UNEXPECTED_ROOT, *root);
  checkDepth(*root, kMaxDepth);
  Context context;
  context.isRoot = true;
  for (xercesc::DOMNode* child : children(*root)) readNode(VobId::root(), *child, context, 1);
}

void VobImportFile::readNode(const VobId& parent, xercesc::DOMNode& node, Context& context,
                             int depth) {
  const auto type = node.getNodeType();
  if (type == xercesc::DOMNode::PROCESSING_INSTRUCTION_NODE ||
      type == xercesc::DOMNode::COMMENT_NODE)
    return;
  if (type == xercesc::DOMNode::ELEMENT_NODE) {
    auto& element = static_cast<xercesc::DOMElement&>(node);
    if (named(node, VobToolUni::s_ElementDescription))
      return readDescription(element, context, false);
    if (named(node, VobToolUni::s_DomainNamespace)) return readNamespace(parent, element, depth);
    if (containerDomain(node)) return readContainer(parent, element, depth);
  }
  fail(VOBIMP_ERR_UNEXPECTED_ELEMENT, node);
}

void VobImportFile::readNamespace(const VobId& parent, xercesc::DOMElement& element, int depth) {
  if (!hasAttribute(element, VobToolUni::s_AttrName))
    VobImpError::error(VOBIMP_ERR_MISSING_ATTR, VobImpError::Error, element.getNodeName(),
                       VobToolUni::s_AttrName);
  element.removeAttribute(VobToolUni::s_AttrVersion);
  const bool hasDescription = hasAttribute(element, VobToolUni::s_AttrDescription);
  const std::u16string description = attribute(element, VobToolUni::s_AttrDescription);
  element.removeAttribute(VobToolUni::s_AttrDescription);
  if (element.getAttributes()->getLength() != 1)
    fail(VOBIMP_ERR_UNEXPECTED_ATTR, element, attributeNames(element));
  VobId id = VobNamespaceDomain::getInstance().newId();
  id.set(attribute(element, VobToolUni::s_AttrName), parent, true);
  VobStanza& stanza = prepare(id.domain().createStanza(id, nullptr));
  if (!description.empty()) stanza.setDescription(description);
  Context context;
  context.flags.setStanza(&stanza);
  for (xercesc::DOMNode* child : children(element)) {
    if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE &&
        named(*child, VobToolUni::s_ElementDescription))
      readDescription(static_cast<xercesc::DOMElement&>(*child), context, hasDescription);
    else
      readNode(id, *child, context, depth + 1);
  }
}

void VobImportFile::readDescription(xercesc::DOMElement& element, Context& context, bool conflict) {
  if (context.isRoot) fail(VOBIMP_ERR_UNEXPECTED_ELEMENT, element);
  if (conflict) fail(VOBIMP_ERR_DESCRIPTION_CONFLICT, *element.getParentNode());
  context.flags.turnOn(VobContext::Description, &element);
  if (element.getAttributes()->getLength() != 0)
    fail(VOBIMP_ERR_UNEXPECTED_ATTR, element, attributeNames(element));
  if (!context.flags.getStanza()) fail(VOBIMP_ERR_UNEXPECTED_ELEMENT, element);
  // An empty or blank element (its white space trimmed) has no text at all.
  xercesc::XMLBuffer buffer;
  const XMLCh* text = zemGetText(&element, buffer);
  context.flags.getStanza()->setDescription(text ? text : u"");
  zemRemoveNode(&element);
}

void VobImportFile::readContainer(const VobId& parent, xercesc::DOMElement& element, int) {
  if (element.getAttributes()->getLength() != 0)
    fail(VOBIMP_ERR_UNEXPECTED_ATTR, element, attributeNames(element));
  const VobDomain& domain = *containerDomain(element);
  const bool formats = &domain == &VobDataDefDomain::getInstance();
  for (xercesc::DOMNode* child : children(element))
    if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
      readDefinition(parent, static_cast<xercesc::DOMElement&>(*child), domain, formats);
}

void VobImportFile::readDefinition(const VobId& parent, xercesc::DOMElement& element,
                                   const VobDomain& domain, bool formats) {
  if (!hasAttribute(element, VobToolUni::s_AttrName))
    VobImpError::error(VOBIMP_ERR_MISSING_ATTR, VobImpError::Error, element.getNodeName(),
                       VobToolUni::s_AttrName);
  const std::u16string name = attribute(element, VobToolUni::s_AttrName);
  VobId id = domain.newId();
  id.set(name, parent, true);
  VobStanza& stanza = prepare(domain.createStanza(id, nullptr));
  const std::u16string tag = element.getNodeName();
  if (isMetaDataEntry(domain)) stanza.setAttrValue("mdrtype", tag);
  element.removeAttribute(VobToolUni::s_AttrName);
  VobVersion version;
  if (hasAttribute(element, VobToolUni::s_AttrVersion))
    version = VobVersion(attribute(element, VobToolUni::s_AttrVersion));
  element.removeAttribute(VobToolUni::s_AttrVersion);
  if (m_forced) version = m_version;
  if (version < VobVersion()) stanza.setCompatVersion(version.toString());
  const bool hasDescription = hasAttribute(element, VobToolUni::s_AttrDescription);
  if (hasDescription) stanza.setDescription(attribute(element, VobToolUni::s_AttrDescription));
  element.removeAttribute(VobToolUni::s_AttrDescription);

  if (tag == VobMfFactory::getId(VobMfFactory::T_XML_DOCUMENT).name()) {
    const std::u16string docName = hasAttribute(element, VobToolUni::s_DocName)
                                       ? attribute(element, VobToolUni::s_DocName)
                                       : name;
    const bool hasUri = hasAttribute(element, VobToolUni::s_NamespaceUri);
    const std::u16string uri = attribute(element, VobToolUni::s_NamespaceUri);
    const bool hasSchema = hasAttribute(element, VobToolUni::s_xmlSchema);
    const std::u16string schema = attribute(element, VobToolUni::s_xmlSchema);
    VobDataDefDomain::completeXmlDocStanza(
        stanza, docName, hasUri ? uri.c_str() : nullptr,
        attribute(element, VobToolUni::s_HandleNamespaces) == u"yes",
        hasSchema ? schema.c_str() : nullptr);
  }
  if (&domain == &VobMapDefDomain::getInstance())
    VobMapDefDomain::completeStanza(
        stanza, formatId(attribute(element, VobToolUni::s_source)),
        formatId(attribute(element, VobToolUni::s_target)),
        attribute(element, VobToolUni::s_AttrType) == VobToolUni::s_user);
  if (&domain == &VobXmlSchemaDomain::getInstance()) {
    xercesc::XMLBuffer buffer;
    if (const XMLCh* document = VobMdrUtil::getLiteral(&element, u"document", buffer))
      VobXmlSchemaDomain::completeStanza(stanza, document);
  }
  Context context;
  context.flags.setStanza(&stanza);
  for (xercesc::DOMNode* child : children(element))
    if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE &&
        named(*child, VobToolUni::s_ElementDescription))
      readDescription(static_cast<xercesc::DOMElement&>(*child), context, hasDescription);

  std::ostringstream written;
  try {
    VobStdOutputStream out(written);
    vobWriteNode(&element, out, VOB_WRITE_ASCII, nullptr);
  } catch (const VobError&) {
    fail(VOBIMP_ERR_CANNOT_CONVERT, element);
  }
  const std::string text = written.str();
  std::u16string definition;
  if (!vobUtf8ToUtf16(text.data(), static_cast<uint32_t>(text.size()), definition))
    fail(VOBIMP_ERR_CANNOT_CONVERT, element);
  stanza.setAttrValue("definition", definition);

  if (!formats) return;
  const std::u16string mdrType = stanza.getAttrValue("mdrtype", false);
  if (mdrType != VobMfFactory::getId(VobMfFactory::T_GROUP).name() &&
      mdrType != VobMfFactory::getId(VobMfFactory::T_XML_DOCUMENT).name())
    return;
  m_descriptors.push_back(vobMsgDescDomain().parseId(id.toString()));
  if (m_shortNames.insert(name).second) m_descriptors.push_back(vobMsgDescDomain().parseId(name));
}

void VobImportFile::store() {
  VOB_TRACE_ENTRY(<< "entries(" << m_owned.size() << ") ");
  addToLdap();
  for (const VobId& id : m_descriptors) {
    // Prepared only for descriptors the directory does not hold yet.
    if (dir().exists(id)) continue;
    std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, nullptr);
    stanza->setFreeForm(id.domain().createFreeForm());
    stanza->setAttrValue("messagetype", u"binary");
    try {
      dir().add(*stanza);
    } catch (const VobError& error) {
      if (error.getReturnCode() != VOBRC_STANZA_ALREADY_EXISTS) throw;
      VobUtilityErrorMsg::warning(
          VobUtilityErrorMsg::descriptorAlreadyExists(stanza.get()).c_str());
    }
  }
}
