// The entries of an element's children map that a child element appended
// as the last child can change: the element entries filed under the name
// text they are matched by, and the others (attributes, instructions).
// Kept once an element has many entries; a few are walked as they are.
#pragma once
#include <xercesc/dom/DOMElement.hpp>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

class ZemDcXmlId;

class ZemDcElemNameIndex {
 public:
  // Entries below this count are walked without an index.
  static constexpr size_t kFirstIndexed = 16;

  bool active() const { return active_; }
  // Files a new entry while the index is kept. Done before the map takes
  // the key, so that no entry goes unfiled; a number whose entry was not
  // made is filed for the next, which only costs its match.
  void add(const ZemDcXmlId& id, uint32_t entry);
  // Once there are enough entries (identifier first), files them all and
  // keeps the index from then on; without the memory it stays off, and
  // the entries are walked.
  template <typename Entries>
  void start(const Entries& entries) noexcept {
    if (active_ || entries.size() < kFirstIndexed) return;
    try {
      for (uint32_t i = 0; i < entries.size(); ++i) add(*entries[i].first, i);
      active_ = true;
    } catch (const std::bad_alloc&) {
      clear();
    }
  }
  // Runs visit on each entry the element may change: every one that is
  // no element entry, and the element entries filed under a name it
  // bears; the caller still applies the full match.
  template <typename Visit>
  void forEntriesChangedBy(const XERCES_CPP_NAMESPACE::DOMElement& element, Visit visit) const {
    for (uint32_t entry : others_) visit(entry);
    forFiled(byQName_, element.getNodeName(), visit);
    if (const char16_t* local = element.getLocalName()) forFiled(byLocalPart_, local, visit);
  }

 private:
  using Filed = std::unordered_map<std::u16string, std::vector<uint32_t>>;
  void clear() noexcept;
  template <typename Visit>
  static void forFiled(const Filed& filed, const char16_t* name, Visit& visit) {
    const auto found = filed.find(name ? std::u16string(name) : std::u16string());
    if (found != filed.end())
      for (uint32_t entry : found->second) visit(entry);
  }

  bool active_ = false;
  Filed byQName_;
  Filed byLocalPart_;
  std::vector<uint32_t> others_;
};
