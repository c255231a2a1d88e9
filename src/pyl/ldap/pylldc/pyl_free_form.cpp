// The public free-form entry: each operation is its implementation's.
#include "pylldc/pyl_free_form.h"

#include "pylldci/entry_model/pyl_free_form.h"
#include "pylldci/flat_file/ff_object.h"

pylFreeForm::pylFreeForm() : impl_(std::make_unique<pylFreeFormImpl>()) {}
pylFreeForm::pylFreeForm(bool manageCn) : impl_(std::make_unique<pylFreeFormImpl>(manageCn)) {}
pylFreeForm::pylFreeForm(const char* dn, const char* objectclass, bool manageCn)
    : impl_(std::make_unique<pylFreeFormImpl>(dn, objectclass, manageCn)) {}
pylFreeForm::pylFreeForm(st_ldapcext* ld, ldapmsg* entry, bool manageCn)
    : impl_(std::make_unique<pylFreeFormImpl>(ld, entry, manageCn)) {}
pylFreeForm::pylFreeForm(const FFObject* object, bool manageCn)
    : impl_(std::make_unique<pylFreeFormImpl>(manageCn)) {
  impl_->loadFlatFileObject(object);
}
pylFreeForm::pylFreeForm(const pylFreeFormImpl& impl)
    : impl_(std::make_unique<pylFreeFormImpl>(impl)) {}
pylFreeForm::pylFreeForm(const pylFreeForm& other)
    : impl_(std::make_unique<pylFreeFormImpl>(*other.impl_)) {}
pylFreeForm::~pylFreeForm() = default;

pylFreeForm& pylFreeForm::operator=(const pylFreeForm& other) {
  if (this != &other) impl_ = std::make_unique<pylFreeFormImpl>(*other.impl_);
  return *this;
}

bool pylFreeForm::operator==(const pylFreeForm& other) const { return *impl_ == *other.impl_; }
bool pylFreeForm::cnManaged() const { return impl_->cnManaged(); }
void pylFreeForm::manageCn(bool on) { impl_->manageCn(on); }
bool pylFreeForm::isNULL() const { return impl_->isNULL(); }
void pylFreeForm::Display() const { impl_->Display(); }
const char* pylFreeForm::getDN() const { return impl_->getDN(); }
bool pylFreeForm::setDN(const char* dn) { return impl_->setDN(dn); }
const char* pylFreeForm::getObjectclass() const { return impl_->getObjectclass(); }
bool pylFreeForm::setObjectclass(const char* objectclass) {
  return impl_->setObjectclass(objectclass);
}
char* pylFreeForm::filter() const { return impl_->filter(); }
int pylFreeForm::countAttrs() { return impl_->countAttrs(); }
bool pylFreeForm::getAttribute(int position, const char*& name, const char**& values) {
  return impl_->getAttribute(position, name, values);
}
int pylFreeForm::getAttrCount(const char* name) const { return impl_->getAttrCount(name); }
const char** pylFreeForm::getAttrValue(const char* name) { return impl_->getAttrValue(name); }
bool pylFreeForm::addAttr(const char* name, const char** values) {
  return impl_->addAttr(name, values);
}
bool pylFreeForm::removeAttr(const char* name) { return impl_->removeAttr(name); }
bool pylFreeForm::setAttrValue(const char* name, const char** values) {
  return impl_->setAttrValue(name, values);
}
const char** pylFreeForm::getAttrNames() { return impl_->getAttrNames(); }
bool pylFreeForm::copyAttrsTo(ldapmod**& mods) { return impl_->copyAttrsTo(mods, false); }
bool pylFreeForm::attr_export(PYLXCTL*) { return true; }
bool pylFreeForm::attr_import(PYLXCTL*) { return true; }
