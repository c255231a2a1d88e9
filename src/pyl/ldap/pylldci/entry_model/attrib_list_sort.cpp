// Sorting the values of one attribute name in place.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "oslayer/ascii_text.h"
#include "pylldci/entry_model/pyl_attrib_list.h"

namespace {

bool beginsWithDigit(const char* value) {
  return value && osl::isAsciiDigit(static_cast<unsigned char>(*value));
}

// The leading decimal digits as an unsigned number, saturated at 32 bits.
uint32_t leadingNumber(const char* value) {
  uint64_t n = 0;
  for (; osl::isAsciiDigit(static_cast<unsigned char>(*value)); ++value) {
    n = n * 10 + static_cast<uint64_t>(*value - '0');
    if (n > UINT32_MAX) return UINT32_MAX;
  }
  return static_cast<uint32_t>(n);
}

}  // namespace

// The elements of the name keep their places in the list; their values (with
// their known marks) are put in order among them. Other names are untouched.
template <class Less>
bool pylAttribList::sortValues(const char* name, Less less) {
  std::vector<pylAttribListEntry*> run;
  for (pylAttribListEntry* e = head_; e; e = e->next())
    if (pylTextEqualNoCase(e->attribute(), name)) run.push_back(e);
  if (run.size() < 2) return false;
  struct Payload {
    pylOwnedText value;
    bool known;
  };
  std::vector<Payload> payloads;
  payloads.reserve(run.size());
  for (pylAttribListEntry* e : run) payloads.push_back({std::move(e->value_), e->known_});
  std::stable_sort(payloads.begin(), payloads.end(), [&less](const Payload& a, const Payload& b) {
    return less(a.value.get(), b.value.get());
  });
  for (size_t i = 0; i < run.size(); ++i) {
    run[i]->value_ = std::move(payloads[i].value);
    run[i]->known_ = payloads[i].known;
  }
  ++changes_;
  return true;
}

bool pylAttribList::sortSome(const char* name) {
  return sortValues(name,
                    [](const char* a, const char* b) { return osl::asciiCaseCompare(a, b) < 0; });
}

bool pylAttribList::sortSomeNumerically(const char* name) {
  for (const pylAttribListEntry* e = head_; e; e = e->next())
    if (pylTextEqualNoCase(e->attribute(), name) && !beginsWithDigit(e->value())) return false;
  return sortValues(
      name, [](const char* a, const char* b) { return leadingNumber(a) < leadingNumber(b); });
}
