// The LDIF file store's search filter parser and pattern match: the first
// line of the input is a filter, parsed and evaluated on a fixed entry;
// the rest is a value matched against the first line as a pattern.
#include <cstddef>
#include <cstdint>
#include <string>

#include "file_store/filter.h"
#include "file_store/record.h"
#include "tevcpp/attribute.h"
#include "tevcpp/entry.h"
#include "values/tevcpp_objects.h"

namespace {

const FFRecord& sampleEntry() {
  static const FFRecord record = [] {
    DEntry* entry = TevcppObjects::makeTagged<DEntry>(MEM_DEFAULT, "cn=Smith\\, John,o=acme");
    Attribute* cn = TevcppObjects::makeTagged<Attribute>(MEM_DEFAULT, "cn", "Smith, John");
    cn->addValue("star*(paren) back\\slash");
    entry->addAttribute(cn);
    entry->addAttribute(TevcppObjects::makeTagged<Attribute>(MEM_DEFAULT, "objectclass", "person"));
    FFRecord made(*entry, entry->getDN());
    TevcppObjects::destroy(entry);
    return made;
  }();
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string first = input.substr(0, newline);
  if (const auto filter = FFSearchFilter::parseFilter(first))
    FFSearchFilter::evaluateFilter(*filter, sampleEntry());
  if (newline != std::string::npos) {
    const std::string value = input.substr(newline + 1);
    FFSearchFilter::matchPattern(value.c_str(), first.c_str());
  }
  return 0;
}
