// pylFreeFormImpl: one directory entry in memory with no schema: a DN, an
// object class and the attribute list. Base of every typed entry.
//
// While CN management is on, the "cn" attribute follows the CN of the DN and
// callers cannot add, remove or set "cn" themselves. Arrays the entry hands
// out stay owned by it until the next call of the same operation, an
// assignment or its destruction. No operation throws or locks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "pylldci/entry_model/pyl_attrib_list.h"
#include "pylldci/entry_model/pyl_text_array.h"
#include "pylldci/entry_model/vela_string.h"
#include "pylldci_export.h"

struct st_ldapcext;
struct ldapmsg;
struct ldapmod;
struct PYLXCTL;

class PYLLDCI_EXPORT pylFreeFormImpl {
 public:
  pylFreeFormImpl() : pylFreeFormImpl(true) {}
  explicit pylFreeFormImpl(bool manageCn);
  // DN and object class from the texts; objectClass is stored as an
  // attribute and, with CN management on, the DN's CN as "cn".
  pylFreeFormImpl(const char* dn, const char* objectclass, bool manageCn);
  // The DN and every attribute of one entry of a search result.
  pylFreeFormImpl(st_ldapcext* ld, ldapmsg* entry, bool manageCn);
  pylFreeFormImpl(const pylFreeFormImpl& other);
  pylFreeFormImpl& operator=(const pylFreeFormImpl& other);
  virtual ~pylFreeFormImpl();

  // Reads an object of the flat-file store (anything with isIncomplete,
  // getDn, getObjectClass and firstAttribute); an incomplete object leaves
  // the entry empty.
  template <class FlatFileObject>
  void loadFlatFileObject(const FlatFileObject* object);

  // Equal when DN and object class are equal byte for byte.
  bool operator==(const pylFreeFormImpl& other) const;
  bool operator!=(const pylFreeFormImpl& other) const { return !(*this == other); }
  bool operator<(const pylFreeFormImpl&) const { return false; }
  bool operator>(const pylFreeFormImpl&) const { return false; }
  bool operator<=(const pylFreeFormImpl& other) const { return *this == other; }
  bool operator>=(const pylFreeFormImpl& other) const { return *this == other; }

  const char* getDN() const { return dn_.c_str(); }
  const char* getObjectclass() const { return objectclass_.c_str(); }
  virtual bool setDN(const char* dn);
  bool setObjectclass(const char* objectclass);
  bool cnManaged() const { return cnManaged_; }
  void manageCn(bool on);
  bool isNULL() const;
  // Prints the entry to the standard output; secret values masked.
  void Display() const;
  // "objectclass=<escaped object class>", allocated with new[]; the caller
  // deletes it. Null when memory runs out.
  char* filter() const;

  // Number of distinct attribute names (letter case makes names distinct);
  // -1 when the names cannot be built.
  int countAttrs();
  // The distinct names, null-terminated.
  const char** getAttrNames();
  int getAttrCount(const char* name) const;
  // Copies of every value of the name, null-terminated; null for a null name.
  const char** getAttrValue(const char* name);
  // The index-th name (from 1) with its values.
  bool getAttribute(int index, const char*& name, const char**& values);
  // The index-th list element (from 1), its own texts.
  bool getSingleAttr(int index, const char*& name, const char*& value) const;

  virtual bool addAttr(const char* name, const char** values);
  virtual bool removeAttr(const char* name);
  virtual bool setAttrValue(const char* name, const char** values);

  // Fills one modification with operation op per attribute name (case
  // variants of a name folded into one, holding all its values) into mods,
  // which has room for countAttrs() + 1 pointers. Release with
  // pylFreeLdapMods(mods, false).
  bool copyAttrsTo(ldapmod**& mods, int op);
  // A new array of delete modifications for the names this entry has and
  // newEntry lacks (ignoring case); mods is left alone when there are none.
  // Release with pylFreeLdapMods(mods, true).
  bool getAttrsToDelete(ldapmod**& mods, const pylFreeFormImpl& newEntry);

  virtual bool attr_export(PYLXCTL*) { return true; }
  virtual bool attr_import(PYLXCTL*) { return true; }

  // The attribute list (never null).
  pylAttribList& attributes() { return *list_; }
  const pylAttribList& attributes() const { return *list_; }

 protected:
  // Replaces the list by an empty one.
  void clearAttributes();
  // The CN of the DN, unescaped; empty when the DN does not begin with "cn=".
  velaString extractCN() const;
  // Adds the DN's CN as a "cn" value unless present (ignoring case).
  bool addCN();

 private:
  bool refusesName(const char* name) const;
  bool namesStale() const;
  // One name per attribute, ignoring letter case, in order of appearance.
  std::vector<const char*> foldedNames() const;
  void traceCnManagement() const;

  pylTextArray values_;
  pylTextArray names_;
  bool cnManaged_;
  std::optional<uint64_t> namesStamp_;  // list change count the names were built at
  int attributeCount_ = 0;
  velaString dn_;
  velaString objectclass_;
  std::unique_ptr<pylAttribList> list_;
};

// Frees modifications built by copyAttrsTo (ownsArray false: the records
// only) or getAttrsToDelete (ownsArray true: the array too).
PYLLDCI_EXPORT void pylFreeLdapMods(ldapmod** mods, bool ownsArray);

template <class FlatFileObject>
void pylFreeFormImpl::loadFlatFileObject(const FlatFileObject* object) {
  clearAttributes();
  dn_.erase();
  objectclass_.erase();
  if (object && !object->isIncomplete()) {
    list_->appendFlatFileChain(object->firstAttribute());
    dn_ = object->getDn();
    objectclass_ = object->getObjectClass();
  }
  if (cnManaged_ && extractCN().empty()) cnManaged_ = false;
  traceCnManagement();
}
