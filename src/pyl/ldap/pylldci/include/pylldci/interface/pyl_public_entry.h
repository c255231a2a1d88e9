// pylDirEntry: the abstract base of the public typed entry classes. The
// directory interface reads and writes entries through it; each public
// class passes every operation on to its own implementation object.
#pragma once

#include <cstdint>

#include "pylldci/entry_model/pyl_entry_types.h"
#include "pylldci_export.h"

struct PYLXCTL;
class pylEntry;
class pylEntryConverter;

class PYLLDCI_EXPORT pylDirEntry {
 public:
  pylDirEntry() = default;
  pylDirEntry(const pylDirEntry&) = default;
  pylDirEntry& operator=(const pylDirEntry&) = default;
  virtual ~pylDirEntry();

  virtual pylEntryType schemaType() const = 0;
  virtual bool unset(pylAttributeType type) = 0;
  virtual bool isSet(pylAttributeType type) const = 0;
  virtual bool isValid() const = 0;
  virtual bool setAttrValue(const char* name, const char** values) = 0;
  virtual const char** getAttrValue(const char* name) = 0;
  virtual const char* getName() const = 0;
  virtual bool setName(const char* name) = 0;
  virtual const char* description() const = 0;
  virtual bool setDescription(const char* text) = 0;
  virtual int32_t version(bool found) const = 0;
  virtual int unknowns(char*** names, char*** values) = 0;
  virtual void setConvert(PYLXCTL* ctl, pylEntryConverter* converter) = 0;
  virtual bool attr_export(PYLXCTL* ctl) = 0;
  virtual bool attr_import(PYLXCTL* ctl) = 0;
};
