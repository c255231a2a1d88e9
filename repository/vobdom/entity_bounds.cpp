#include "vobdom/entity_bounds.h"

#include <xercesc/util/XMLString.hpp>

#include <algorithm>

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

std::u16string boundText() {
  const std::string bound = std::to_string(VobEntityBounds::kMaxExpansion);
  return std::u16string(bound.begin(), bound.end());
}

}  // namespace

std::u16string VobEntityBounds::declare(const xercesc::DTDEntityDecl& decl, bool isPEDecl) {
  if (isPEDecl) return std::u16string();
  const uint64_t size =
      decl.isExternal() ? 0 : expandedSize(decl.getValue(), m_sizes, kMaxExpansion);
  const std::u16string name(decl.getName());
  if (size > kMaxExpansion)
    return u"Entity '" + name + u"' expands to more than " + boundText() + u" characters";
  m_sizes.emplace(name, size);
  return std::u16string();
}

std::u16string VobEntityBounds::addDefault(const xercesc::DTDAttDef& def) {
  m_defaultsSize += def.getValue() ? xercesc::XMLString::stringLen(def.getValue()) : 0;
  if (m_defaultsSize <= kMaxExpansion) return std::u16string();
  return u"Attribute defaults hold more than " + boundText() + u" characters";
}
