// Dictionary entries.
#include "pylldci/typed_entries/pyl_dictionary.h"

#include <cstring>
#include <string>
#include <string_view>
#include "oslayer/ascii_text.h"

namespace {

// The name and value of a stored setting text.
struct Setting {
  std::string_view name;
  const char* value;
};

Setting split(const char* text) {
  const char* delimiter = std::strchr(text, '=');
  if (!delimiter) return {text, text + std::strlen(text)};
  return {std::string_view(text, static_cast<size_t>(delimiter - text)), delimiter + 1};
}

// A text names a setting only when it holds "="; its name, blanks before
// the "=" left out, must be the whole name asked for.
bool named(const char* text, const char* name) {
  if (!std::strchr(text, '=')) return false;
  std::string_view settingName = split(text).name;
  while (!settingName.empty() && (settingName.back() == ' ' || settingName.back() == '\t'))
    settingName.remove_suffix(1);
  return settingName.size() == std::strlen(name) &&
         osl::asciiCaseCompareN(settingName.data(), name, settingName.size()) == 0;
}

}  // namespace

pylDictionaryImpl::pylDictionaryImpl()
    : pylTypedEntryImpl(pylETDictionary, m_sciNumAttrs, {20044, 20045}) {}

pylDictionaryImpl& pylDictionaryImpl::operator=(const pylDictionaryImpl& other) {
  if (&other == this) return *this;
  pylTypedEntryImpl::operator=(other);
  names_.clear();
  allNames_.clear();
  allValues_.clear();
  return *this;
}

pylAttribListEntry* pylDictionaryImpl::findSetting(const char* name, int index) const {
  int matches = 0;
  for (int position = 0;
       pylAttribListEntry* entry = attributes().find(rowName(m_sciEntry), position); ++position)
    if (named(entry->value(), name) && matches++ == index) return entry;
  return nullptr;
}

const char* pylDictionaryImpl::getEntryValue(const char* name) const {
  if (!name) {
    refuse();
    return nullptr;
  }
  const pylAttribListEntry* entry = findSetting(name, 0);
  return entry ? split(entry->value()).value : nullptr;
}

bool pylDictionaryImpl::setEntry(const char* name, const char* value) {
  if (!name || !value) return refuse();
  std::string text = std::string(name) + m_sccDelimiter + value;
  bool replaced = false;
  bool result = true;
  for (int index = 0; pylAttribListEntry* entry = findSetting(name, index); ++index) {
    result = attributes().update(entry, text.c_str());
    replaced = true;
  }
  if (!replaced) result = addValue(m_sciEntry, text.c_str());
  if (result) sortValues(m_sciEntry);
  return result;
}

bool pylDictionaryImpl::removeEntry(const char* name, int index) {
  if (!name || index < 0) return refuse();
  pylAttribListEntry* entry = findSetting(name, index);
  return entry && attributes().remove(entry);
}

int pylDictionaryImpl::getAllEntryNames(char*** names) {
  if (!names) return refuseNullOutput();
  names_.clear();
  int count = numEntries();
  if (count == 0) return 0;
  for (int i = 0; i < count; ++i)
    if (!names_.add(std::string(split(valueAt(m_sciEntry, i)).name).c_str()))
      return refuse("Storage allocation failure.");
  // Callers of this interface take char**; the texts stay the entry's.
  *names = const_cast<char**>(names_.data());
  return *names ? count : 0;
}

int pylDictionaryImpl::getAllEntries(char*** names, char*** values) {
  if (!names || !values) return refuseNullOutput();
  allNames_.clear();
  allValues_.clear();
  int count = numEntries();
  if (count == 0) return 0;
  for (int i = 0; i < count; ++i) {
    Setting setting = split(valueAt(m_sciEntry, i));
    if (!allNames_.add(std::string(setting.name).c_str()) || !allValues_.add(setting.value))
      return refuse("Storage allocation failure.");
  }
  *names = const_cast<char**>(allNames_.data());
  *values = const_cast<char**>(allValues_.data());
  return *names && *values ? count : 0;
}

bool pylDictionaryImpl::setAllEntries(char** names, char** values, int count) {
  if (!names || !values || count < 1) return refuse();
  for (int i = 0; i < count; ++i)
    if (!names[i] || !values[i] || !setEntry(names[i], values[i])) return false;
  return true;
}
