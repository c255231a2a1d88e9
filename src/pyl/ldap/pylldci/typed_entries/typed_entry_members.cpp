// Member accessors shared by the typed entries: texts, numbers, keywords,
// flag words and audit settings.
#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pylldci/typed_entries/pyl_typed_entry.h"

namespace {

constexpr const char* kAuditNone = "none";

}  // namespace

const char* pylTypedEntryImpl::rowName(uint32_t index) const {
  const pylAttrRow* row = table()->find(index);
  return row ? row->name() : nullptr;
}

const char* pylTypedEntryImpl::text(uint32_t index, const char* absent) const {
  const char* value = memberText(index);
  return value ? value : absent;
}

bool pylTypedEntryImpl::store(uint32_t index, const char* s) {
  selectTable(table());
  return setMember(index, s);
}

bool pylTypedEntryImpl::setText(uint32_t index, const char* s, const char* message) {
  if (!s) return refuse(message);
  return store(index, s);
}

int32_t pylTypedEntryImpl::number(uint32_t index, int32_t absent, bool emptyIsAbsent) const {
  const char* value = memberText(index);
  if (!value || (emptyIsAbsent && !*value)) return absent;
  long n = std::strtol(value, nullptr, 10);
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(n);
}

bool pylTypedEntryImpl::setNumber(uint32_t index, int32_t value) {
  return store(index, std::to_string(value).c_str());
}

bool pylTypedEntryImpl::beginsWith(uint32_t index, const char* word) const {
  return isReservedValue(memberText(index), word);
}

int32_t pylTypedEntryImpl::keyword(uint32_t index, std::span<const pylKeyword> words,
                                   int32_t other) const {
  for (const pylKeyword& k : words)
    if (beginsWith(index, k.word)) return k.value;
  return other;
}

bool pylTypedEntryImpl::setKeyword(uint32_t index, int32_t value, std::span<const pylKeyword> words,
                                   const char* other) {
  for (const pylKeyword& k : words)
    if (k.value == value) return store(index, k.word);
  return other ? store(index, other) : false;
}

int32_t pylTypedEntryImpl::optionWords(uint32_t index, std::span<const pylOptionWord> words) const {
  return pylOptionWordsValue(memberText(index), words);
}

bool pylTypedEntryImpl::setOptionWords(uint32_t index, int32_t set,
                                       std::span<const pylOptionWord> words,
                                       const char* emptyWord) {
  if (set < 0) return refuse();
  return store(index, pylOptionWordsText(static_cast<uint32_t>(set), words, emptyWord).c_str());
}

const char* pylTypedEntryImpl::auditText(uint32_t index) const {
  return beginsWith(index, kAuditNone) ? "" : text(index);
}

bool pylTypedEntryImpl::setAuditText(uint32_t index, const char* s) {
  if (!s) return refuse();
  return store(index, *s ? s : kAuditNone);
}
