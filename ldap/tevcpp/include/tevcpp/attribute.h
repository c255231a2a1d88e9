// One attribute: a name and its ordered values (ints, longs, binary values
// or texts).
#pragma once

#include <cstdint>
#include <string>

#include "tevcpp/dlist.h"
#include "tevcpp/library_access.h"
#include "tevcpp/memory.h"
#include "tevcpp_export.h"

struct berval;

class TEVCPP_EXPORT Attribute : public TaggedObject {
 public:
  // The name, owned by the attribute, or null.
  const char* getName() const { return name; }
  // Append a copy of the value; the caller keeps its own.
  bool addValue(const Dbinary* binary);
  bool addValue(const char* text);
  // New lists of the values' binary or text forms (values without such a
  // form are left out), or null when none has one. Free with deleteObject.
  DList* getBinaryValues() const;
  DList* getStringValues() const;
  // Remove the first equal value: binary by length and bytes, texts
  // ignoring case.
  bool removeValue(const Dbinary* binary);
  bool removeValue(const char* text);
  int size() const;
  // A compact dump; free it with DConnection::freeString.
  char* ToString() const;
  // The dump at an indent, in the compact or the block form.
  std::string dumpText(int indent, bool compact) const;

 private:
  TEVCPP_LIBRARY_ACCESS
  friend class AttributeSet;
  friend class CompareAttrNames;
  Attribute() = default;
  explicit Attribute(const char* attributeName);
  Attribute(const char* attributeName, Dbinary* binary);  // takes binary over
  Attribute(const char* attributeName, int number);
  Attribute(const char* attributeName, long number);
  Attribute(const char* attributeName, const char* text);
  ~Attribute();
  Attribute(const Attribute&) = delete;
  Attribute& operator=(const Attribute&) = delete;

  bool setName(const char* attributeName);
  const char* getBaseName() const { return name; }
  DList* getValues() const { return values; }
  bool setValues(DList* list);
  bool addValue(int number);
  bool addValue(long number);
  // Appends a value item the attribute takes over.
  bool addValueItem(void* itemValue, int itemType);
  DList* getValuesOfType(int itemType) const;
  DList* getIntValues() const { return getValuesOfType(DLIST_INT); }
  DList* getLongValues() const { return getValuesOfType(DLIST_LONG); }
  bool removeValue(int number);
  bool removeValue(long number);
  bool hasValue(int itemType, const void* wanted);
  bool hasOnlyStringValues() const;
  int32_t attrcmp(const Attribute* other, bool ascending) const;
  berval** getBerVal() const { return berValues; }
  bool setBerVal(berval** array);
  // A copy of name and values in memory of the given kind.
  Attribute* copy(Mem mem) const;

  DListItem* getFirstValueItem();
  DListItem* getNextValueItem();
  DListItem* getPreviousValueItem();
  DListItem* getLastValueItem();
  void* getValue() const;
  void* getFirstValue();
  void* getNextValue();
  void* getPreviousValue();
  void* getLastValue();
  void resetToBegin();
  void resetToEnd();

  char* name = nullptr;
  DList* values = nullptr;
  berval** berValues = nullptr;
};
