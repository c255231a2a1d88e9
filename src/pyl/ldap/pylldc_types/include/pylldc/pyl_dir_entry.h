// pylDirEntry: the abstract base of the public typed entry classes. The
// directory interface reads and writes entries through its operations
// (schemaType, getName, setConvert, attr_export, attr_import), so a program
// may also pass an entry class of its own.
#pragma once

#include <cstdint>

#include "pylldc/pyl_dir_export.h"
#include "pylldc/pyl_entry_types.h"

struct PYLXCTL;
class pylEntryConverter;

class PYLDIR_EXPORT pylDirEntry {
 public:
  pylDirEntry() = default;
  pylDirEntry(const pylDirEntry&) = default;
  pylDirEntry& operator=(const pylDirEntry&) = default;
  virtual ~pylDirEntry() = default;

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
  // The converter is the directory interface's: it binds one for the
  // length of a read or write.
  virtual void setConvert(PYLXCTL* ctl, pylEntryConverter* converter) = 0;
  virtual bool attr_export(PYLXCTL* ctl) = 0;
  virtual bool attr_import(PYLXCTL* ctl) = 0;
};
