/*
 * A reference is the index of its text in a deque; equal texts are not sought, so storing one
 * twice gives two references.
 */
#include "support/string_memory.h"

#include <deque>
#include <string>

#include "support/exit_hooks.h"

namespace vobcbl {
namespace {

std::deque<std::string>& memory() {
  static std::deque<std::string> texts(1);
  return texts;
}

}  // namespace

void begin_strings() {
  memory().clear();
  memory().emplace_back();
}

tStringRef put_string(std::string_view text) {
  if (text.size() > kMaxStringLength) text = text.substr(0, kMaxStringLength);
  auto& texts = memory();
  if (texts.size() >= 0x7fffffff) memory_exhausted("StringM");
  texts.emplace_back(text);
  return static_cast<tStringRef>(texts.size() - 1);
}

// Appending to a deque leaves its elements in place, so a view given out here holds until
// begin_strings.
std::string_view string_text(tStringRef ref) {
  const auto& texts = memory();
  return ref < texts.size() ? std::string_view(texts[ref]) : std::string_view();
}

}  // namespace vobcbl
