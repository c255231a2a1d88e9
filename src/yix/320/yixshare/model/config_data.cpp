/*
 * Holds name and value pairs in a list that is created by the first set and freed with its pairs
 * by clearNameValues, which the destructor runs too. Lookups walk the list from its front and may
 * go on through the parents, which are only read; numbers are parsed from the text so found.
 */
#include <cstdint>
#include <cstdlib>

#include "yixshr/yix_config_data.h"

yixConfigData::~yixConfigData() { clearNameValues(); }

bool yixConfigData::getValueForName(const char* name, bool acceptInherited, KString* out) const {
  if (!name) return false;
  for (const yixConfigData* holder = this; holder;
       holder = acceptInherited ? holder->parent_ : nullptr) {
    // A level without pairs is passed over, so the climb still reaches its parents.
    if (!holder->pairs_) continue;
    KListIterator walk(*holder->pairs_);
    while (auto* pair = static_cast<yixNameValue*>(walk.GetNext())) {
      if (pair->name == const_cast<char*>(name)) {
        if (out) *out = pair->value;
        return true;
      }
    }
  }
  return false;
}

bool yixConfigData::getNumericForName(const char* name, bool acceptInherited, int* out) const {
  KString text;
  if (!getValueForName(name, acceptInherited, &text)) return false;
  // strtol: leading blanks, sign and digits; what follows is ignored.
  long value = std::strtol(text, nullptr, 10);
  // Where long has 64 bits, 3000000000 becomes 2147483647 here instead of being cut by the cast.
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  if (out) *out = static_cast<int>(value);
  return true;
}

// A repeated name is appended, not replaced: the lookup keeps returning the earlier value.
void yixConfigData::setNameValuePair(const char* name, const char* value) {
  if (!pairs_) pairs_ = new KList;
  pairs_->Append(new yixNameValue(name, value));
}

void yixConfigData::clearNameValues() {
  if (!pairs_) return;
  while (auto* pair = static_cast<yixNameValue*>(pairs_->ExtractFirst())) delete pair;
  delete pairs_;
  pairs_ = nullptr;
}
