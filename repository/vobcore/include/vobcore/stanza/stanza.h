// A stanza: the in-memory form of one repository entry, an identifier and
// the entry's free form (DN, object class, attributes). Values are UTF-8 in
// the free form and UTF-16 through the stanza.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "vobcore/id.h"
#include "vobcore/stanza/free_form.h"
#include "vobcore_export.h"
#include "vobutil/rtti.h"

class VOBCORE_EXPORT VobStanza : public VobRttiBase {
  VOB_RTTI_DECLARE(VobStanza);

 public:
  // A stanza of the identifier, without a free form yet.
  explicit VobStanza(const VobId& id) : m_id(id) {}
  // Copying moves the free form: the source is left without one (the
  // identifier and the required-attributes flag are copied).
  VobStanza(VobStanza& source);
  VobStanza(VobStanza&& source) : VobStanza(source) {}
  VobStanza& operator=(VobStanza& source);
  VobStanza& operator=(VobStanza&& source) { return *this = source; }
  ~VobStanza() override;

  // The first value of the attribute; empty when absent or without values.
  // Without a free form raises VOBRC_INTERNAL_ERROR.
  std::u16string getAttrValue(const char* name, bool required) const;
  // Replaces all values by the one value (VOBRC_INTERNAL_ERROR without a
  // free form).
  void setAttrValue(const char* name, const std::u16string& value);
  // The attribute exists with at least one value.
  bool hasAttrValue(const char* name) const;

  std::u16string cn() const { return getAttrValue("cn", true); }
  std::u16string objectclass() const { return getAttrValue("objectclass", true); }
  std::u16string version() const { return getAttrValue("version", false); }
  void setVersion(const std::u16string& version) { setAttrValue("version", version); }
  std::u16string compatVersion() const { return getAttrValue("compatver", false); }
  void setCompatVersion(const std::u16string& version) { setAttrValue("compatver", version); }
  std::u16string description() const { return getAttrValue("description", false); }
  void setDescription(const std::u16string& text) { setAttrValue("description", text); }

  // May be null.
  VobFreeForm* getFreeForm() const { return m_freeForm.get(); }
  // Takes the free form over, deleting the previous one.
  void setFreeForm(VobFreeForm* form);
  void setFreeForm(std::unique_ptr<VobFreeForm> form);
  const VobId& id() const { return m_id; }
  void setId(const VobId& id) { m_id = id; }
  // Marks the stanza as checked for its required attributes; nothing in
  // the storage layer reads the mark.
  void checkRequiredAttributes(bool checked) { m_requiredAttrs = checked; }
  bool requiredAttributesChecked() const { return m_requiredAttrs; }

  // "Version(" version ") Description(" description ")".
  virtual std::u16string toString() const;

 protected:
  VobStanza() = default;

 private:
  std::unique_ptr<VobFreeForm> m_freeForm;
  VobId m_id;
  bool m_requiredAttrs = false;
};

// Writes the stanza's toString text.
VOBCORE_EXPORT std::ostream& operator<<(std::ostream& os, const VobStanza& stanza);

// The entry of a namespace.
class VOBCORE_EXPORT VobNamespaceStanza : public VobStanza {
  VOB_RTTI_DECLARE(VobNamespaceStanza);

 public:
  VobNamespaceStanza() = default;
  explicit VobNamespaceStanza(const VobId& id) : VobStanza(id) {}
  // "NamespaceStanza{ " the stanza's text " }".
  std::u16string toString() const override;
};

// Gives a new attribute map the attributes every stored object has: "cn",
// "objectclass" (the class appended), "version" ("320" appended) and
// "description"; existing values stay.
VOBCORE_EXPORT void setCommonAttributes(VobAttrMap& attributes, const char* objectClass);
// The directory format version, "320".
VOBCORE_EXPORT const char16_t* vobLdapVersion();
