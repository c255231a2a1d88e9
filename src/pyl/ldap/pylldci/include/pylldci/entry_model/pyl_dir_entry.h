// pylDirEntryImpl: the common base of the typed directory entries. It adds
// to the free-form entry the members of an attribute table (addressed by
// row index), the base members cn, description and version, the binding to
// a converter and the base steps of export and import.
//
// Members are looked up in the attribute list on every read, so a value
// changed or removed through the free-form operations is never read stale.
#pragma once

#include <cstdint>

#include "pylldc/pyl_entry_types.h"
#include "pylldci/entry_model/pyl_attrib_tables.h"
#include "pylldci/entry_model/pyl_entry_converter.h"
#include "pylldci/entry_model/pyl_free_form.h"
#include "pylldci/entry_model/pyl_text_array.h"
#include "pylldci_export.h"

class PYLLDCI_EXPORT pylDirEntryImpl : public pylFreeFormImpl {
 public:
  // Indexes of the base table and the offset of a type's members.
  static constexpr uint32_t m_sciCN = 0;
  static constexpr uint32_t m_sciDescription = 1;
  static constexpr uint32_t m_sciVersion = 2;
  static constexpr uint32_t m_sciBaseNumAttrs = 3;
  static constexpr uint32_t m_sciBaseOffset = 3;
  static constexpr const char* m_scszCN = "cn";
  static constexpr const char* m_scszDescription = "description";
  static constexpr const char* m_scszVersion = "version";

  // An entry without members (no name, no table).
  pylDirEntryImpl();
  // An entry with the base members and numAttrs members of its type.
  explicit pylDirEntryImpl(uint32_t numAttrs);
  pylDirEntryImpl(const pylDirEntryImpl& other);
  pylDirEntryImpl& operator=(const pylDirEntryImpl& other);
  ~pylDirEntryImpl() override;

  virtual pylEntryType schemaType() const { return pylETBase; }
  // Removes the member of t; the base handles only description.
  virtual bool unset(pylAttributeType t);
  // True when the list holds the attribute named by t.
  virtual bool isSet(pylAttributeType t) const;
  bool isValid() const { return valid_; }

  // The empty text when unset.
  const char* description() const;
  bool setDescription(const char* s);
  // found: the version read at import; else the stored version as a number.
  int32_t version(bool found) const;
  // The cn, null while none is set.
  const char* getName() const;
  bool setName(const char* s);

  // Copies of the attributes no table row names; the arrays stay owned by
  // the entry until the next call. The count, 0 when there are none.
  int unknowns(char*** names, char*** values);

  // Binds the converter for the following export or import; null unbinds.
  void setConvert(PYLXCTL* ctl, pylEntryConverter* converter);
  bool attr_export(PYLXCTL* ctl) override;
  bool attr_import(PYLXCTL* ctl) override;

 protected:
  virtual bool validate();
  void setValid(bool valid) { valid_ = valid; }
  // True when value begins with word, ignoring case.
  static bool isReservedValue(const char* value, const char* word);
  // Member operations on the row of index in the selected table.
  void selectTable(const pylAttrVersion* table) { currentTable_ = table; }
  const pylAttrVersion* baseTable() const { return baseTable_; }
  bool setMember(uint32_t index, const char* value);
  bool getMember(uint32_t index);
  bool removeMember(uint32_t index);
  bool exportUnknowns();
  // The value of member slot (base members 0 to 2, a type's row i at i + 3),
  // or null when the attribute is absent.
  const char* member(uint32_t slot) const;
  pylEntryConverter* converter() const { return converter_; }

 private:
  const pylAttrRow* currentRow(uint32_t index) const;
  // Visits first and the elements right behind it named name (whole names,
  // ignoring case) until visit returns false.
  template <class Visit>
  void forRun(const char* name, pylAttribListEntry* first, Visit visit);

  bool valid_ = false;
  bool hasMembers_ = false;
  pylEntryConverter* converter_ = nullptr;
  const pylAttrVersion* currentTable_ = nullptr;
  uint32_t numAttrs_ = 0;
  int32_t foundVersion_ = 0;
  pylTextArray unknownNames_;
  pylTextArray unknownValues_;
  const pylAttrVersion* baseTable_ = nullptr;
};
