// The attribute tables: for every entry type the LDAP attributes it knows,
// with release, required and multi-valued marks and default; and the
// attribute-name table of pylAttributeType values.
//
// The tables are immutable data, built once per process on first use (safe
// from any number of threads) and never changed or freed afterwards.
#pragma once

#include <cstdint>

#include "pylldc/pyl_entry_types.h"
#include "pylldci_export.h"

// One row of a table.
class PYLLDCI_EXPORT pylAttrRow {
 public:
  pylAttrRow() = default;
  pylAttrRow(uint32_t index, const char* name, int32_t release, bool required, bool multiValued,
             const char* defaultValue)
      : index_(index),
        name_(name),
        required_(required),
        release_(release),
        default_(defaultValue),
        multiValued_(multiValued) {}

  uint32_t index() const { return index_; }
  const char* name() const { return name_; }
  bool required() const { return required_; }
  int32_t release() const { return release_; }
  // Null when the row has no default.
  const char* defaultValue() const { return default_; }
  bool multiValued() const { return multiValued_; }
  const pylAttrRow* next() const { return next_; }
  const pylAttrRow* previous() const { return previous_; }
  void setNext(const pylAttrRow* row) { next_ = row; }
  void setPrevious(const pylAttrRow* row) { previous_ = row; }

 private:
  uint32_t index_ = 0;
  const char* name_ = nullptr;
  bool required_ = false;
  int32_t release_ = 0;
  const char* default_ = nullptr;
  bool multiValued_ = false;
  const pylAttrRow* next_ = nullptr;
  const pylAttrRow* previous_ = nullptr;
};

// One table: its rows in the order stored. The texts a row names must live
// as long as the table (the built-in tables use static texts).
class PYLLDCI_EXPORT pylAttrVersion {
 public:
  pylAttrVersion() = default;
  pylAttrVersion(const pylAttrVersion&) = delete;
  pylAttrVersion& operator=(const pylAttrVersion&) = delete;
  ~pylAttrVersion();

  // Appends a row; null for a null name or when memory runs out.
  const pylAttrRow* store(uint32_t index, const char* name, int32_t release, bool required,
                          bool multiValued, const char* defaultValue);
  // The first row with that index, or null.
  const pylAttrRow* find(uint32_t index) const;
  const pylAttrRow* first() const { return first_; }
  const pylAttrRow* last() const { return last_; }

 private:
  pylAttrRow* first_ = nullptr;
  pylAttrRow* last_ = nullptr;
};

// The table of an entry type; the base table for 0, 19 and values outside
// 1 to 20.
PYLLDCI_EXPORT const pylAttrVersion* pylAttribTableFor(pylEntryType type);
// The attribute name of t; null outside 1 to 174.
PYLLDCI_EXPORT const char* pylAttribNameFor(pylAttributeType t);
// Kept for the directory interface's close of the last interface: the
// tables are immutable and live as long as the process, so this does nothing.
PYLLDCI_EXPORT void pylAttribTablesFree();
