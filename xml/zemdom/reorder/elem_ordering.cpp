// The walk over the tree: nil checks, types of children, and the search
// for an order that the content automaton accepts.
#include "zemdom/elem_ordering.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "reorder/order_search.h"
#include "vobutil/insert.h"
#include "zemdom/dfa_model.h"
#include "zemdom/schema_complex_type.h"
#include "zemdom/schema_decl.h"
#include "zemdom/xml_schema.h"
#include "zemutil/error_raise.h"
#include "zemutil/return_codes.h"

using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

constexpr const char* kWrongElement =
    "Content of element does not correspond to schema. Wrong element '%s'.";

// An unset variable matches no value, so reordering stays on unless the variable is exactly "off",
// and debugging stays off unless it is exactly "true".
bool switchIs(const char* name, const char* value) {
  const char* set = std::getenv(name);
  return set && std::string(set) == value;
}

bool reorderingOn() {
  // The static is set on the first call, so later changes to the environment have no effect in
  // this process.
  static const bool on = !switchIs("ZEM_DO_XML_REORDERING", "off");
  return on;
}

bool debugOn() {
  static const bool on = switchIs("ZEM_DFA_DEBUG", "true");
  return on;
}

std::u16string text(const XMLCh* chars) { return chars ? chars : u""; }

// The element's segment of a field path, in front of `path`.
void prependSegment(std::u16string& path, const DOMElement& element) {
  const std::u16string name = text(element.getNodeName());
  // Names with a dot are quoted because the dot separates segments: a.b becomes 'a.b'.
  std::u16string segment = name.find(u'.') != std::u16string::npos ? u"'" + name + u"'" : name;
  // Counts earlier siblings of the same name, so the index starts at 0 and is left out for the
  // first: the third item gives item[2].
  uint32_t same = 0;
  for (const DOMNode* sibling = element.getPreviousSibling(); sibling;
       sibling = sibling->getPreviousSibling())
    if (sibling->getNodeType() == DOMNode::ELEMENT_NODE && text(sibling->getNodeName()) == name)
      ++same;
  if (same > 0) {
    const std::string index = std::to_string(same);
    segment += u"[" + std::u16string(index.begin(), index.end()) + u"]";
  }
  path = path.empty() ? segment : segment + u"." + path;
}

// Works bottom-up: the children are checked and ordered before the element's own content. The path
// is built only on failure, one segment for each level as the recursion returns. Subtrees finished
// before a failure keep their new order.
class Walker {
 public:
  Walker(VobRc& rc, ZemXmlSchema* schema) : m_rc(rc), m_schema(schema) {}

  // False (rc set) when the content does not fit; `path` then leads from
  // the element's children to the failing element.
  bool element(DOMElement& e, ZemSchTypeDef* type, std::u16string& path, int depth) {
    if (!type) return fail(kWrongElement, e.getNodeName());
    // Simple types have no element content to order, so they succeed without a look at the
    // children.
    auto* complex = type->toComplexTypeDef();
    if (!complex) return true;
    // Limits the recursion: the root has depth 0, so an element of complex type passes at depth
    // 1000 and fails at 1001.
    if (depth > kMaxDepth) return fail("Content of element does not correspond to schema.");
    for (DOMNode* child = e.getFirstChild(); child; child = child->getNextSibling()) {
      if (child->getNodeType() != DOMNode::ELEMENT_NODE) continue;
      auto& c = static_cast<DOMElement&>(*child);
      // getAttribute gives an empty string for a missing attribute, so nil='' counts as absent.
      const std::u16string nil = text(c.getAttribute(u"nil"));
      if (!nil.empty()) {
        if (nil != u"yes") {
          prependSegment(path, c);
          return fail("Wrong 'nil' attribute value: '%s'. 'yes' is compenent.", nil.c_str());
        }
        // Text and comments count as child nodes too, so even a single space inside the element
        // fails.
        if (c.hasChildNodes()) {
          prependSegment(path, c);
          return fail("'nil' attribute is specified, but element is not empty.");
        }
        // A nil child is not descended into, but it still takes its place when order() arranges
        // the parent's children.
        continue;
      }
      ZemSchTypeDef* childType = ZemXmlElemOrdering::findSchTypeDef(&c, complex, m_schema);
      // The message names the child, so the path is left to end at its parent.
      if (!childType) return fail(kWrongElement, c.getNodeName());
      if (!element(c, childType, path, depth + 1)) {
        prependSegment(path, c);
        return false;
      }
    }
    if (!complex->getContentSpec()) return true;
    const ZemDFAModel* dfa = complex->getDFAModel(m_rc, true);
    // Building the model can itself set rc. The test also means that rc must be 0 when the walk
    // starts, or good content would be reported as failing.
    if (m_rc.getRc() != 0) return false;
    if (!dfa) zemThrowCheck("dfa", 450, "zemdom/zemxordi");
    return order(e, *dfa);
  }

 private:
  static constexpr int kMaxDepth = 1000;

  bool order(DOMElement& e, const ZemDFAModel& dfa) {
    const bool debug = debugOn();
    if (debug) dfa.dump(std::cout);
    ZemOrderSearch search(dfa);
    for (DOMNode* child = e.getFirstChild(); child; child = child->getNextSibling()) {
      if (child->getNodeType() != DOMNode::ELEMENT_NODE) {
        search.addOther(child);
        continue;
      }
      const int32_t kind = dfa.getElementKind(m_schema, static_cast<DOMElement&>(*child));
      // A child without a kind ends the attempt before the search, so this element's children stay
      // as they were.
      if (kind < 0) return fail(kWrongElement, child->getNodeName());
      search.addElement(child, static_cast<uint32_t>(kind));
    }
    switch (search.run(debug ? &std::cout : nullptr)) {
      case ZemOrderSearch::IN_ORDER:
        return true;
      case ZemOrderSearch::REORDERED:
        // The children are moved only now, after the loop over the sibling chain is done. The
        // caller's loop runs over the level above and is not disturbed.
        search.rebuild(e);
        return true;
      case ZemOrderSearch::NO_ORDER:
        return fail("Content of element does not correspond to schema.");
      case ZemOrderSearch::TOO_COMPLEX:
        return fail("Content of element does not correspond to schema or schema is too complex.");
    }
    return true;
  }

  // Returns false so that a caller can set the error and leave in one statement. Without an insert
  // the format is used as it stands.
  bool fail(const char* format, const XMLCh* insert = nullptr) {
    m_rc.setRc(ZEMRC_FORMAT_ERROR,
               insert ? VobInsert::subst(format, VobUniInsert(text(insert))) : std::string(format));
    return false;
  }

  VobRc& m_rc;
  ZemXmlSchema* m_schema;
};

}  // namespace

void ZemXmlElemOrdering::reorder(VobRc& rc, DOMElement* element, const ZemSchElementDecl* decl,
                                 ZemXmlSchema* schema) {
  // With reordering switched off, or a null element or declaration, the tree is not checked either
  // and rc stays untouched.
  if (!reorderingOn() || !element || !decl) return;
  std::u16string path;
  Walker walker(rc, schema);
  if (walker.element(*element, decl->getZemType(), path, 0)) return;
  // The walk leaves out the element it was started on, so its segment is added here and the path
  // begins at the top, as in order.item[2].
  prependSegment(path, *element);
  // Copied before setRc replaces the message that it is to be part of.
  const std::string previous = rc.getMsg() ? rc.getMsg() : "";
  rc.setRc(ZEMRC_FORMAT_ERROR,
           VobInsert::subst("%s Path: %s", VobTextInsert(previous), VobUniInsert(path)));
}

// Finds the type to check an element against: with an XML schema a non-empty xsi:type comes first,
// otherwise the declaration in the parent's type decides. Null means no type was found, which the
// walk reports as a wrong element.
ZemSchTypeDef* ZemXmlElemOrdering::findSchTypeDef(const DOMElement* element,
                                                  ZemSchComplexTypeDef* parentType,
                                                  ZemXmlSchema* schema) {
  using xercesc::SchemaSymbols;
  if (schema && schema->isXmlSchema()) {
    const std::u16string xsiType =
        text(element->getAttributeNS(SchemaSymbols::fgURI_XSI, SchemaSymbols::fgXSI_TYPE));
    if (!xsiType.empty()) {
      // In p:T the colon is at 1, which gives prefix p and local name T. Without a colon the whole
      // value is looked up in the empty namespace.
      const size_t colon = xsiType.find(u':');
      if (colon == std::u16string::npos) return schema->findSchTypeDef(xsiType.c_str(), u"");
      const XMLCh* uri = getNsUri(element, VobUniString(xsiType.substr(0, colon)));
      // An unbound prefix ends the search; the declared type is not used in its place.
      if (!uri) return nullptr;
      return schema->findSchTypeDef(xsiType.substr(colon + 1).c_str(), uri);
    }
  }
  if (!parentType) return nullptr;
  const bool isDtd = schema && schema->getSchemaType() == VobXmlSchema::DTD;
  const XMLCh* local = element->getLocalName();
  // DTD declarations know only full names, prefix included, so the node name is used with an empty
  // namespace.
  const VobUniString name(text(isDtd || !local ? element->getNodeName() : local));
  const VobUniString uri(isDtd ? u"" : text(element->getNamespaceURI()));
  ZemSchDeclUse* use = parentType->findDeclUse(false, name, uri, VobUniString(), true);
  if (!use || !use->getDecl()) return nullptr;
  return use->getDecl()->getZemType();
}

// Climbs from the element through its ancestors, so the nearest non-empty declaration wins. The
// result points into the DOM and must not outlive that attribute.
const XMLCh* ZemXmlElemOrdering::getNsUri(const DOMElement* element, const VobUniString& prefix) {
  const std::u16string attribute = prefix.length() == 0
                                       ? std::u16string(u"xmlns")
                                       : u"xmlns:" + std::u16string(prefix.data(), prefix.length());
  for (const DOMNode* node = element; node && node->getNodeType() == DOMNode::ELEMENT_NODE;
       node = node->getParentNode()) {
    const XMLCh* value = static_cast<const DOMElement*>(node)->getAttribute(attribute.c_str());
    if (value && *value) return value;
  }
  // Without a declaration the default namespace is the empty one, while a prefix has no meaning
  // and gives null.
  return prefix.length() == 0 ? u"" : nullptr;
}
