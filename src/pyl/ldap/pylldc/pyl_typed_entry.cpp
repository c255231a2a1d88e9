// The operations every public typed entry passes on to its implementation.
#include "pylldc/pyl_typed_entry.h"

#include "pylldci/typed_entries/pyl_typed_entry.h"

pylTypedEntry::pylTypedEntry(std::unique_ptr<pylTypedEntryImpl> impl) : impl_(std::move(impl)) {}
pylTypedEntry::~pylTypedEntry() = default;

pylEntryType pylTypedEntry::schemaType() const { return impl_->schemaType(); }
bool pylTypedEntry::unset(pylAttributeType type) { return impl_->unset(type); }
bool pylTypedEntry::isSet(pylAttributeType type) const { return impl_->isSet(type); }
bool pylTypedEntry::isValid() const { return impl_->isValid(); }
bool pylTypedEntry::setAttrValue(const char* name, const char** values) {
  return impl_->setAttrValue(name, values);
}
const char** pylTypedEntry::getAttrValue(const char* name) { return impl_->getAttrValue(name); }
const char* pylTypedEntry::getName() const { return impl_->getName(); }
bool pylTypedEntry::setName(const char* name) { return impl_->setName(name); }
const char* pylTypedEntry::description() const { return impl_->description(); }
bool pylTypedEntry::setDescription(const char* text) { return impl_->setDescription(text); }
int32_t pylTypedEntry::version(bool found) const { return impl_->version(found); }
int pylTypedEntry::unknowns(char*** names, char*** values) {
  return impl_->unknowns(names, values);
}
void pylTypedEntry::setConvert(PYLXCTL* ctl, pylEntryConverter* converter) {
  impl_->setConvert(ctl, converter);
}
bool pylTypedEntry::attr_export(PYLXCTL* ctl) { return impl_->attr_export(ctl); }
bool pylTypedEntry::attr_import(PYLXCTL* ctl) { return impl_->attr_import(ctl); }
