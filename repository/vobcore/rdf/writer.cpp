#include "vobcore/rdf/writer.h"

#include <sstream>

#include "check.h"
#include "vobcore/impl/module.h"
#include "vobdom/dom_helpers.h"
#include "vobdom/dom_writer.h"
#include "vobdom/uni_texts.h"
#include "vobutil/output_stream.h"

namespace {

constexpr uint32_t kWriterOptions = VOB_WRITE_ASCII | 0x20;

bool isRdfSyntaxType(const RdfProperty& property) {
  return property.type() == RdfSyntax::getId(RdfSyntax::TYPE);
}

int getTypePropertyIndex(const RdfResource& resource) {
  const auto& properties = resource.properties();
  for (size_t i = 0; i < properties.size(); ++i)
    if (isRdfSyntaxType(*properties[i])) return static_cast<int>(i);
  return -1;
}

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
  return !text.empty() && (isBlank(text.front()) || isBlank(text.back()));
}

}  // namespace

xercesc::DOMDocument* RdfWriter::createDocument(const RdfResource* resource) {
  RDF_CHECK(resource != nullptr, "Null pointer assignment: res");
  xercesc::DOMDocument* doc = vobCreateDoc();
  try {
    doc->appendChild(makeElement(doc, *resource, nullptr));
  } catch (...) {
    doc->release();
    throw;
  }
  return doc;
}

xercesc::DOMElement* RdfWriter::makeElement(xercesc::DOMDocument* doc, const RdfResource& resource,
                                            const XMLCh* tag) {
  const int typeIndex = getTypePropertyIndex(resource);
  std::u16string typeName;
  if (typeIndex != -1) {
    const RdfValue* type = resource.properties()[typeIndex]->value();
    RDF_CHECK(type != nullptr && type->isIdRef(), "Internal error: valueType() == IDREF");
    typeName = type->toIdRef()->value().name();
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
    if (static_cast<int>(i) == typeIndex) continue;
    const RdfProperty& property = *properties[i];
    const RdfValue* value = property.value();
    if (value == nullptr || value->isIdRef()) continue;
    const std::u16string& name = property.type().name();
    if (value->isResource()) {
      current->appendChild(makeElement(doc, *value->toResource(), name.c_str()));
      continue;
    }
    if (handleSpecial(property, *current)) continue;
    const std::u16string& text = value->toLiteral()->value();
    if (isUnique(resource, i)) {
      current->setAttribute(name.c_str(), text.c_str());
      continue;
    }
    xercesc::DOMElement* child = zemAddElem(current, name.c_str());
    if (hasBlankEdge(text)) child->setAttribute(VobUni::s_xmlSpace, VobUni::s_preserve);
    if (!text.empty()) zemAddText(child, text.c_str());
  }
  return result;
}

std::string RdfWriter::makeDefinition(const xercesc::DOMDocument* doc) {
  RDF_CHECK(doc != nullptr, "Null pointer assignment: doc");
  const xercesc::DOMElement* element = doc->getDocumentElement();
  RDF_CHECK(element != nullptr, "Null pointer assignment: el");
  std::ostringstream buffer;
  VobStdOutputStream stream(buffer);
  vobWriteNode(element, stream, kWriterOptions, nullptr);
  RDF_CHECK(buffer.good(), "Internal error: buffer.good()");
  return buffer.str();
}
