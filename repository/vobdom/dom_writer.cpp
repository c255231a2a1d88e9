/*
 * Writes a DOM subtree as XML text in a chosen encoding. The VobDomWriter constructor does the
 * whole job: writeNode picks a method by node type, writeChildNodes leads back to writeNode for
 * each child, and the text goes through m_writer, which converts it. Character data and attribute
 * values are escaped on the way, with m_refs deciding which characters become references. The
 * option bits control line ends, indentation and the canonical form throughout.
 */
#include "vobdom/dom_writer.h"

#include <xercesc/util/XMLUni.hpp>

#include <memory>
#include <string_view>

#include "char_escape.h"
#include "vobdom/uni_texts.h"
#include "vobutil/text_conversion.h"
#include "xml_decl.h"

using xercesc::DOMNode;
using xercesc::XMLUni;

namespace {

// DOM getters may return null, which a string view cannot be built from, so null becomes an empty
// view here.
std::u16string_view view(const XMLCh* text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}

void appendQuoted(std::u16string& out, const XMLCh* text) {
  out.append(u" \"").append(view(text)).append(u"\"");
}

// " PUBLIC "p" "s"" or " SYSTEM "s"" or nothing.
void appendExternalId(std::u16string& out, const XMLCh* publicId, const XMLCh* systemId) {
  // A public identifier is followed by the system identifier only if there is one. With a system
  // identifier alone, the SYSTEM keyword is used.
  if (!view(publicId).empty()) {
    out.append(u" ").append(XMLUni::fgPubIDString);
    appendQuoted(out, publicId);
    if (!view(systemId).empty()) appendQuoted(out, systemId);
  } else if (!view(systemId).empty()) {
    out.append(u" ").append(XMLUni::fgSysIDString);
    appendQuoted(out, systemId);
  }
}

// Asks the neighbours only: counting a parent's children walks them all.
bool isOnlyChild(const DOMNode* node) {
  // A node without a parent counts as an only child, so text written on its own gets no margins.
  return !node->getParentNode() || (!node->getPreviousSibling() && !node->getNextSibling());
}

}  // namespace

std::u16string vobMakeDocTypeDecl(const xercesc::DOMDocumentType* docType) {
  if (!docType) return {};
  std::u16string out(XMLUni::fgDocTypeString);
  out.append(u" ").append(view(docType->getNodeName()));
  appendExternalId(out, docType->getPublicId(), docType->getSystemId());
  // The subset is copied as it stands, without escaping, since it is markup already.
  if (!view(docType->getInternalSubset()).empty())
    out.append(u" [").append(view(docType->getInternalSubset())).append(u"]");
  out += u'>';
  return out;
}

std::u16string vobWriteNode(const DOMNode* node, VobOutputStream& stream, uint32_t options,
                            const char* encoding, const xercesc::DOMDocumentType* docType,
                            uint32_t* substitutions) {
  // All output is written by the time the constructor returns; the writer is then only asked for
  // its results.
  VobDomWriter writer(node, stream, options, encoding, docType);
  if (substitutions) *substitutions = writer.getSubstitutions();
  return writer.getEncoding();
}

VobDomWriter::VobDomWriter(const DOMNode* node, VobOutputStream& stream, uint32_t options,
                           const char* encoding, const xercesc::DOMDocumentType* docType)
    : m_encoding(vobResolveEncodingName(encoding)),
      m_options(options),
      m_docType(docType),
      m_writer(stream, encoding, true),
      m_refs(std::make_unique<VobRefPolicy>(has(VOB_WRITE_ASCII), m_writer.getConverter())) {
  // writeDoc does not run for such a start node, so a supplied document type has to be written
  // here.
  if (m_docType && node->getNodeType() != DOMNode::DOCUMENT_NODE) writeDocType(nullptr, 0);
  writeNode(node, 0);
  // The destructor of m_writer swallows exceptions, so without this commit a failure in the last
  // block would go unnoticed by the caller.
  m_writer.commit();
}

VobDomWriter::~VobDomWriter() = default;

void VobDomWriter::writeNode(Node node, int32_t level, Siblings siblings) {
  if (has(VOB_WRITE_CHILDREN_ONLY)) {
    // The option applies to the start node only. Left set, it would make every nested call skip
    // its own node too, and no markup would be written. A document started this way does not pass
    // through writeDoc and so gets no XML declaration.
    m_options &= ~VOB_WRITE_CHILDREN_ONLY;
    writeChildNodes(node, level);
    return;
  }
  switch (node->getNodeType()) {
    case DOMNode::ELEMENT_NODE:
      writeElement(node, level);
      break;
    case DOMNode::TEXT_NODE:
      writeText(node, level, siblings);
      break;
    case DOMNode::CDATA_SECTION_NODE:
      writeCData(node, level, siblings);
      break;
    case DOMNode::ENTITY_REFERENCE_NODE:
      writeEnRef(node, level);
      break;
    case DOMNode::ENTITY_NODE:
      writeEntity(node, level);
      break;
    case DOMNode::PROCESSING_INSTRUCTION_NODE:
      writePi(node, level);
      break;
    case DOMNode::COMMENT_NODE:
      writeComment(node, level);
      break;
    case DOMNode::DOCUMENT_NODE:
      writeDoc(node, level);
      break;
    case DOMNode::DOCUMENT_TYPE_NODE:
      writeDocType(node, level);
      break;
    default:
      break;  // attributes, fragments and notations write nothing
  }
}

// Walks the sibling links: a child list's item(i) starts again from the
// first child every time.
void VobDomWriter::writeChildNodes(Node node, int32_t level) {
  Node child = node->getFirstChild();
  if (!child) return;
  // Whether there is more than one child is settled once for the whole list, which spares each
  // text child from asking its neighbours.
  Node next = child->getNextSibling();
  const Siblings siblings = next ? Siblings::Some : Siblings::None;
  for (; child; child = next) {
    next = child->getNextSibling();
    writeNode(child, level, siblings);
  }
}

void VobDomWriter::writeDoc(Node node, int32_t level) {
  if (has(VOB_WRITE_XML_DECL)) {
    m_writer.write(vobXmlDecl(m_writer.getConverter()));
    writeEndl();
  }
  const auto* doc = static_cast<const xercesc::DOMDocument*>(node);
  // A document with a doctype of its own reaches writeDocType through its children. Only one
  // without needs the supplied type written up front.
  if (!doc->getDoctype() && m_docType) writeDocType(m_docType, level);
  writeChildNodes(node, 0);
}

void VobDomWriter::writeDocType(Node node, int32_t) {
  if (!has(VOB_WRITE_DOCTYPE)) return;
  // The supplied type takes precedence, so it replaces the document's own at the same place in the
  // output. The node may be null only when m_docType is set, as in the constructor's call.
  const auto* type = m_docType ? m_docType : static_cast<const xercesc::DOMDocumentType*>(node);
  m_writer.write(vobMakeDocTypeDecl(type));
  writeEndl();
}

void VobDomWriter::writeElement(Node node, int32_t level) {
  // Levels grow by 2, so level 2 means the children of a root element written at level 0. Each
  // gets an empty line in front, and the root's end tag gets one further down.
  if (has(VOB_WRITE_WIDE_MARGINS) && level == 2) writeEndl();
  writeOffset(level);
  const XMLCh* name = node->getNodeName();
  m_writer.write(u'<');
  m_writer.write(name, 0);
  const xercesc::DOMNamedNodeMap* attributes = node->getAttributes();
  const VobDomReplaceTable& table = vobReplaceTable(true, m_options);
  for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
    const auto* attr = static_cast<const xercesc::DOMAttr*>(attributes->item(i));
    // An attribute that is not specified has its value from a default in the document type.
    if (has(VOB_WRITE_SPECIFIED_ONLY) && !attr->getSpecified()) continue;
    // m_escaped is reused for every attribute and text node to save allocations. Each user must
    // therefore start it afresh, by assign here and by clear in writeText.
    m_escaped.assign(u" ").append(view(attr->getNodeName())).append(u"=\"");
    appendEscaped(m_escaped, view(attr->getNodeValue()), table, *m_refs);
    m_escaped += u'"';
    m_writer.write(m_escaped);
  }
  const DOMNode* first = node->getFirstChild();
  if (!first) {
    // The canonical form has no empty-element tag, so a start tag and an end tag are written.
    if (has(VOB_WRITE_CANONICAL)) {
      m_writer.write(u"></", 0);
      m_writer.write(name, 0);
      m_writer.write(u'>');
    } else {
      m_writer.write(u"/>", 0);
    }
    writeEndl();
    return;
  }
  m_writer.write(u'>');
  const auto firstType = first->getNodeType();
  // A single text or CDATA child stays on the line of its tags, because added blanks or line ends
  // would become part of the content. writeCharacterNode leaves out its margins on the same
  // condition, and the two must agree.
  const bool inline_ = !first->getNextSibling() && (firstType == DOMNode::TEXT_NODE ||
                                                    firstType == DOMNode::CDATA_SECTION_NODE);
  if (!inline_) writeEndl();
  // With margins on, an element at level 2 is indented by two blanks and its children by four.
  writeChildNodes(node, level + 2);
  if (!inline_) {
    if (has(VOB_WRITE_WIDE_MARGINS) && level == 0) writeEndl();
    writeOffset(level);
  }
  m_writer.write(u"</", 0);
  m_writer.write(name, 0);
  m_writer.write(u'>');
  writeEndl();
}

template <typename Body>
void VobDomWriter::writeCharacterNode(Node node, int32_t level, Siblings siblings, Body body) {
  // Ask makes the node look at its own neighbours; None and Some carry the answer already found by
  // writeChildNodes.
  const bool only = siblings == Siblings::Ask ? isOnlyChild(node) : siblings == Siblings::None;
  if (!only) writeOffset(level);
  body();
  if (!only) writeEndl();
}

void VobDomWriter::writeText(Node node, int32_t level, Siblings siblings) {
  writeCharacterNode(node, level, siblings, [&] {
    m_escaped.clear();
    appendEscaped(m_escaped, view(node->getNodeValue()), vobReplaceTable(false, m_options),
                  *m_refs);
    m_writer.write(m_escaped);
  });
}

void VobDomWriter::writeCData(Node node, int32_t level, Siblings siblings) {
  // The canonical form has no CDATA sections, so their content is escaped like other text.
  if (has(VOB_WRITE_CANONICAL)) return writeText(node, level, siblings);
  writeCharacterNode(node, level, siblings, [&] {
    m_writer.write(VobUni::s_startCData, 0);
    // cdataContent may close and reopen the section, so the output can hold several sections for
    // one node. It relies on the start and end written around it here.
    m_writer.write(cdataContent(view(node->getNodeValue()), *m_refs));
    m_writer.write(VobUni::s_endCData, 0);
  });
}

void VobDomWriter::writeComment(Node node, int32_t level) {
  // Canonical output leaves comments out, along with their offset and line end.
  if (has(VOB_WRITE_CANONICAL)) return;
  writeOffset(level);
  m_writer.write(xercesc::XMLUni::fgCommentString, 0);
  m_writer.write(commentContent(view(node->getNodeValue())));
  m_writer.write(VobUni::s_closeComment, 0);
  writeEndl();
}

void VobDomWriter::writePi(Node node, int32_t level) {
  writeOffset(level);
  m_writer.write(xercesc::XMLUni::fgPIString, 0);
  m_writer.write(node->getNodeName(), 0);
  // The blank follows the target even if there is no data.
  m_writer.write(u' ');
  // The string overload is needed for null or empty data: view makes both an empty string, for
  // which write does nothing.
  m_writer.write(std::u16string(view(node->getNodeValue())));
  m_writer.write(u"?>", 0);
  writeEndl();
}

// The reference itself is not written; its expanded children take its place at the same level. One
// without children leaves nothing in the output.
void VobDomWriter::writeEnRef(Node node, int32_t level) { writeChildNodes(node, level); }

void VobDomWriter::writeEntity(Node node, int32_t level) {
  const auto* entity = static_cast<const xercesc::DOMEntity*>(node);
  std::u16string out(VobUni::s_startEntity);
  out.append(view(node->getNodeName()));
  appendExternalId(out, entity->getPublicId(), entity->getSystemId());
  // Only an unparsed entity has a notation name, and the NDATA part belongs to that kind alone.
  if (!view(entity->getNotationName()).empty())
    out.append(u" ")
        .append(XMLUni::fgNDATAString)
        .append(u" ")
        .append(view(entity->getNotationName()));
  out += u'>';
  writeOffset(level);
  m_writer.write(out);
  writeEndl();
}

bool VobDomWriter::isMarginsOn() const {
  return has(VOB_WRITE_MARGINS) || has(VOB_WRITE_WIDE_MARGINS);
}

// Methods call this wherever a line may end, and the options are looked at only here. Canonical
// output gets no added line ends, even with margins on.
void VobDomWriter::writeEndl() {
  if (isMarginsOn() && !has(VOB_WRITE_CANONICAL)) m_writer.write(u'\n');
}

void VobDomWriter::writeOffset(int32_t level) {
  // The level is the number of blanks itself, so level 4 gives four blanks and level 0 none.
  if (isMarginsOn() && level > 0) m_writer.write(std::u16string(static_cast<size_t>(level), u' '));
}
