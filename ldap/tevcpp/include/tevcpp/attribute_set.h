// The ordered attributes of an entry; no two share a name (case ignored).
#pragma once

#include <string>

#include "tevcpp/library_access.h"
#include "tevcpp/memory.h"
#include "tevcpp_export.h"

class Attribute;
class DList;
class DListItem;

class TEVCPP_EXPORT AttributeSet : public TaggedObject {
 public:
  // Takes attribute over; false (the caller keeps it) for null or a name
  // the set already holds.
  bool add(Attribute* attribute);
  // The attribute of that name (case ignored), left under the cursor.
  Attribute* getAttribute(const char* name);
  Attribute* elementAt(int index);
  bool remove(const char* name);
  bool removeElementAt(int index);
  DList* getAttributes() const { return attributes; }
  int size() const;
  // A compact dump; free it with DConnection::freeString.
  char* ToString() const;
  // The dump at an indent, in the compact or the block form.
  std::string dumpText(int indent, bool compact) const;

 private:
  TEVCPP_LIBRARY_ACCESS
  friend class DEntry;
  AttributeSet() = default;
  ~AttributeSet();
  AttributeSet(const AttributeSet&) = delete;
  AttributeSet& operator=(const AttributeSet&) = delete;

  DList* getValues() const { return attributes; }
  bool setValues(DList* list);
  bool addAttribute(Attribute* attribute) { return add(attribute); }
  Attribute* getBaseAttribute(const char* name) { return getAttribute(name); }
  bool removeIt();
  AttributeSet* copy(Mem mem) const;

  DListItem* getFirstAttributeItem();
  DListItem* getNextAttributeItem();
  DListItem* getPreviousAttributeItem();
  DListItem* getLastAttributeItem();
  Attribute* getAttribute() const;
  Attribute* getFirstAttribute();
  Attribute* getNextAttribute();
  Attribute* getPreviousAttribute();
  Attribute* getLastAttribute();
  void resetToBegin();
  void resetToEnd();

  DList* attributes = nullptr;
};
