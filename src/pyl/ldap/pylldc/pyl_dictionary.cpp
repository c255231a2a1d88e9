// The public Dictionary entry's operations, each its implementation's.
#include "pylldc/pyl_dictionary.h"

#include "pylldci/typed_entries/pyl_dictionary.h"

pylDictionary::pylDictionary() : pylTypedEntry(std::make_unique<pylDictionaryImpl>()) {}
pylDictionary::~pylDictionary() = default;
pylDictionary::pylDictionary(const pylDictionary& other)
    : pylTypedEntry(copyOf<pylDictionaryImpl>(other)) {}
pylDictionary& pylDictionary::operator=(const pylDictionary& other) {
  assignFrom<pylDictionaryImpl>(other);
  return *this;
}
pylDictionaryImpl& pylDictionary::impl() const { return implAs<pylDictionaryImpl>(); }

int pylDictionary::numEntries() const { return impl().numEntries(); }
const char* pylDictionary::getEntryValue(const char* name) const {
  return impl().getEntryValue(name);
}
bool pylDictionary::setEntry(const char* name, const char* value) {
  return impl().setEntry(name, value);
}
bool pylDictionary::removeEntry(const char* name, int index) {
  return impl().removeEntry(name, index);
}
int pylDictionary::getAllEntryNames(char*** names) { return impl().getAllEntryNames(names); }
int pylDictionary::getAllEntries(char*** names, char*** values) {
  return impl().getAllEntries(names, values);
}
bool pylDictionary::setAllEntries(char** names, char** values, int count) {
  return impl().setAllEntries(names, values, count);
}
