// A dictionary: named text settings, each kept as one value "name=value" of
// the multi-valued attribute "entry", in text order.
//
// A setting is found by its whole name, ignoring case: the text before the
// first "=", or the whole text when a value read from the directory has no
// "=" (its value is then the empty text). Texts may be of any length.
#pragma once

#include "pylldci/entry_model/pyl_text_array.h"
#include "pylldci/typed_entries/pyl_typed_entry.h"

class PYLLDCI_EXPORT pylDictionaryImpl : public pylTypedEntryImpl {
 public:
  pylDictionaryImpl();
  // A copy holds no handed-out arrays until it hands some out.
  pylDictionaryImpl(const pylDictionaryImpl& other) : pylTypedEntryImpl(other) {}
  pylDictionaryImpl& operator=(const pylDictionaryImpl& other);

  int numEntries() const { return valueCount(m_sciEntry); }
  // The value of the first setting of that name, pointing into the stored
  // text; null when there is none.
  const char* getEntryValue(const char* name) const;
  // Replaces every setting of that name by name=value, or adds it.
  bool setEntry(const char* name, const char* value);
  // Removes the index-th (from 0) setting of that name.
  bool removeEntry(const char* name, int index);
  // The names (and values) of every setting in list order, in arrays owned
  // by the entry until the next call of the same operation; the count (0
  // leaves the out-arguments alone).
  int getAllEntryNames(char*** names);
  int getAllEntries(char*** names, char*** values);
  // Sets the count pairs in order; false at the first pair that cannot be
  // set (null texts included), the pairs before it staying set.
  bool setAllEntries(char** names, char** values, int count);

 private:
  static constexpr char m_sccDelimiter = '=';
  static constexpr uint32_t m_sciEntry = 0, m_sciNumAttrs = 1;

  void sortImportedLists() override { sortValues(m_sciEntry); }
  // The list element of the index-th setting named name, or null.
  pylAttribListEntry* findSetting(const char* name, int index) const;

  pylTextArray names_;
  pylTextArray allNames_;
  pylTextArray allValues_;
};
