// pylLdapConnection: the directory back end on an LDAP server, reached
// through one handle of the LDAP client extensions. It opens and binds the
// handle on first use (the extensions move to the next server of the list
// when one is lost), keeps the client-cache and idle time-out settings,
// notices a change of server, finds the context entry and the bases below
// it, and counts directory modifications for the caches above it.
//
// Results of the directory operations: 1 (or a count) for success, 0 for
// not found or refused, -1 only when the server is down or cannot be
// reached, which is what moves the directory interface to its backup file.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "pylldci/connection/pyl_dir_connection.h"
#include "pylldci/settings/pyl_dir_settings.h"
#include "pylldci_export.h"

struct ldapmsg;

// One parsed server URL: host (none when the URL names none or cannot be
// parsed), port (389 by default) and DN (the URL's, else the default).
class PYLLDCI_EXPORT pylLdapUrlDesc {
 public:
  pylLdapUrlDesc(PYLXCTL* ctl, const char* url, const char* defaultDn);
  bool operator==(const pylLdapUrlDesc& other) const;
  const std::optional<std::string>& dn() const { return dn_; }
  const std::optional<std::string>& host() const { return host_; }
  int32_t port() const { return port_; }

 private:
  std::optional<std::string> host_;
  int32_t port_ = 389;
  std::optional<std::string> dn_;
};

class PYLLDCI_EXPORT pylLdapConnection : public pylDirConnection {
 public:
  // servers: LDAP URLs separated by ";"; without them the servers come
  // from DNS, and dnsEntry ("name[/contextDn]") names the DNS entry. Every
  // connection to a server is made as tls says.
  pylLdapConnection(PYLXCTL* ctl, const char* servers, const char* dnsEntry,
                    const pylldci::DirTls& tls = {});
  ~pylLdapConnection() override;

  int exists(PYLXCTL* ctl, const char* name, pylEntryType type, const char* gateway) override;
  int exists(PYLXCTL* ctl, const pylFreeFormImpl& entry) override;
  int add(PYLXCTL* ctl, const char* name, pylEntryType type, pylEntry* attributes,
          const char* gateway) override;
  int add(PYLXCTL* ctl, const pylFreeFormImpl& entry) override;
  int remove(PYLXCTL* ctl, const char* dn) override;
  int remove(PYLXCTL* ctl, const char* name, pylEntryType type, const char* gateway) override;
  int remove(PYLXCTL* ctl, const pylFreeFormImpl& entry) override;
  int modify(PYLXCTL* ctl, const char* name, pylEntryType type, pylEntry* attributes,
             const char* gateway) override;
  int modify(PYLXCTL* ctl, const pylFreeFormImpl& entry) override;
  int move(PYLXCTL* ctl, const char* name, const char* newName, pylEntryType type,
           const char* gateway) override;
  int move(PYLXCTL* ctl, const char* dn, const char* newDn) override;
  int getEntries(PYLXCTL* ctl, const char* base, pylSearchType type, const char* filter) override;
  int list(PYLXCTL* ctl, pylEntryType type, char*** names, const char* gateway) override;
  int list(PYLXCTL* ctl, const char* objectClass, const char* base, char**& cns) override;
  int getDNList(PYLXCTL* ctl, const char* filter, const char* base, char**& dns) override;
  pylFreeFormImpl& getEntry(PYLXCTL* ctl, int position) override;
  int getModCount(PYLXCTL* ctl) override;
  bool connect(PYLXCTL* ctl) override;
  st_ldapcext* getLdap() override { return m_pLdap; }
  bool bindAs(PYLXCTL* ctl, const char* user, const char* password) override;
  int get(PYLXCTL* ctl, const char* name, pylEntryType type, pylEntry* attributes,
          const char* gateway) override;
  int getSubtree(PYLXCTL* ctl, pylEntryType type, pylEntry** out, const char* gateway) override;
  bool persist(bool on) override;
  int32_t getCSize() override { return m_lCacheSize; }
  bool setCSize(int32_t size) override;
  int32_t getCTime() override { return m_lCacheTime; }
  bool setCTime(int32_t seconds) override;
  int32_t getIdleTimeout() override { return m_lIdleTimeout; }
  bool setIdleTimeout(int32_t seconds) override;
  bool makeConnection(PYLXCTL* ctl) override;
  const char* getBaseDn(PYLXCTL* ctl) override;
  const char* getVelaBaseDn(PYLXCTL* ctl) override;
  const char* getVrkBaseDn(PYLXCTL* ctl, const char* gateway) override;

  bool parseUrls(PYLXCTL* ctl, const char* servers);
  void setContextDn(PYLXCTL* ctl, const char* server);
  int CountEntries(PYLXCTL* ctl);
  int modifyDn(PYLXCTL* ctl, const char* dn, const char* newDn);
  int modifyRdn(PYLXCTL* ctl, const char* dn, const char* newRdn);
  const char* contextDn() const { return textOf(m_szContextDn); }
  bool isConnected() const { return m_connected; }

 private:
  bool openHandle(PYLXCTL* ctl);
  bool checkHandle(PYLXCTL* ctl);
  void releaseHandle();
  int enableCacheWith(int32_t seconds);
  int32_t cacheSeconds() const;
  // The entry's DN ("" for none); directory-server entries go below the
  // common root, since a server holds no entry at its root.
  std::string entryDn(PYLXCTL* ctl, const char* name, pylEntryType type, const char* gateway);
  // -1 when the handle's last result says the server is down, else 0.
  int downOrFailed() const;
  int lastResult() const;
  int search(const char* base, int scope, const char* filter, char** attributes, int namesOnly,
             ldapmsg** result);
  // A base search that tells whether the entry exists.
  bool baseExists(const std::string& dn);
  // exists: 1 found, 0 not (or refused, reported), -1 server down.
  int countAtBase(PYLXCTL* ctl, const char* dn, char** attributes);
  // A one-level search of one attribute into the search result; false
  // (reported) only when the server is down.
  bool searchOneLevel(PYLXCTL* ctl, const char* base, const char* filter, const char* attribute);
  const char* testedBase(std::optional<std::string>& cache, const std::string& dn);
  void freeListNames();

  std::optional<std::string> m_szUser;
  std::optional<std::string> m_szPass;
  std::optional<std::string> dnsName_;
  pylldci::DirTls tls_;
  std::vector<char*> listNames_;
  int32_t m_lCacheSize = 65536;
  int32_t m_lCacheTime = 300;
  bool cacheSizeFixed_ = false;
  bool cacheTimeFixed_ = false;
  int64_t lastCheck_ = 0;
  int32_t modCount_ = 0;
  int32_t persistMark_ = 0;
  int32_t countMark_ = 0;
  bool persist_ = false;
  bool dnsMode_ = false;
  st_ldapcext* m_pLdap = nullptr;
  ldapmsg* m_getRes = nullptr;
  int32_t m_lIdleTimeout = 0;
  std::vector<pylLdapUrlDesc> urls_;
};
