// Members shared by get and put profiles.
#include "pylldci/typed_entries/pyl_profile_entry.h"

#include "pylldci/entry_model/pyl_text_match.h"
#include "typed_entries/entry_keywords.h"

using pylldci::kProfileTypeWords;
using pylldci::kTransWords;

namespace {

// Looked for in this order, each hit replacing the one before.
constexpr pylKeyword kPubSubStyleWords[] = {{3, "vela"}, {2, "mqseries"}, {1, "tib"}};
constexpr pylKeyword kPubSubStyleSettable[] = {{1, "tib"}, {2, "mqseries"}, {3, "vela"}};

}  // namespace

pylTransType pylProfileEntryImpl::transTypeOf(uint32_t index) const {
  return static_cast<pylTransType>(keyword(index, kTransWords, -1));
}

bool pylProfileEntryImpl::setTransTypeOf(uint32_t index, pylTransType type) {
  return setKeyword(index, type, kTransWords, "");
}

pylProfType pylProfileEntryImpl::profileTypeOf(uint32_t index) const {
  return static_cast<pylProfType>(keyword(index, kProfileTypeWords, -1));
}

bool pylProfileEntryImpl::setProfileTypeOf(uint32_t index, pylProfType type) {
  return setKeyword(index, type, kProfileTypeWords, nullptr);
}

int32_t pylProfileEntryImpl::lastWordOf(uint32_t index, std::span<const pylKeyword> words) const {
  const char* value = memberText(index);
  int32_t found = 0;
  for (const pylKeyword& k : words)
    if (pylWordInText(value, k.word)) found = k.value;
  return found;
}

int32_t pylProfileEntryImpl::pubSubStyleOf(uint32_t index) const {
  return lastWordOf(index, kPubSubStyleWords);
}

bool pylProfileEntryImpl::setPubSubStyleOf(uint32_t index, int32_t style) {
  return setKeyword(index, style, kPubSubStyleSettable, "none");
}

int32_t pylProfileEntryImpl::overridesOf(std::span<const pylOverrideBit> bits) const {
  int32_t set = 0;
  for (const pylOverrideBit& b : bits)
    if (*text(b.index)) set |= b.bit;
  return set;
}
