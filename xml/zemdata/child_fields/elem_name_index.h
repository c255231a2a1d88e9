// The element entries of an element's children map by the name text a
// child element must bear to match them: an element appended as the last
// child changes only the entries of its name, which a look-up finds
// without walking the others.
#pragma once
#include <xercesc/dom/DOMElement.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class ZemDcXmlId;

class ZemDcElemNameIndex {
 public:
  // Files the entry of an element identifier: by its qualified name when
  // its URI is unknown, else by its local part (the URI is compared by the
  // match).
  void add(const ZemDcXmlId& id, uint32_t entry);
  // Runs visit on each entry filed under a name the element bears; an
  // entry may still fail the full match, so the caller applies it.
  template <typename Visit>
  void forCandidates(const XERCES_CPP_NAMESPACE::DOMElement& element, Visit visit) const {
    forEntries(byQName_, element.getNodeName(), visit);
    if (const char16_t* local = element.getLocalName()) forEntries(byLocalPart_, local, visit);
  }

 private:
  using Entries = std::unordered_map<std::u16string, std::vector<uint32_t>>;
  template <typename Visit>
  static void forEntries(const Entries& entries, const char16_t* name, Visit& visit) {
    const auto found = entries.find(name ? std::u16string(name) : std::u16string());
    if (found != entries.end())
      for (uint32_t entry : found->second) visit(entry);
  }

  Entries byQName_;
  Entries byLocalPart_;
};
