// ZemXmlParser's summary of the internal DTD subset: attribute defaults,
// element content models and the declared children of each element.
#include <xercesc/framework/XMLValidator.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/util/QName.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include "vobutil/trace_stream.h"
#include "zemdom/xml_parser.h"

// Turns the DTD callbacks of a Xerces-C parse into two optional results: a map of default and
// fixed attribute values and a list of element entries. An entry is made by whichever comes first,
// an attribute list, an element declaration or a mention in a content model, and later callbacks
// find it by name. Child ids come from the validator's grammar; those still 0 are looked up again
// when the document ends.
RAS1_DEFINE_UNIT("ZEM");

namespace {

ZemXmlString text(const XMLCh* chars) { return chars ? ZemXmlString(chars) : ZemXmlString(); }

// Empty parts are dropped, so doubled blanks add nothing. For "p q" the parts end at 1 and 3;
// start then becomes 4, past the size, and the loop ends.
std::vector<ZemXmlString> splitAtBlanks(const XMLCh* chars) {
  std::vector<ZemXmlString> parts;
  if (!chars) return parts;
  const ZemXmlString all(chars);
  size_t start = 0;
  while (start <= all.size()) {
    const size_t blank = all.find(u' ', start);
    const size_t end = blank == ZemXmlString::npos ? all.size() : blank;
    if (end > start) parts.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

// A std::list never moves its nodes, so the reference stays valid while parseContentNode appends
// further entries.
ZemElement& ZemXmlParser::findOrAddElement(const XMLCh* name) {
  const ZemXmlString wanted = text(name);
  for (ZemElement& element : *m_elements)
    if (element.name == wanted) return element;
  ZemElement& added = m_elements->emplace_back();
  added.name = wanted;
  return added;
}

// 0 stands for no validator, no grammar or no declaration under that name; endDocument takes it as
// not resolved yet.
uint32_t ZemXmlParser::declarationId(const XMLCh* qName) const {
  const xercesc::XMLValidator* validator = getScanner()->getValidator();
  const xercesc::Grammar* grammar = validator ? validator->getGrammar() : nullptr;
  if (!grammar) return 0;
  const xercesc::XMLElementDecl* decl = grammar->getElemDecl(0, nullptr, qName, 0);
  return decl ? static_cast<uint32_t>(decl->getId()) : 0;
}

void ZemXmlParser::attDef(const xercesc::DTDElementDecl& elemDecl, const xercesc::DTDAttDef& def,
                          bool ignoring) {
  if (ignoring) return;
  boundDefault(def);
  const XMLCh* elementName = elemDecl.getFullName();
  if (m_elements) {
    ZemElementAttr attr;
    attr.name = text(def.getFullName());
    attr.type = def.getType();
    attr.defaultType = def.getDefaultType();
    attr.value = text(def.getValue());
    attr.enumeration = splitAtBlanks(def.getEnumeration());
    findOrAddElement(elementName).attributes.push_back(std::move(attr));
  }
  const auto defaultType = def.getDefaultType();
  // Implied and required attributes supply no value and stay out of the map, though the element
  // list above records them.
  if (m_attrMap &&
      (defaultType == xercesc::XMLAttDef::Default || defaultType == xercesc::XMLAttDef::Fixed))
    (*m_attrMap)[text(elementName)][text(def.getFullName())] = {
        text(def.getValue()), defaultType == xercesc::XMLAttDef::Fixed};
}

void ZemXmlParser::elementDecl(const xercesc::DTDElementDecl& decl, bool isIgnored) {
  VOB_TRACE_ENTRY(<< "");
  if (!m_elements || isIgnored) return;
  ZemElement& element = findOrAddElement(decl.getFullName());
  // An entry made by an attribute list or a child mention still has kNotDeclared here, so it takes
  // a second declaration to set the flag.
  if (element.modelType != ZemElement::kNotDeclared) element.redeclared = true;
  element.name = text(decl.getFullName());
  element.id = static_cast<uint32_t>(decl.getId());
  element.modelType = decl.getModelType();
  parseContentNode(element, element.content, decl.getContentSpec());
}

void ZemXmlParser::parseContentNode(ZemElement& element, ZemContentNode::ZemCnode& holder,
                                    const xercesc::ContentSpecNode* contentNode) {
  if (!contentNode) return;
  holder.reset(new ZemContentNode, true);
  holder->type = contentNode->getType();
  if (contentNode->getType() == xercesc::ContentSpecNode::Leaf) {
    const xercesc::QName* name = contentNode->getElement();
    // A leaf without a name is treated like #PCDATA: the node keeps id 0 and no child is recorded.
    const unsigned int uri = name ? name->getURI() : xercesc::XMLElementDecl::fgPCDataElemId;
    if (uri == xercesc::XMLElementDecl::fgPCDataElemId ||
        uri == xercesc::XMLElementDecl::fgInvalidElemId)
      return;
    const XMLCh* qName = name->getRawName();
    const uint32_t id = declarationId(qName);
    element.children[text(qName)] = id;
    holder->id = id;
    const ZemXmlString childName = text(qName);
    bool listed = false;
    for (const ZemElement& entry : *m_elements) listed = listed || entry.name == childName;
    if (!listed) {
      ZemElement& added = m_elements->emplace_back();
      added.id = id;
      added.name = childName;
    }
    return;
  }
  if (contentNode->getFirst()) {
    parseContentNode(element, holder->first, contentNode->getFirst());
    // The parent link must not own: with the operand holder it would form an ownership cycle.
    holder->first->parent.reset(holder.get(), false);
  }
  if (contentNode->getSecond()) {
    parseContentNode(element, holder->second, contentNode->getSecond());
    holder->second->parent.reset(holder.get(), false);
  }
}

void ZemXmlParser::endDocument() {
  VobXmlParser::endDocument();
  if (!m_elements) return;
  for (ZemElement& element : *m_elements) {
    for (auto& [name, id] : element.children) {
      // id is a reference, so a late result is also written back to children; names still at 0
      // stay out of childIds.
      if (id == 0) id = declarationId(name.c_str());
      if (id != 0) element.childIds.insert(id);
    }
  }
}
