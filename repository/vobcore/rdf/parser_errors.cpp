/*
 * Builds the messages for errors in RDF/XML input and raises them. Node and attribute errors
 * append an excerpt of the XML concerned, and both end in rdfSyntaxError, which does the raising.
 */
#include "parser_errors.h"

#include <cstdio>
#include <sstream>

#include "vobdom/dom_writer.h"
#include "vobutil/error.h"
#include "vobutil/output_stream.h"
#include "vobutil/text_conversion.h"

namespace {

constexpr const char* kFile = "vobrdf_parser";
constexpr const char* kRevision = "$Revision: 1.1 $";
constexpr uint32_t kContextWriteOptions = 34;

// Shallow copies of `shown` inside `holder` (either may be null), written out.
std::string contextText(const xercesc::DOMNode* holder, const xercesc::DOMNode* shown) {
  // cloneNode(false) copies an element with its attributes but without its children, which keeps
  // the excerpt short and leaves the parsed tree unchanged.
  xercesc::DOMNode* frame = holder ? holder->cloneNode(false) : nullptr;
  xercesc::DOMNode* piece = shown ? shown->cloneNode(false) : nullptr;
  if (frame && piece) frame->appendChild(piece);
  std::ostringstream text;
  VobStdOutputStream out(text);
  // At least one argument must be non-null, as the callers here ensure. Releasing the frame also
  // releases the piece appended to it, so one release is enough.
  vobWriteNode(frame ? frame : piece, out, kContextWriteOptions, nullptr);
  (frame ? frame : piece)->release();
  return text.str();
}

}  // namespace

std::string rdfText(const XMLCh* text) { return vobToMbcs(text, VOB_NUL_TERMINATED, false); }

std::string rdfFormat(const char* format, const std::string& argument) {
  char buffer[4096];
  std::snprintf(buffer, sizeof buffer, format, argument.c_str());
  return buffer;
}

void rdfSyntaxError(const std::string& message) {
  vobRaise(VOB_RC(VOBRC_RDFPARSER_ERROR), 0, VobError::ERROR,
           {"RdfParser::error", __LINE__, kFile, kRevision}, "Syntax error: " + message);
}

void rdfNodeError(const xercesc::DOMNode* node, const std::string& message) {
  const xercesc::DOMNode* parent = node ? node->getParentNode() : nullptr;
  // The parent of a root element is the document, which cannot serve as the frame; the node is
  // then shown alone.
  const bool parentIsElement = parent && parent->getNodeType() == xercesc::DOMNode::ELEMENT_NODE;
  rdfSyntaxError(message + "\nXML context:\n" +
                 (node ? contextText(parentIsElement ? parent : nullptr, node) : std::string()));
}

void rdfAttrError(const xercesc::DOMAttr* attribute, const std::string& message) {
  rdfSyntaxError(message + "\nXML context:\n" + contextText(attribute->getOwnerElement(), nullptr));
}
