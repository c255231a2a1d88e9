// Orders of entries for SearchResults::sort.
#pragma once

#include <string>

#include "tevcpp/library_access.h"
#include "tevcpp_export.h"

class DEntry;
class DException;
class DList;

class TEVCPP_EXPORT EntryComparator {
 public:
  // Whether a is greater than b; equal entries give true.
  virtual bool isGreater(DEntry* a, DEntry* b) = 0;
  // A dump; free it with DConnection::freeString.
  virtual char* ToString() const = 0;

 protected:
  TEVCPP_LIBRARY_ACCESS
  EntryComparator() = default;
  friend class SearchResults;
  virtual ~EntryComparator() = default;
  EntryComparator(const EntryComparator&) = delete;
  EntryComparator& operator=(const EntryComparator&) = delete;

 private:
  // The sort's form: whenEqual decides for equal entries.
  virtual bool isGreater(DEntry* a, DEntry* b, bool whenEqual) = 0;
};

// Orders by one attribute (name not empty), by the DNs (name empty), or by
// a list of attributes, each ascending or descending (no name).
class TEVCPP_EXPORT CompareAttrNames : public EntryComparator {
 public:
  bool isGreater(DEntry* a, DEntry* b) override { return isGreater(a, b, true); }
  char* ToString() const override;
  // The dump at an indent, in the compact or the block form.
  std::string dumpText(int indent, bool compact) const;

 private:
  TEVCPP_LIBRARY_ACCESS
  explicit CompareAttrNames(const char* name, bool ascending = true)
      : attrName(name), order(ascending) {}
  explicit CompareAttrNames(DList* names) : attrList(names) {}
  CompareAttrNames(DList* names, DList* orders, DException** error);
  ~CompareAttrNames() override;

  bool isGreater(DEntry* a, DEntry* b, bool whenEqual) override;
  const char* getAttrName() const { return attrName; }
  bool setAttrName(const char* name) {
    attrName = name;
    return true;
  }
  DList* getAttrList() const { return attrList; }
  bool setAttrList(DList* list);
  DList* getOrderList() const { return orderList; }
  bool setOrderList(DList* list);
  bool getOrder() const { return order; }
  bool setOrder(bool ascending) {
    order = ascending;
    return true;
  }
  bool firstFlag() const;
  int compareByAttribute(DEntry* a, DEntry* b, const char* name, bool ascending) const;
  bool listIsGreater(DEntry* a, DEntry* b, bool whenEqual) const;

  const char* attrName = nullptr;  // not owned
  DList* attrList = nullptr;
  DList* orderList = nullptr;
  bool order = true;
};
