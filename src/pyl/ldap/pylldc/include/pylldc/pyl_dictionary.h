// pylDictionary: the public Dictionary entry; every operation is its
// implementation object's.
#pragma once

#include "pylldc/pyl_typed_entry.h"
#include "pylldc_export.h"

class pylDictionaryImpl;

class PYLLDC_EXPORT pylDictionary : public pylTypedEntry {
 public:
  pylDictionary();
  ~pylDictionary() override;
  pylDictionary(const pylDictionary& other);
  pylDictionary& operator=(const pylDictionary& other);

  int numEntries() const;
  const char* getEntryValue(const char* name) const;
  bool setEntry(const char* name, const char* value);
  bool removeEntry(const char* name, int index);
  int getAllEntryNames(char*** names);
  int getAllEntries(char*** names, char*** values);
  bool setAllEntries(char** names, char** values, int count);

 private:
  pylDictionaryImpl& impl() const;
};
