// One directory entry in memory: its DN, object class and attributes, each
// a name with a list of 8-bit texts (UTF-8, the directory's form). The
// attributes the entry's kind declares are "known": found without regard to
// ASCII case and the only ones written back. Every other attribute read from
// the directory is kept apart, as "unknown", under its name as given.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vobcore_export.h"

using VobAttrValueList = std::vector<std::string>;
// Ordered by byte comparison.
using VobAttrMap = std::map<std::string, VobAttrValueList>;

// The interface stanzas read and write. It has no state.
class VOBCORE_EXPORT VobFreeForm {
 public:
  virtual ~VobFreeForm() = default;
  virtual const std::string& getDn() const = 0;
  virtual void setDn(const std::string& dn) = 0;
  virtual const std::string& getObjectclass() const = 0;
  virtual void setObjectclass(const std::string& objectclass) = 0;
  // The known attribute's values, or null when the name is not known.
  virtual const VobAttrValueList* getAttrValues(const std::string& name) const = 0;
  // Replaces a known attribute's values; false, changing nothing, for a
  // name that is not known.
  virtual bool setAttrValues(const std::string& name, const VobAttrValueList& values) = 0;
  virtual const VobAttrMap& getUnknownAttrs() const = 0;
  virtual const VobAttrMap& getKnownAttrs() const = 0;

  // setAttrValues with the one value.
  bool setAttrValue(const std::string& name, const std::string& value);

 protected:
  VobFreeForm() = default;
  VobFreeForm(const VobFreeForm&) = default;
  VobFreeForm& operator=(const VobFreeForm&) = default;
};

// The only implementation, the one the directory adapter reads into and
// writes from. Known names are kept folded to lower case.
class VOBCORE_EXPORT VobFreeFormAdapter : public VobFreeForm {
 public:
  VobFreeFormAdapter() = default;
  // Each name of the map, folded to lower case, becomes a known attribute;
  // of two names that fold alike the later one's values win.
  explicit VobFreeFormAdapter(const VobAttrMap& attributes);

  const std::string& getDn() const override { return m_dn; }
  void setDn(const std::string& dn) override { m_dn = dn; }
  const std::string& getObjectclass() const override { return m_objectclass; }
  void setObjectclass(const std::string& objectclass) override { m_objectclass = objectclass; }
  const VobAttrValueList* getAttrValues(const std::string& name) const override;
  // Stores a copy in which every "\r\n" became "\n".
  bool setAttrValues(const std::string& name, const VobAttrValueList& values) override;
  const VobAttrMap& getUnknownAttrs() const override { return m_unknownAttrs; }
  const VobAttrMap& getKnownAttrs() const override { return m_knownAttrs; }

  // The number of values getAttrValues gives (0 for none).
  int getAttrCount(const std::string& name) const;
  VobAttrMap& knownAttrs() { return m_knownAttrs; }
  VobAttrMap& unknownAttrs() { return m_unknownAttrs; }

 protected:
  // For the directory adapter, which sorts what it reads into the two maps.
  friend class VobLDAPDirInterfaceAdapter;
  bool isKnownAttr(const std::string& name) const;
  // Stores the values unchanged under the name exactly as given.
  void setUnknownAttrValues(const std::string& name, const VobAttrValueList& values);

 private:
  std::string m_dn;
  std::string m_objectclass;
  VobAttrMap m_knownAttrs;
  VobAttrMap m_unknownAttrs;
};
