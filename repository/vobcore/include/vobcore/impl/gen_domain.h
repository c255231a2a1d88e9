// A generic domain: plain attribute-value entries (a dictionary, message
// descriptions, ...) configured at run time with a container name, an
// object class and the attributes every entry carries. Its identifiers are
// one name directly below the root, written bare; entries live below
// "dc=<container name>,". The owner constructs the domain once, calls
// setStanzaInfo (and maybe setReservedChars), then registerInstance.
#pragma once

#include <string>
#include <vector>

#include "vobcore/impl/domain.h"

class VOBCORE_EXPORT VobGenDomain : public VobDomain {
  VOB_RTTI_DECLARE(VobGenDomain);

 public:
  explicit VobGenDomain(const std::string& name);
  VobGenDomain(const VobGenDomain&) = default;
  VobGenDomain& operator=(const VobGenDomain&) = default;

  // Known attributes: "cn", "objectclass", list 1, "description", list 2.
  // The version text and list 3 are not used.
  void setStanzaInfo(const char* objectClass, const char* version, int count1,
                     const char* const* list1, int count2, const char* const* list2,
                     const char* const* list3);
  // Hands out the next free type id (10 or above).
  using VobDomain::registerInstance;
  // The null domain.
  static const VobDomain& getInstance() { return VobDomain::null(); }

  bool hasParent(const VobDomain& scopeDomain) const override { return scopeDomain.isRoot(); }
  // 0; a scope other than the root raises VOBRC_API_ERROR.
  char16_t parentDelim(const VobDomain& scopeDomain) const override;
  using VobDomain::parseId;
  VobId parseId(const char* text) const;
  VobId parseId(const std::string& text) const { return parseId(text.c_str()); }
  // An empty name below the root.
  VobId newId() const override;
  // One name and nothing else.
  VobId createId(VobIdParser& parser) const override;
  // Every known attribute, the common ones filled, the others empty.
  std::unique_ptr<VobFreeFormAdapter> createFreeForm() const override;
  std::unique_ptr<VobStanza> createStanza(const VobId& id, const char* version) const override;
  std::vector<std::string> parentConnectorRdns(const VobDomain& scopeDomain) const override;
  // "dc=<name>,".
  std::u16string parentConnectorDn(const VobDomain& scopeDomain) const override;

  const std::string& objectClass() const { return m_objectClass; }
  const std::vector<std::string>& knownAttributes() const { return m_knownAttrs; }

 private:
  void requireRootScope(const VobDomain& scopeDomain) const;

  std::vector<std::string> m_dcList;
  std::string m_objectClass;
  std::vector<std::string> m_knownAttrs;
};
