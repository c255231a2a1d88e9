// VobManager: one module's per-repository service object. It searches the
// directory below the repository's root DN and may keep caches of its own,
// which the repository's clearCache empties. The repository owns it.
#pragma once

#include "vobcore/stanza/ldap_search_interface.h"
#include "vobcore_export.h"
#include "vobutil/rtti.h"

class VobRepositoryImpl;
class VobStanzaDir;

class VOBCORE_EXPORT VobManager : public VobRttiBase, public VobLdapSearchInterface {
  VOB_RTTI_DECLARE(VobManager);

 public:
  ~VobManager() override = default;
  VobManager(const VobManager&) = delete;
  VobManager& operator=(const VobManager&) = delete;

  VobRepositoryImpl& rep() const { return m_rep; }
  // The repository's stanza directory.
  VobStanzaDir& dir() const;
  void search(VobSearchSetList& results, const VobSearchSet& request, const std::string& filter,
              int level) override;
  const std::u16string& getRootDn() override;
  // Empties the manager's own caches; nothing here.
  virtual void clearCache() {}

 protected:
  explicit VobManager(VobRepositoryImpl& repository) : m_rep(repository) {}

 private:
  VobRepositoryImpl& m_rep;
};
