// ZemXmlParser's bound on the expanded size of general entities, checked
// when each is declared: a nest of entities, each naming the one before
// ten times, would otherwise expand without limit inside an attribute
// default, where Xerces-C counts no expansions.
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include <algorithm>
#include <string>

#include "zemdom/xml_parser.h"

namespace {

bool isPredefined(const std::u16string& name) {
  return name == u"lt" || name == u"gt" || name == u"amp" || name == u"apos" || name == u"quot";
}

// The characters of the replacement text with every entity reference in
// it expanded; saturates just above the bound. General entity references
// stay unexpanded in a declared value, character references are expanded
// already (a "&" they give starts a reference when the value is expanded).
uint64_t expandedSize(const XMLCh* value, const std::unordered_map<std::u16string, uint64_t>& sizes,
                      uint64_t bound) {
  uint64_t size = 0;
  for (const XMLCh* at = value; at && *at && size <= bound;) {
    uint64_t part = 1;
    const XMLCh* next = at + 1;
    if (*at == u'&') {
      const XMLCh* end = next;
      while (*end && *end != u';' && *end != u'&') ++end;
      if (*end == u';') {
        const std::u16string name(next, end);
        const auto known = sizes.find(name);
        if (known != sizes.end())
          part = known->second;
        else if (!isPredefined(name) && (name.empty() || name[0] != u'#'))
          part = static_cast<uint64_t>(end - at) + 1;  // undeclared: stays as written
        next = end + 1;
      }
    }
    size = std::min(size + part, bound + 1);
    at = next;
  }
  return size;
}

}  // namespace

void ZemXmlParser::refuse(const std::u16string& message) const {
  const xercesc::Locator* where = getScanner()->getLocator();
  throw xercesc::SAXParseException(message.c_str(), where->getPublicId(), where->getSystemId(),
                                   where->getLineNumber(), where->getColumnNumber());
}

void ZemXmlParser::entityDecl(const xercesc::DTDEntityDecl& decl, bool isPEDecl, bool isIgnored) {
  if (!isPEDecl && !isIgnored) {
    // External entities resolve to nothing (resolveEntity).
    const uint64_t size =
        decl.isExternal() ? 0 : expandedSize(decl.getValue(), m_entitySizes, kMaxEntityExpansion);
    const std::u16string name(decl.getName());
    if (size > kMaxEntityExpansion) {
      const std::string bound = std::to_string(kMaxEntityExpansion);
      const std::u16string message = u"Entity '" + name + u"' expands to more than " +
                                     std::u16string(bound.begin(), bound.end()) + u" characters";
      refuse(message);
    }
    m_entitySizes.emplace(name, size);
  }
  VobXmlParser::entityDecl(decl, isPEDecl, isIgnored);
}
