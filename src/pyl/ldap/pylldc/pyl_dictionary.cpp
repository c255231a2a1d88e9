// The public Dictionary entry's operations, each its implementation's.
#include "pylldc/pyl_dictionary.h"

pylDictionary::pylDictionary() = default;
pylDictionary::~pylDictionary() = default;
pylDictionary::pylDictionary(const pylDictionary& other) = default;
pylDictionary& pylDictionary::operator=(const pylDictionary& other) = default;

int pylDictionary::numEntries() const { return impl_->numEntries(); }
const char* pylDictionary::getEntryValue(const char* name) const {
  return impl_->getEntryValue(name);
}
bool pylDictionary::setEntry(const char* name, const char* value) {
  return impl_->setEntry(name, value);
}
bool pylDictionary::removeEntry(const char* name, int index) {
  return impl_->removeEntry(name, index);
}
int pylDictionary::getAllEntryNames(char*** names) { return impl_->getAllEntryNames(names); }
int pylDictionary::getAllEntries(char*** names, char*** values) {
  return impl_->getAllEntries(names, values);
}
bool pylDictionary::setAllEntries(char** names, char** values, int count) {
  return impl_->setAllEntries(names, values, count);
}
