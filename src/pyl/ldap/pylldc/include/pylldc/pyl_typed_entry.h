// pylTypedEntry: what the public typed entry classes share. It owns the
// entry's implementation object and passes the operations of pylDirEntry
// on to it; each public class adds its type's accessors. A copy owns a copy
// of the implementation object.
#pragma once

#include <cstdint>
#include <memory>

#include "pylldc/pyl_dir_entry.h"
#include "pylldc_export.h"

class pylTypedEntryImpl;

class PYLLDC_EXPORT pylTypedEntry : public pylDirEntry {
 public:
  ~pylTypedEntry() override;

  pylEntryType schemaType() const override;
  bool unset(pylAttributeType type) override;
  bool isSet(pylAttributeType type) const override;
  bool isValid() const override;
  bool setAttrValue(const char* name, const char** values) override;
  const char** getAttrValue(const char* name) override;
  const char* getName() const override;
  bool setName(const char* name) override;
  const char* description() const override;
  bool setDescription(const char* text) override;
  int32_t version(bool found) const override;
  int unknowns(char*** names, char*** values) override;
  void setConvert(PYLXCTL* ctl, pylEntryConverter* converter) override;
  bool attr_export(PYLXCTL* ctl) override;
  bool attr_import(PYLXCTL* ctl) override;

 protected:
  explicit pylTypedEntry(std::unique_ptr<pylTypedEntryImpl> impl);
  pylTypedEntry(const pylTypedEntry&) = delete;
  pylTypedEntry& operator=(const pylTypedEntry&) = delete;

  // For the public classes' own sources, where Impl is complete.
  template <class Impl>
  Impl& implAs() const {
    return static_cast<Impl&>(*impl_);
  }
  template <class Impl>
  static std::unique_ptr<pylTypedEntryImpl> copyOf(const pylTypedEntry& other) {
    return std::make_unique<Impl>(other.implAs<Impl>());
  }
  template <class Impl>
  void assignFrom(const pylTypedEntry& other) {
    implAs<Impl>() = other.implAs<Impl>();
  }

 private:
  std::unique_ptr<pylTypedEntryImpl> impl_;
};
