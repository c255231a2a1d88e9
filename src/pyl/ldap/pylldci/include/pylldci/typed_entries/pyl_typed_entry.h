// pylTypedEntryImpl: the shape every typed entry shares. It knows its entry
// type, table and failure-trace codes, and does the type's part of export,
// import, unset and validation; the typed classes add their accessors,
// built from the member helpers below (members addressed by row index of
// the type's table).
#pragma once

#include <cstdint>
#include <span>

#include "pylldci/entry_model/pyl_dir_entry.h"
#include "pylldci/typed_entries/pyl_option_words.h"
#include "pylldci/typed_entries/pyl_route_def.h"
#include "pylldci_export.h"

// A stored keyword of an enumeration member and the value it stands for.
struct pylKeyword {
  int32_t value;
  const char* word;
};

// Failure-trace event codes of a type's export and import.
struct pylEntryEventCodes {
  uint32_t exportCode;
  uint32_t importCode;
};

class PYLLDCI_EXPORT pylTypedEntryImpl : public pylDirEntryImpl {
 public:
  pylEntryType schemaType() const override { return type_; }
  // Removes the member (every value of a multi-valued one) named by t when
  // the type's table has a row of that name that is not required; other
  // values go to the base.
  bool unset(pylAttributeType t) override;
  // The base members, then the type's members in table order, then the
  // unknown attributes. False without a converter.
  bool attr_export(PYLXCTL* ctl) override;
  // Reads the converter's entry, loads the base and the type's members
  // (absent ones take their defaults) and validates. False without a
  // converter or when a member cannot be loaded.
  bool attr_import(PYLXCTL* ctl) override;

 protected:
  pylTypedEntryImpl(pylEntryType type, uint32_t numAttrs, pylEntryEventCodes events);

  // The base rule and every required member present; stored as the valid
  // flag.
  bool validate() override;
  // Orders the multi-valued members the type keeps sorted, after an import.
  virtual void sortImportedLists() {}
  // Whether unset may remove the member of the row (all by default).
  virtual bool unsetHandles(uint32_t) const { return true; }

  // Writes "Bad input received" (or message) as an error note; false.
  static bool refuse(const char* message = "Bad input received");
  // Writes "NULL pointer received as input."; 0.
  static int refuseNullOutput();

  const char* rowName(uint32_t index) const;
  // The member's text, null when absent.
  const char* memberText(uint32_t index) const { return member(index + m_sciBaseOffset); }
  // The member's text, or absent when it has none.
  const char* text(uint32_t index, const char* absent = "") const;
  // Stores s through setMember with the type's table selected.
  bool store(uint32_t index, const char* s);
  // store, refusing null with the message.
  bool setText(uint32_t index, const char* s, const char* message = "Bad input received");
  // The leading decimal number of the text; absent when there is none (and
  // for the empty text when emptyIsAbsent).
  int32_t number(uint32_t index, int32_t absent, bool emptyIsAbsent = false) const;
  bool setNumber(uint32_t index, int32_t value);
  // True when the text begins with word, ignoring case.
  bool beginsWith(uint32_t index, const char* word) const;
#if __cplusplus >= 202002L  // the helpers over std::span, which C++17 lacks
  // The value of the first keyword the text begins with (ignoring case);
  // other for an absent member or no match.
  int32_t keyword(uint32_t index, std::span<const pylKeyword> words, int32_t other) const;
  // Stores the keyword of value, or other for a value without one; with
  // other null such a value stores nothing and gives false.
  bool setKeyword(uint32_t index, int32_t value, std::span<const pylKeyword> words,
                  const char* other);
  // Flag-word sets: -1 for an absent or empty member. The setter refuses a
  // negative set and writes emptyWord for the empty one.
  int32_t optionWords(uint32_t index, std::span<const pylOptionWord> words) const;
  bool setOptionWords(uint32_t index, int32_t set, std::span<const pylOptionWord> words,
                      const char* emptyWord);
#endif
  // Audit members: "none" (any case, as a prefix) reads as the empty text,
  // and the empty text is stored as "none".
  const char* auditText(uint32_t index) const;
  bool setAuditText(uint32_t index, const char* s);

  // The shared enumerations: "ete"/"component" (else off), "on" (else off),
  // "aggregate"/"detail" (else none), "rpc" (else local).
  pylEtoEType endToEndOf(uint32_t index) const;
  bool setEndToEndOf(uint32_t index, pylEtoEType control);
  bool switchOf(uint32_t index) const;
  bool setSwitchOf(uint32_t index, bool on);
  pylPerfControlType perfControlOf(uint32_t index) const;
  bool setPerfControlOf(uint32_t index, pylPerfControlType control);
  pylConnectionType connectionOf(uint32_t index) const;
  bool setConnectionOf(uint32_t index, pylConnectionType type);

  // Queue members: fills queue from the three members (a high name that
  // begins with defaultHi passed as the empty text) and returns it.
  pylRouteDef& queueFromMembers(pylRouteDef& queue, uint32_t lo, uint32_t hi, uint32_t subnet,
                                const char* defaultHi = nullptr) const;
  // Copies from into own and the three members (an empty high name stored
  // as emptyHi when given); an incomplete route definition empties the
  // members that are present and gives false.
  bool setQueueMembers(pylRouteDef& own, const pylRouteDef& from, uint32_t lo, uint32_t hi,
                       uint32_t subnet, const char* emptyHi = nullptr);

  // The values of a multi-valued member, positions from 0 in list order.
  int valueCount(uint32_t index) const;
  const char* valueAt(uint32_t index, int position) const;
  // The three below refuse a null text or negative position with "Bad
  // input received".
  // Adds a known value behind the first one and sorts them (as text, or by
  // leading number); the sort's result, or true for a first value.
  bool addValue(uint32_t index, const char* value, bool numericOrder = false);
  // Removes the first value that begins with prefix (ignoring case).
  bool removeValueBeginning(uint32_t index, const char* prefix);
  bool removeValueAt(uint32_t index, int position);
  void sortValues(uint32_t index, bool numericOrder = false);
  // Removes the member with every value; false when it has none.
  bool removeValues(uint32_t index);

 private:
  const pylAttrVersion* table() const { return pylAttribTableFor(type_); }
  pylAttribListEntry* valueEntryAt(uint32_t index, int position) const;

  pylEntryType type_;
  pylEntryEventCodes events_;
  uint32_t ownAttrs_;
};
