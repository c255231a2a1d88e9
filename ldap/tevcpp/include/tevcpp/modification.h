// Changes to an entry: an ordered set of (operation, attribute) pairs.
#pragma once

#include <string>

#include "tevcpp/library_access.h"
#include "tevcpp_export.h"

class Attribute;
class DList;
class DListItem;

// Operation codes, those of the LDAP modify request.
enum ModificationOp : int {
  MOD_OP_ADD = 0,      // add the attribute's values
  MOD_OP_DELETE = 1,   // delete its values, or the whole attribute without values
  MOD_OP_REPLACE = 2,  // replace all values
};

class TEVCPP_EXPORT Modification {
 public:
  int getOp() const { return op; }
  // The attribute, still owned by the modification.
  Attribute* getAttribute() const { return attribute; }
  // A block dump; free it with DConnection::freeString.
  char* ToString() const;
  // The dump at an indent, in the compact or the block form.
  std::string dumpText(int indent, bool compact) const;

 private:
  TEVCPP_LIBRARY_ACCESS
  Modification() = default;
  Modification(int operation, Attribute* attr) : op(operation), attribute(attr) {}
  ~Modification();
  Modification(const Modification&) = delete;
  Modification& operator=(const Modification&) = delete;

  bool setOp(int operation) {
    op = operation;
    return true;
  }
  bool setAttribute(Attribute* attr);

  int op = MOD_OP_REPLACE;
  Attribute* attribute = nullptr;
};

class TEVCPP_EXPORT ModificationSet {
 public:
  // Appends (operation, attribute); the set takes attribute over.
  bool add(int operation, Attribute* attribute);
  // The modification at index, still owned by the set, or null.
  Modification* elementAt(int index);
  // Removes every modification of that attribute name (case ignored).
  bool remove(const char* attributeName);
  bool removeElementAt(int index);
  int size() const;
  // A compact dump; free it with DConnection::freeString.
  char* ToString() const;
  // The dump at an indent, in the compact or the block form.
  std::string dumpText(int indent, bool compact) const;

 private:
  TEVCPP_LIBRARY_ACCESS
  ModificationSet() = default;
  ~ModificationSet();
  ModificationSet(const ModificationSet&) = delete;
  ModificationSet& operator=(const ModificationSet&) = delete;

  Modification* getFirstModification();
  Modification* getNextModification();
  Modification* getPreviousModification();
  Modification* getLastModification();
  Modification* getModification() const;
  Attribute* getFirstAttribute();
  Attribute* getNextAttribute();
  Attribute* getPreviousAttribute();
  Attribute* getLastAttribute();
  Attribute* getAttribute() const;
  DListItem* getFirstModificationItem();
  DListItem* getNextModificationItem();
  DListItem* getPreviousModificationItem();
  DListItem* getLastModificationItem();
  void resetToBegin();
  void resetToEnd();
  bool addModification(Modification* modification, int itemType);
  DList* getValues() const { return values; }
  bool setValues(DList* list);

  DList* values = nullptr;
};
