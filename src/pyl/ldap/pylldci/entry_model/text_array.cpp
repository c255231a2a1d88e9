// Owned, null-terminated text arrays.
#include "pylldci/entry_model/pyl_text_array.h"

#include <new>

pylTextArray& pylTextArray::operator=(const pylTextArray& other) {
  if (&other == this) return *this;
  clear();
  // An absent array and a present one without texts are different states: data() gives null for
  // the first and a lone terminator for the second. The copy must keep that difference.
  if (!other.present_ || !makePresent()) return *this;
  for (const std::string& text : other.texts_)
    if (!add(text.c_str())) break;
  return *this;
}

bool pylTextArray::add(const char* text) {
  if (!text) return false;
  try {
    texts_.emplace_back(text);
    present_ = true;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void pylTextArray::clear() {
  texts_.clear();
  pointers_.clear();
  present_ = false;
}

bool pylTextArray::makePresent() {
  present_ = true;
  return true;
}

const char** pylTextArray::data() {
  if (!present_) return nullptr;
  try {
    // The pointers refer to the strings in texts_, so they are rebuilt on each call. A result is
    // good only until the array is changed, cleared or asked for data() again.
    pointers_.clear();
    pointers_.reserve(texts_.size() + 1);
    for (const std::string& text : texts_) pointers_.push_back(text.c_str());
    pointers_.push_back(nullptr);
    return pointers_.data();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
