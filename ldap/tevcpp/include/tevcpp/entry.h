// A directory entry: its DN and its attributes.
#pragma once

#include <string>

#include "tevcpp/attribute_set.h"
#include "tevcpp/element.h"
#include "tevcpp/library_access.h"
#include "tevcpp/memory.h"
#include "tevcpp_export.h"

class TEVCPP_EXPORT DEntry : public DElement, public TaggedObject {
 public:
  using TaggedObject::operator new;
  using TaggedObject::operator delete;

  // The DN, owned by the entry, or null.
  const char* getDN() const { return dn; }
  // Takes attribute over (making the set when needed); false for null or a
  // name the entry already has, and the caller keeps it.
  bool addAttribute(Attribute* attribute);
  Attribute* getAttribute(const char* name);
  AttributeSet* getAttributeSet() const { return attributes; }
  // A compact dump; free it with DConnection::freeString.
  char* ToString() const;
  // The dump at an indent, in the compact or the block form.
  std::string dumpText(int indent, bool compact) const;

 private:
  TEVCPP_LIBRARY_ACCESS
  DEntry();
  explicit DEntry(const char* entryDn);
  DEntry(const char* entryDn, AttributeSet* set);  // takes set over
  ~DEntry() override;

  bool setDN(const char* entryDn);
  AttributeSet* getValues() const { return attributes; }
  bool setValues(AttributeSet* set);
  Attribute* getBaseAttribute(const char* name) { return getAttribute(name); }
  int size() const;
  // A deep copy in memory of the given kind.
  DEntry* copy(Mem mem) const;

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

  char* dn = nullptr;
  AttributeSet* attributes = nullptr;
};
