// The context record of a repository: below "dc=Context," of the root DN,
// it names the common part of the root DN ("commonroot") and the namespace
// the repository works in ("namespace").
#pragma once

#include <memory>
#include <string>

#include "vobcore/holder.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore_export.h"

class VOBCORE_EXPORT VobContextStanza {
 public:
  using Value = VobTypeHolder<std::u16string>;

  // A new record "cn=<name>,dc=Context,<root DN>" whose "cn" is the name.
  VobContextStanza(const std::u16string& name, const std::u16string& rootDn);
  // An empty record of that DN (UTF-8), to read an existing one into.
  explicit VobContextStanza(const char* dn);
  // Copying moves the free form: the source is left without one.
  VobContextStanza(VobContextStanza& source) : m_freeForm(std::move(source.m_freeForm)) {}
  VobContextStanza(VobContextStanza&& source) : VobContextStanza(source) {}
  VobContextStanza& operator=(VobContextStanza& source);
  VobContextStanza& operator=(VobContextStanza&& source) { return *this = source; }
  ~VobContextStanza();

  Value commonRoot() const { return getValue("commonroot"); }
  void setCommonRoot(const Value& value) { setValue("commonroot", value); }
  Value nameSpace() const { return getValue("namespace"); }
  void setNamespace(const Value& value) { setValue("namespace", value); }

  // The record's free form, for the directory adapter; VOBRC_INTERNAL_ERROR
  // when it was moved away.
  VobFreeForm& getFreeForm();

 protected:
  // The first value, set; an absent attribute or one without values gives
  // a holder without a value. Without a free form raises VOBRC_INTERNAL_ERROR.
  Value getValue(const char* name) const;
  // One value, or none for a holder without a value.
  void setValue(const char* name, const Value& value);

 private:
  void init(const char* dn);

  std::unique_ptr<VobFreeForm> m_freeForm;
};
