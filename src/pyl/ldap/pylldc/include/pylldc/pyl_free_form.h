// pylFreeForm: the public schema-less directory entry (a DN, an object
// class and named attributes with lists of values). It owns one
// implementation object and passes every operation on to it. The
// constructors from an LDAP result, a stored flat-file object or an
// implementation object serve the directory's own layers; the types they
// take stay opaque here.
#pragma once

#include <memory>

#include "pylldc_export.h"

struct PYLXCTL;
struct st_ldapcext;
struct ldapmsg;
struct ldapmod;
class FFObject;
class pylFreeFormImpl;
class pylDirInterface;

class PYLLDC_EXPORT pylFreeForm final {
 public:
  pylFreeForm();
  explicit pylFreeForm(bool manageCn);
  pylFreeForm(const char* dn, const char* objectclass, bool manageCn);
  pylFreeForm(st_ldapcext* ld, ldapmsg* entry, bool manageCn);
  pylFreeForm(const FFObject* object, bool manageCn);
  explicit pylFreeForm(const pylFreeFormImpl& impl);
  pylFreeForm(const pylFreeForm& other);
  pylFreeForm& operator=(const pylFreeForm& other);
  ~pylFreeForm();

  bool operator==(const pylFreeForm& other) const;
  bool operator!=(const pylFreeForm& other) const { return !(*this == other); }
  // Entries have no order: <= and >= are ==, < and > are always false.
  bool operator<=(const pylFreeForm& other) const { return *this == other; }
  bool operator>=(const pylFreeForm& other) const { return *this == other; }
  bool operator<(const pylFreeForm&) const { return false; }
  bool operator>(const pylFreeForm&) const { return false; }

  bool cnManaged() const;
  void manageCn(bool on);
  bool isNULL() const;
  void Display() const;
  const char* getDN() const;
  bool setDN(const char* dn);
  const char* getObjectclass() const;
  bool setObjectclass(const char* objectclass);
  // "objectclass=<class>", new[]; the caller deletes it with delete[].
  char* filter() const;
  int countAttrs();
  bool getAttribute(int position, const char*& name, const char**& values);
  int getAttrCount(const char* name) const;
  const char** getAttrValue(const char* name);
  bool addAttr(const char* name, const char** values);
  bool removeAttr(const char* name);
  bool setAttrValue(const char* name, const char** values);
  const char** getAttrNames();
  bool copyAttrsTo(ldapmod**& mods);

  // A free-form entry converts nothing: both do nothing and return true.
  virtual bool attr_export(PYLXCTL* ctl);
  virtual bool attr_import(PYLXCTL* ctl);

 private:
  // The interface hands the implementation object to its own.
  friend class pylDirInterface;

  std::unique_ptr<pylFreeFormImpl> impl_;
};
