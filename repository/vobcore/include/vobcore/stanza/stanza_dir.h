// VobStanzaDir: the repository's connection to the directory that stores
// it (an LDAP server, or an LDIF file the adapter serves instead). It reads
// the context record (root DN, namespace) and the node record (cache and
// idle time-outs, settings lines), follows the directory's modification
// count, and gets, tests, adds, modifies and lists the entries of
// repository objects. VobStanzaDirImpl is the one implementation, over a
// directory adapter; it connects on first use.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "vobcore/id.h"
#include "vobcore/stanza/ldap_search_interface.h"
#include "vobcore_export.h"

class VobDomain;
class VobFreeFormAdapter;
class VobStanza;
struct PYLXCTL;

// Node record attributes: name to values (UTF-8).
using VobNodeSettings = std::map<std::string, std::vector<std::string>>;

// What the stanza directory knows of the directory.
struct VOBCORE_EXPORT VobStanzaDirInfo {
  time_t m_cacheTime = 0;
  int m_cacheTimeout = 300;
  int m_modsCount = 0;
  bool idleTimeoutSet = false;
  int idleTimeout = 0;
  std::u16string contextDn;
  std::u16string rootDn;
  VobId nameSpace;
  bool utilMode = false;

  // Default root DN and root namespace; the adapter's count.
  void initDataPtr(VobDirInterfaceAdapter& adapter);
  // True (and restarts the period) when the cache time-out has passed.
  bool checkCacheTimeout();
  // True (and stores it) when the adapter's count changed.
  bool checkModsCount(VobDirInterfaceAdapter& adapter);
};

class VOBCORE_EXPORT VobStanzaDir : public VobLdapSearchInterface {
 public:
  ~VobStanzaDir() override = default;

  virtual void checkConnect() {}
  // The object's stanza (owned by the caller), or null when absent.
  virtual std::unique_ptr<VobStanza> get(const VobId& id) = 0;
  virtual bool exists(const VobId& id) = 0;
  // Adds the entry, creating missing connector entries above it.
  virtual void add(VobStanza& stanza) = 0;
  virtual void modify(VobStanza& stanza) = 0;
  // Appends the names of the domain's entries in the scope.
  virtual void list(const VobId& scope, const VobDomain& domain, VobUniTextList& names) = 0;
  virtual void clearDomain(const VobId& id, const VobDomain& domain) = 0;
  virtual void move(const VobId& from, const VobId& to) = 0;
  virtual void rename(const VobId& id, const std::u16string& name) = 0;
  virtual VobId getNamespace() = 0;
  // The modification count, re-read at most once per cache time-out.
  virtual int modsCount() = 0;
  virtual void setUtilMode(bool on) = 0;
  virtual void searchEx(const std::string& baseDn, const std::string& filter, int level,
                        VobUniTextList& dns) = 0;
  virtual void disconnect() = 0;

  // Always raises VOBRC_STANZA_NOT_SUPPORTED.
  [[noreturn]] static VobStanzaDir* makeInterface(PYLXCTL* control, void* opaque);
  // Over the settings text (a directory URL, optionally with a backup
  // file); credentials from PYLAUTH.
  static VobStanzaDir* makeInterface(PYLXCTL* control, const std::string& name,
                                     const std::string& serverData);
  static VobStanzaDir* makeInterface(PYLXCTL* control, const std::string& name,
                                     const std::string& serverData, const std::string& user,
                                     const std::string& password);
  // The namespace every stanza directory of the process answers from now on.
  static void overridePyldirNamespace(const VobId& nameSpace);

 protected:
  VobStanzaDir() = default;
};

class VOBCORE_EXPORT VobStanzaDirImpl : public VobStanzaDir {
 public:
  using Clock = time_t (*)();

  VobStanzaDirImpl(PYLXCTL* control, void* opaque);
  VobStanzaDirImpl(PYLXCTL* control, const std::string& name, const std::string& serverData);
  VobStanzaDirImpl(PYLXCTL* control, const std::string& name, const std::string& serverData,
                   const std::string& user, const std::string& password);
  VobStanzaDirImpl(const VobStanzaDirImpl&) = delete;
  VobStanzaDirImpl& operator=(const VobStanzaDirImpl&) = delete;
  ~VobStanzaDirImpl() override;

  // The adapter, connecting and synchronising on first use. The adapter
  // stays for the directory's life; it guards its own calls.
  VobDirInterfaceAdapter& conn();
  // A copy of the directory information: a refresh may rewrite it at once.
  VobStanzaDirInfo dirInfo();
  void checkConnect() override;
  void disconnect() override;
  int modsCount() override;
  void setUtilMode(bool on) override;
  VobNodeSettings nodeSettings();
  PYLXCTL* pXCtl() const { return m_control; }
  // The root DN; the text referred to stays valid for the directory's life
  // even when a refresh changes the root DN.
  const std::u16string& getRootDn() override;
  VobId getNamespace() override;
  // The user the directory binds as (empty: anonymous).
  const std::string& user() const { return m_cn; }

  std::unique_ptr<VobStanza> get(const VobId& id) override;
  bool exists(const VobId& id) override;
  void add(VobStanza& stanza) override;
  void modify(VobStanza& stanza) override;
  void list(const VobId& scope, const VobDomain& domain, VobUniTextList& names) override;
  [[noreturn]] void clearDomain(const VobId& id, const VobDomain& domain) override;
  void move(const VobId& from, const VobId& to) override;
  [[noreturn]] void rename(const VobId& id, const std::u16string& name) override;
  void search(VobSearchSetList& results, const VobSearchSet& request, const std::string& filter,
              int level) override;
  void searchEx(const std::string& baseDn, const std::string& filter, int level,
                VobUniTextList& dns) override;
  std::u16string makeDn(const VobId& id);
  // Adds the namespace's context record unless it exists; true when added.
  bool addContext(const VobId& nameSpace);

  // The built-in root DN used until a context record names another.
  static const char16_t* defaultRootDn();
  // Replaces the clock of the cache time-out (null restores time()).
  static void setClock(Clock clock);

 private:
  void readCredentials();
  void syncDirInfo();
  void syncDirCtx();
  void syncDirEnv();
  // The form of the identifier's domain with "cn" (unless skipped) and DN.
  std::unique_ptr<VobFreeFormAdapter> nameForm(const VobId& id, bool withCn);
  void nameForm(VobFreeFormAdapter& form, const VobId& id, bool withCn);
  void import(VobFreeFormAdapter& form, const VobId& id);
  void addDomain(const std::u16string& dn);
  // Under m_lock: the count modsCount answers without the lock until the
  // cache time-out ends, and its withdrawal when what decides it changes.
  void publishCount();
  void withdrawCount();

  // Guards the adapter's creation, the directory information, the node
  // settings and the root DNs handed out: a refresh rewrites them while
  // other threads read them.
  std::recursive_mutex m_lock;
  VobStanzaDirInfo m_info;
  // Every root DN handed out by reference, kept until the directory ends.
  std::set<std::u16string> m_rootDns;
  std::unique_ptr<VobDirInterfaceAdapter> m_conn;
  // The adapter is connected but its context and node records were not
  // read successfully yet.
  bool m_syncPending = false;
  // The published count and the time it stands until (not in util mode).
  std::atomic<int> m_quickCount{0};
  std::atomic<int64_t> m_quickUntil{INT64_MIN};
  std::string m_serverData;
  std::string m_cn;
  std::string m_pwd;  // never traced
  PYLXCTL* m_control = nullptr;
  VobNodeSettings m_nodeSettings;
};
