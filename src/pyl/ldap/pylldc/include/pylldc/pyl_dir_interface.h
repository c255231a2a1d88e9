// pylDirInterface: the public directory interface. Each object owns one
// directory interface implementation and passes every call on to it; it
// adds the current entry through which the entries of the last search are
// read one at a time. Objects are made only by makeInterface.
#pragma once

#include <cstdint>
#include <memory>

#include "pylldc/pyl_dir_entry.h"
#include "pylldc/pyl_dir_tls.h"
#include "pylldc/pyl_entry_types.h"
#include "pylldc/pyl_free_form.h"
#include "pylldc/pyl_route_flags.h"
#include "pylldc_export.h"

struct PYLXCTL;
struct PYLWFLOW_5;
struct PYLSMCTRL_3;
class pylDirInterfaceImpl;

class PYLLDC_EXPORT pylDirInterface {
 public:
  // A new interface on the directory the settings name (PYLDIR or the
  // suite's settings file when none are given), or null.
  static pylDirInterface* makeInterface(PYLXCTL* ctl, const char* dnsName, const char* settings);
  // The same, with the LDAP servers reached as tls says (a file store
  // ignores it).
  static pylDirInterface* makeInterface(PYLXCTL* ctl, const char* dnsName, const char* settings,
                                        const pylDirTls& tls);
  // Deletes the interface; null is ignored.
  static void deleteInterface(pylDirInterface* dir);
  ~pylDirInterface();
  pylDirInterface(const pylDirInterface&) = delete;
  pylDirInterface& operator=(const pylDirInterface&) = delete;

  // The current entry: the entry at index of the last search. Texts and
  // arrays handed out belong to it until its next read.
  pylFreeForm& getEntry(PYLXCTL* ctl, int index);
  // Each -1 without a connection.
  int CountAttributes(PYLXCTL* ctl, int index);
  int getDN(PYLXCTL* ctl, int index, const char*& dn);
  int getValue(PYLXCTL* ctl, int index, const char* name, const char**& values);
  // position counts from 1 to CountAttributes.
  int getAttribute(PYLXCTL* ctl, int index, int position, const char*& name, const char**& values);
  int getModCount(PYLXCTL* ctl);

  int exists(PYLXCTL* ctl, const pylFreeForm& entry);
  int get(PYLXCTL* ctl, pylFreeForm& entry);
  int add(PYLXCTL* ctl, const pylFreeForm& entry);
  int remove(PYLXCTL* ctl, const pylFreeForm& entry);
  int modify(PYLXCTL* ctl, const pylFreeForm& entry);
  int move(PYLXCTL* ctl, const char* dn, const char* newDn);
  int getEntries(PYLXCTL* ctl, const char* base, pylSearchType type, const char* filter);
  int getEntriesFromBase(PYLXCTL* ctl, const char* base, pylSearchType type, const char* filter);
  int list(PYLXCTL* ctl, const char* objectClass, const char* base, const char**& names);
  int getDNList(PYLXCTL* ctl, const char* filter, const char* base, const char**& dns);
  int CountEntries(PYLXCTL* ctl);

  bool bindAs(PYLXCTL* ctl, const char* user, const char* password);
  bool exists(PYLXCTL* ctl, const char* name, pylEntryType type, const char* gateway = nullptr);
  bool get(PYLXCTL* ctl, const char* name, pylEntryType type, pylDirEntry* entry,
           const char* gateway = nullptr);
  int list(PYLXCTL* ctl, pylEntryType type, char**& names, const char* gateway = nullptr);
  bool add(PYLXCTL* ctl, pylDirEntry& entry, const char* gateway = nullptr);
  bool modify(PYLXCTL* ctl, pylDirEntry& entry, const char* gateway = nullptr);
  bool remove(PYLXCTL* ctl, const char* name, pylEntryType type, const char* gateway = nullptr);
  bool remove(PYLXCTL* ctl, const char* dn);
  bool move(PYLXCTL* ctl, const char* oldName, const char* newName, pylEntryType type,
            const char* gateway = nullptr);
  const char* constructDn(PYLXCTL* ctl, const char* name, pylEntryType type,
                          const char* gateway = nullptr);
  const char* getContextNamespace(PYLXCTL* ctl);
  const char* getServer();
  int getConnectionType();

  bool addGateway(PYLXCTL* ctl, const char* name);
  bool removeGateway(PYLXCTL* ctl, const char* name);
  int listAllGateways(PYLXCTL* ctl, char**& names);

  bool refreshCaches(PYLXCTL* ctl);
  bool isValidMsgType(PYLXCTL* ctl, const char* name, uint32_t appType, const char* msgType,
                      uint32_t flags, uint32_t* outFlags);
  // flags: the route-building flags of pylldc/pyl_route_flags.h.
  bool bldRoute(PYLXCTL* ctl, PYLWFLOW_5& workflow, PYLSMCTRL_3& control, uint32_t flags,
                const char* subnet, uint32_t transport, uint32_t* status);
  bool getBridge(PYLXCTL* ctl, const char* sourceSubnet, uint32_t sourceTransport,
                 const char* targetSubnet, uint32_t targetTransport, PYLWFLOW_5& workflow,
                 uint32_t* status);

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
  bool persist(bool on);

 private:
  explicit pylDirInterface(pylDirInterfaceImpl* impl);
  // The entry at index becomes the current entry; false without a
  // connection.
  bool load(PYLXCTL* ctl, int index);

  std::unique_ptr<pylDirInterfaceImpl> impl_;
  std::unique_ptr<pylFreeForm> current_;
};
