// pylEntryFacade: a stand-in for a program's own pylDirEntry class, for the
// tests that hand typed entries to the directory interface without the
// public library: it owns one implementation object and passes every
// operation on to it.
#pragma once

#include <memory>

#include "pylldc/pyl_dir_entry.h"
#include "pylldci/entry_model/pyl_dir_entry.h"

template <class Impl>
class pylEntryFacade : public pylDirEntry {
 public:
  pylEntryFacade() : impl_(std::make_unique<Impl>()) {}
  // A copy owns a copy of the implementation object.
  pylEntryFacade(const pylEntryFacade& other)
      : pylDirEntry(other), impl_(std::make_unique<Impl>(*other.impl_)) {}
  pylEntryFacade& operator=(const pylEntryFacade& other) {
    if (this != &other) *impl_ = *other.impl_;
    return *this;
  }
  ~pylEntryFacade() override = default;

  // The implementation object.
  Impl& Value() { return *impl_; }
  const Impl& Value() const { return *impl_; }

  pylEntryType schemaType() const override { return impl_->schemaType(); }
  bool unset(pylAttributeType type) override { return impl_->unset(type); }
  bool isSet(pylAttributeType type) const override { return impl_->isSet(type); }
  bool isValid() const override { return impl_->isValid(); }
  bool setAttrValue(const char* name, const char** values) override {
    return impl_->setAttrValue(name, values);
  }
  const char** getAttrValue(const char* name) override { return impl_->getAttrValue(name); }
  const char* getName() const override { return impl_->getName(); }
  bool setName(const char* name) override { return impl_->setName(name); }
  const char* description() const override { return impl_->description(); }
  bool setDescription(const char* text) override { return impl_->setDescription(text); }
  int32_t version(bool found) const override { return impl_->version(found); }
  int unknowns(char*** names, char*** values) override { return impl_->unknowns(names, values); }
  void setConvert(PYLXCTL* ctl, pylEntryConverter* converter) override {
    impl_->setConvert(ctl, converter);
  }
  bool attr_export(PYLXCTL* ctl) override { return impl_->attr_export(ctl); }
  bool attr_import(PYLXCTL* ctl) override { return impl_->attr_import(ctl); }

 protected:
  std::unique_ptr<Impl> impl_;
};
