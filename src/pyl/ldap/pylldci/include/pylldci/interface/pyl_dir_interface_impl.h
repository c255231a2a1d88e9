// pylDirInterfaceImpl: one open view of the messaging configuration, on an
// LDAP server (with a backup LDIF file to move to when the server goes
// down) or on an LDIF file. It owns its back-end connection, the
// credentials of its last bind and its subnet map of bridges; every
// interface of the process shares the directory lock table.
//
// One interface is used by one thread at a time; callers that share one
// serialise their calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pylldc/pyl_entry_types.h"
#include "pylldci/connection/pyl_dir_connection.h"
#include "pylldci/entry_model/pyl_free_form.h"
#include "pylldci/routing/pyl_subnet_network.h"
#include "pylldci/settings/pyl_dir_settings.h"
#include "pylldci_export.h"

struct PYLXCTL;
struct PYLWFLOW_5;
struct PYLSMCTRL_3;
class pylRouteList;
class pylDirEntry;
class pylDirEntryImpl;
class pylEntry;

class PYLLDCI_EXPORT pylDirInterfaceImpl {
 public:
  static constexpr const char* m_scszDirEnv = "PYLDIR";
  static constexpr const char* m_scszBridgeTableRefreshTimeOverride = "PYLBRITIME";
  static constexpr uint32_t m_sciDefBridgeTableRefreshTime = 900;

  // A connected interface, or null (errors recorded through ctl). Without
  // settings the process's settings are read; a DNS name replaces the
  // settings' one for an LDAP directory.
  static pylDirInterfaceImpl* makeInterface(PYLXCTL* ctl, const char* dnsName, const char* settings,
                                            const pylDirTls& tls = {});
  ~pylDirInterfaceImpl();
  pylDirInterfaceImpl(const pylDirInterfaceImpl&) = delete;
  pylDirInterfaceImpl& operator=(const pylDirInterfaceImpl&) = delete;

  bool haveConnected() const { return connected_; }
  int getConnectionType() const { return connectionType_; }
  const char* getServer() const { return connection_ ? connection_->getServer() : nullptr; }
  // Binds with the credentials, which the interface keeps for its later
  // changes of the directory.
  bool bindAs(PYLXCTL* ctl, const char* user, const char* password);

  // Free-form entries and searches.
  int get(PYLXCTL* ctl, pylFreeFormImpl& entry);
  int exists(PYLXCTL* ctl, const pylFreeFormImpl& entry);
  int add(PYLXCTL* ctl, const pylFreeFormImpl& entry);
  int remove(PYLXCTL* ctl, const pylFreeFormImpl& entry);
  int modify(PYLXCTL* ctl, const pylFreeFormImpl& entry);
  int move(PYLXCTL* ctl, const char* dn, const char* newDn);
  int getEntries(PYLXCTL* ctl, const char* base, pylSearchType type, const char* filter);
  int getEntriesFromBase(PYLXCTL* ctl, const char* base, pylSearchType type, const char* filter);
  int list(PYLXCTL* ctl, const char* objectClass, const char* base, char**& names);
  int getDNList(PYLXCTL* ctl, const char* filter, const char* base, char**& dns);
  int CountEntries() const;
  pylFreeFormImpl& getEntry(PYLXCTL* ctl, int position);
  int getModCount(PYLXCTL* ctl);

  // Typed entries by name and type; the gateway names the gateway domain
  // of the gateway and message-partner types.
  bool exists(PYLXCTL* ctl, const char* name, pylEntryType type, const char* gateway);
  bool get(PYLXCTL* ctl, const char* name, pylEntryType type, pylDirEntry* entry,
           const char* gateway);
  bool getI(PYLXCTL* ctl, const char* name, pylEntryType type, pylDirEntryImpl* entry);
  int list(PYLXCTL* ctl, pylEntryType type, char*** names, const char* gateway);
  bool add(PYLXCTL* ctl, pylDirEntry& entry, const char* gateway);
  bool modify(PYLXCTL* ctl, pylDirEntry& entry, const char* gateway);
  bool remove(PYLXCTL* ctl, const char* name, pylEntryType type, const char* gateway);
  bool remove(PYLXCTL* ctl, const char* dn);
  bool move(PYLXCTL* ctl, const char* oldName, const char* newName, pylEntryType type,
            const char* gateway);
  // The entry's DN, owned by the interface until the next call; null for
  // none.
  const char* constructDn(PYLXCTL* ctl, const char* name, pylEntryType type, const char* gateway);
  const char* getContextNamespace(PYLXCTL* ctl);
  bool addGateway(PYLXCTL* ctl, const char* name);
  bool removeGateway(PYLXCTL* ctl, const char* name);

  // Bridges between subnets.
  bool getBridge(PYLXCTL* ctl, const char* sourceSubnet, uint32_t sourceTransport,
                 const char* targetSubnet, uint32_t targetTransport, PYLWFLOW_5& workflow,
                 uint32_t* status);
  bool refreshCaches(PYLXCTL* ctl);
  // The routes of the workflow's service, from the process's route cache.
  bool bldRoute(PYLXCTL* ctl, PYLWFLOW_5& workflow, PYLSMCTRL_3& control, uint32_t flags,
                const char* subnet, uint32_t transport, uint32_t* status);
  // Whether the component (servers) or client is known; outFlags gets 1
  // when its input refuses the type and 8 when its output does.
  bool isValidMsgType(PYLXCTL* ctl, const char* name, uint32_t appType, const char* msgType,
                      uint32_t flags, uint32_t* outFlags);

  // Settings.
  bool persist(bool on);
  int32_t getCSize();
  bool setCSize(int32_t size);
  int32_t getCTime();
  bool setCTime(int32_t seconds);
  int32_t getIdleTimeout();
  bool setIdleTimeout(int32_t seconds);
  int32_t getRTESize();
  bool setRTESize(int32_t size);
  int32_t getRTETime();
  bool setRTETime(int32_t seconds);
  int32_t getBRITime();
  bool setBRITime(int32_t seconds);

  static const char* strstrncase(const char* text, const char* pattern) {
    return pylldci::strstrncase(text, pattern);
  }
  static const char* wordInText(const char* text, const char* word) {
    return pylldci::wordInText(text, word);
  }
  static bool strCompare(const char* a, const char* b) { return pylldci::strCompare(a, b); }

  // Interfaces of the process not yet destroyed.
  static uint32_t objectCount();
  // The process's route cache; null before an interface connected.
  static pylRouteList* routeCache();
  pylSubnetNetwork& subnetMap() { return subnetMap_; }

 private:
  pylDirInterfaceImpl(PYLXCTL* ctl, int connectionType, const char* ldapUrl,
                      const char* fileLocation, const char* dnsName, const pylldci::DirTls& tls);
  bool tryBackup(PYLXCTL* ctl);
  // Whether an answer of -1 moves this interface to its backup file.
  bool backupApplies(int answer) const;
  // The connection call, repeated once on the backup file when the LDAP
  // server went down; prepare readies a converter for the file back end.
  int withBackup(PYLXCTL* ctl, const std::function<int()>& call,
                 const std::function<bool()>& prepare = {});
  void rebind(PYLXCTL* ctl);
  bool exportInto(PYLXCTL* ctl, pylDirEntry& entry, pylEntry& converter);
  bool changeTyped(PYLXCTL* ctl, pylDirEntry& entry, const char* gateway, bool adding);
  bool addDomain(PYLXCTL* ctl, pylEntryType type, const char* name, const char* gateway);
  bool removeDomain(PYLXCTL* ctl, pylEntryType type, const char* name, const char* gateway);
  bool differentDirectory();
  bool resetSubnetMapIfStale(PYLXCTL* ctl, bool force);
  bool bldSubnetMap(PYLXCTL* ctl);
  bool isFileMode() const { return connectionType_ == pylldci::kConnectFile; }

  bool connected_ = false;
  int connectionType_;
  std::optional<std::string> ldapUrl_;
  std::optional<std::string> fileLocation_;
  std::optional<std::string> dnsName_;
  std::optional<std::string> lastServer_;
  std::unique_ptr<pylDirConnection> connection_;
  std::optional<std::string> bindUser_;
  std::optional<std::string> bindPassword_;
  pylSubnetNetwork subnetMap_;
  std::optional<std::string> lastDn_;
  bool persist_ = false;
  int32_t lastModCount_ = 0;
  // What getEntry hands out when there is no connection.
  pylFreeFormImpl emptyEntry_;
};
