/*
 * Writes one-line trace texts for DOM nodes and Xerces-C strings, showing null as NULL instead of
 * following it. nodeTraceText goes through the stream operator below, which takes the type name
 * from a table and passes names and values through traceText.
 */
#include "node_trace.h"

#include <sstream>

#include "vobdom/dom_helpers.h"
#include "vobutil/trace_stream.h"

namespace {

// Indexed by node type minus one, so the order must stay that of the DOM node type numbers: a text
// node, type 3, takes entry 2.
constexpr const char* kTypeNames[] = {"Element",
                                      "Attribute",
                                      "Text",
                                      "CDATASection",
                                      "EntityReference",
                                      "Entity",
                                      "ProcessingInstruction",
                                      "Comment",
                                      "Document",
                                      "DocumentType",
                                      "DocumentFragment",
                                      "Notation"};

}  // namespace

std::string traceText(const XMLCh* text) { return text ? vobTraceStr(text) : "NULL"; }

std::string nodeTraceText(const xercesc::DOMNode* node) {
  std::ostringstream os;
  os << node;
  return os.str();
}

std::string vobGetNodeTypeStr(const xercesc::DOMNode* node) {
  const unsigned type = node->getNodeType();
  // Bounds the index on both sides: 0 minus one would wrap, being unsigned, and 13 lies past the
  // twelve names.
  if (type < 1 || type > std::size(kTypeNames)) return "Unknown";
  return kTypeNames[type - 1];
}

std::ostream& operator<<(std::ostream& os, const xercesc::DOMNode* node) {
  if (!node) return os << "Node( NULL )";
  os << "Node( type(" << vobGetNodeTypeStr(node) << ") name(" << traceText(node->getNodeName())
     << ") value(" << traceText(node->getNodeValue()) << ") numOfChilds("
     << node->getChildNodes()->getLength() << ")";
  // Null for nodes other than elements, which then get no Attr part.
  if (const xercesc::DOMNamedNodeMap* attributes = node->getAttributes()) {
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
      const xercesc::DOMNode* attr = attributes->item(i);
      os << " Attr" << i << "( (" << traceText(attr->getNodeName()) << ") ("
         << traceText(attr->getNodeValue()) << ") )";
    }
  }
  return os << " )";
}
