/*
 * Turns a tree of RDF resources into an XML document and that document into the text of a
 * definition. createDocument makes the root through makeElement, which calls itself for each
 * nested resource and chooses an attribute or a child element for each literal. makeDefinition is
 * a separate second step: it checks the values in the finished tree and then serializes the root
 * element. Names are checked while the tree is built, values only just before writing, so both
 * steps can raise VOBRC_INVALID_VALUE.
 */
#include "vobcore/rdf/writer.h"

#include <sstream>

#include "check.h"
#include "vobcore/impl/module.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/dom_writer.h"
#include "vobdom/uni_texts.h"
#include "vobdom/xml_checks.h"
#include "vobutil/output_stream.h"
#include "vobutil/text_conversion.h"

namespace {

constexpr uint32_t kWriterOptions = VOB_WRITE_ASCII | 0x20;

bool isRdfSyntaxType(const RdfProperty& property) {
  return property.type() == RdfSyntax::getId(RdfSyntax::TYPE);
}

// Yields the first match, or -1 when the resource has no type; makeElement uses the index both to
// name the element and to skip that property later.
int getTypePropertyIndex(const RdfResource& resource) {
  const auto& properties = resource.properties();
  for (size_t i = 0; i < properties.size(); ++i)
    if (isRdfSyntaxType(*properties[i])) return static_cast<int>(i);
  return -1;
}

// Compares with every other property, also those makeElement will drop. For types a, b, a,
// position 1 is unique while positions 0 and 2 are not.
bool isUnique(const RdfResource& resource, size_t position) {
  const auto& properties = resource.properties();
  for (size_t i = 0; i < properties.size(); ++i)
    if (i != position && properties[i]->type() == properties[position]->type()) return false;
  return true;
}

bool handleSpecial(const RdfProperty& property, xercesc::DOMElement& element) {
  return VobModule::rdfToXmlSpecConv(property, element);
}

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Child element text is trimmed by the reader unless its element asks for
// its blanks to be kept.
bool hasBlankEdge(const std::u16string& text) {
  // The empty test comes first because front() and back() need at least one character. " a" gives
  // true, "a b" and "" give false.
  return !text.empty() && (isBlank(text.front()) || isBlank(text.back()));
}

// XML 1.0 has no form, not even a reference, for most control characters,
// U+FFFE, U+FFFF and unpaired surrogates: a definition holding one would be
// stored and then refused by every later read, so it is refused here.
void checkCarried(const xercesc::DOMNode& holder, const XMLCh* value) {
  if (value == nullptr) return;
  char reason[100] = {};
  if (vobCheckXmlText(value, static_cast<uint32_t>(std::char_traits<XMLCh>::length(value)), reason))
    return;
  // The holder is the attribute for an attribute value and the enclosing element for text, so the
  // message names something the user can find.
  const std::string name = vobToMbcs(holder.getNodeName(), VOB_NUL_TERMINATED, false);
  vobRaise(VOB_RC(VOBRC_INVALID_VALUE), 0, VobError::ERROR,
           {"RdfWriter::makeDefinition", __LINE__, __FILE__, "$Revision: 1.1 $"},
           "The value of \"" + name + "\" holds a character that XML cannot carry: " + reason);
}

// The reader takes the text before a ':' for a prefix and skips attributes
// whose names begin with "xmlns": such a name would come back as another
// name or not at all.
void checkReadBack(const std::u16string& name) {
  // The first reason that fits is reported: "xmlns:a" is refused for its ':', "xmlnsa" for its
  // beginning.
  const char* reason = name.find(u':') != std::u16string::npos ? "it holds a ':'"
                       : name.starts_with(u"xmlns")            ? "it begins with \"xmlns\""
                                                               : nullptr;
  if (reason == nullptr) return;
  vobRaise(VOB_RC(VOBRC_INVALID_VALUE), 0, VobError::ERROR,
           {"RdfWriter::makeElement", __LINE__, __FILE__, "$Revision: 1.1 $"},
           "The name \"" + vobToMbcs(name.c_str(), VOB_NUL_TERMINATED, false) +
               "\" would not be read back from the definition: " + reason);
}

// Walks the whole subtree depth first. Text is checked against its parent's name, because a text
// node has no telling name of its own.
void checkCarriedBelow(const xercesc::DOMNode& node) {
  // Only elements have an attribute map; for other nodes the pointer is null and the loop is
  // skipped.
  if (const xercesc::DOMNamedNodeMap* attributes = node.getAttributes())
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i)
      checkCarried(*attributes->item(i), attributes->item(i)->getNodeValue());
  for (const xercesc::DOMNode* child = node.getFirstChild(); child;
       child = child->getNextSibling()) {
    const auto type = child->getNodeType();
    if (type == xercesc::DOMNode::TEXT_NODE || type == xercesc::DOMNode::CDATA_SECTION_NODE)
      checkCarried(node, child->getNodeValue());
    else
      checkCarriedBelow(*child);
  }
}

}  // namespace

// On success the caller takes over the document and has to release() it.
xercesc::DOMDocument* RdfWriter::createDocument(const RdfResource* resource) {
  RDF_CHECK(resource != nullptr, "Null pointer assignment: res");
  xercesc::DOMDocument* doc = vobCreateDoc();
  try {
    // Without a tag the root is named after its type, so a root resource that has no type property
    // fails the check in makeElement.
    doc->appendChild(makeElement(doc, *resource, nullptr));
  } catch (...) {
    // The document owns the nodes created from it, so this one call also frees a half-built tree;
    // makeElement needs no cleanup of its own.
    doc->release();
    throw;
  }
  return doc;
}

// Returns the outermost element, while the properties go to current, which may lie one level
// deeper. A property "owner" holding a resource of type "Person" gives an owner element marked as
// inline with a Person child that carries the properties. If that resource has no type, they go on
// the owner element itself.
xercesc::DOMElement* RdfWriter::makeElement(xercesc::DOMDocument* doc, const RdfResource& resource,
                                            const XMLCh* tag) {
  const int typeIndex = getTypePropertyIndex(resource);
  std::u16string typeName;
  if (typeIndex != -1) {
    const RdfValue* type = resource.properties()[typeIndex]->value();
    // The type must be a reference, since the name of the id it refers to becomes the element
    // name.
    RDF_CHECK(type != nullptr && type->isIdRef(), "Internal error: valueType() == IDREF");
    typeName = type->toIdRef()->value().name();
    checkReadBack(typeName);
  }
  xercesc::DOMElement* result;
  xercesc::DOMElement* current;
  if (tag != nullptr) {
    result = doc->createElement(tag);
    current = result;
    if (typeIndex != -1) {
      result->setAttribute(VobUni::s_rdfParseType, VobUni::s_rdfInline);
      current = zemAddElem(result, typeName.c_str());
    }
  } else {
    RDF_CHECK(typeIndex >= 0, "Null pointer assignment: rdfTypeIndex >=0");
    result = current = doc->createElement(typeName.c_str());
  }
  const auto& properties = resource.properties();
  for (size_t i = 0; i < properties.size(); ++i) {
    // The type is already expressed by the element name; writing it again would duplicate it.
    if (static_cast<int>(i) == typeIndex) continue;
    const RdfProperty& property = *properties[i];
    const RdfValue* value = property.value();
    // Properties without a value and references to other ids leave no trace in the XML. They are
    // dropped before the name check, so their names cannot cause a refusal.
    if (value == nullptr || value->isIdRef()) continue;
    const std::u16string& name = property.type().name();
    checkReadBack(name);
    if (value->isResource()) {
      // The property name becomes the tag of the nested element; the depth of the recursion
      // follows the nesting of the resources.
      current->appendChild(makeElement(doc, *value->toResource(), name.c_str()));
      continue;
    }
    // The module's own conversion goes first; when it returns true the property is finished and
    // neither of the plain forms below is written.
    if (handleSpecial(property, *current)) continue;
    const std::u16string& text = value->toLiteral()->value();
    if (isUnique(resource, i)) {
      // An element can hold an attribute name only once, so setting a repeated property this way
      // would keep just its last value. Repeated ones become child elements instead.
      current->setAttribute(name.c_str(), text.c_str());
      continue;
    }
    addTextElement(*current, name.c_str(), text);
  }
  return result;
}

xercesc::DOMElement* RdfWriter::addTextElement(xercesc::DOMElement& parent, const XMLCh* name,
                                               const std::u16string& text) {
  xercesc::DOMElement* child = zemAddElem(&parent, name);
  if (hasBlankEdge(text)) child->setAttribute(VobUni::s_xmlSpace, VobUni::s_preserve);
  // Empty text adds no text node, but the element itself stays, so the property is still present.
  if (!text.empty()) zemAddText(child, text.c_str());
  return child;
}

std::string RdfWriter::makeDefinition(const xercesc::DOMDocument* doc) {
  RDF_CHECK(doc != nullptr, "Null pointer assignment: doc");
  const xercesc::DOMElement* element = doc->getDocumentElement();
  RDF_CHECK(element != nullptr, "Null pointer assignment: el");
  // Has to run before the serializer, so that a value XML cannot carry is refused with the name of
  // its holder and no text is produced.
  checkCarriedBelow(*element);
  std::ostringstream buffer;
  VobStdOutputStream stream(buffer);
  vobWriteNode(element, stream, kWriterOptions, nullptr);
  RDF_CHECK(buffer.good(), "Internal error: buffer.good()");
  return buffer.str();
}
