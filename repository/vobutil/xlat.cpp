/*
 * Translates between texts and numbers by walking a table of rows that ends with a null text. The
 * lookups are called on the table's first row, so this is the start of the walk.
 */
#include "vobutil/xlat.h"

#include <cstring>

namespace {

template <typename Match>
const VobXlatEntry* findRow(const VobXlatEntry* row, Match matches) {
  // The first matching row wins, so among duplicates the order of the table decides.
  for (; row->text; ++row)
    if (matches(*row)) return row;
  return nullptr;
}

const VobXlatEntry* rowWithText(const VobXlatEntry* table, const std::string& text) {
  return findRow(table, [&](const VobXlatEntry& row) {
    return std::strlen(row.text) == text.size() &&
           std::memcmp(row.text, text.data(), text.size()) == 0;
  });
}

const VobXlatEntry* rowWithValue(const VobXlatEntry* table, int value) {
  return findRow(table, [&](const VobXlatEntry& row) { return row.value == value; });
}

}  // namespace

const int* VobXlatEntry::lookupValue(const std::string& wanted) const {
  const VobXlatEntry* row = rowWithText(this, wanted);
  // Points into the table itself; null tells a missing text from any value.
  return row ? &row->value : nullptr;
}

int VobXlatEntry::getValue(const std::string& wanted, int fallback) const {
  const VobXlatEntry* row = rowWithText(this, wanted);
  return row ? row->value : fallback;
}

const char* VobXlatEntry::getText(int wanted, const char* fallback) const {
  const VobXlatEntry* row = rowWithValue(this, wanted);
  return row ? row->text : fallback;
}

std::string VobXlatEntry::print(int wanted) const {
  const VobXlatEntry* row = rowWithValue(this, wanted);
  // An unknown value stays readable: 7 prints as "#7".
  return row ? std::string(row->text) : "#" + std::to_string(wanted);
}
