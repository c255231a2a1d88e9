// pylRouteList: the process's route cache. Three tables of a fixed number
// of slots keep the business components met recently (with their
// elements and message lists), the clients and the business services.
// Routes of a service are built from them into the messaging core's
// workflow record, one element chosen per component by the component's
// load balancing. The cache empties itself when its refresh time has
// passed; in persist mode only when the directory has changed as well.
//
// The cache takes no lock: the directory interfaces call it under lock 1.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "pylldc/pyl_route_flags.h"
#include "pylldci/routing/pyl_time_stamp.h"
#include "pylldci/typed_entries/pyl_business_component.h"
#include "pylldci_export.h"

struct PYLXCTL;
struct PYLWFLOW_5;
struct PYLWROUTE_4;
struct PYLSMCTRL_3;
class pylDirConnection;
class pylDirInterfaceImpl;
class pylClientImpl;
class pylBusinessServiceImpl;

class PYLLDCI_EXPORT pylRouteList {
 public:
  static constexpr int32_t m_iDefaultRefreshTime = 900;
  static constexpr int32_t m_iDefaultSize = 10;

  using Stamp = pylTimeStamp;

  struct pylCacheEntry {
    std::string element;
    std::string queue;
    int32_t native = 0;
    int32_t costClass = 0;
    int32_t weight = 1;
    int32_t share = 1;
    uint32_t routeFlags = 0;
    uint32_t nodeVersion = 0;
    std::string codePage;
  };

  struct pylTableEntry {
    std::optional<std::string> name;  // none: a free slot
    pylLoadBalanceType loadBalance = pylLoadBalanceType(0);
    Stamp cachedAt;
    int32_t capacity = 0;
    int32_t cursor = 0;
    std::vector<pylCacheEntry> elements;
    std::vector<std::string> inputTypes;
    std::vector<std::string> outputTypes;
  };

  template <class Entry>
  struct ObjectSlot {
    std::unique_ptr<Entry> entry;  // null: a free slot
    Stamp cachedAt;
  };

  pylRouteList();
  ~pylRouteList();
  pylRouteList(const pylRouteList&) = delete;
  pylRouteList& operator=(const pylRouteList&) = delete;

  bool ensureCache(PYLXCTL* ctl, const char* component, int count, pylLoadBalanceType kind,
                   bool& created);
  bool addElement(PYLXCTL* ctl, const char* component, const char* element, const char* queue,
                  int32_t native, int costClass, uint32_t routeFlags, uint32_t nodeVersion,
                  const char* codePage);
  bool setMsgList(PYLXCTL* ctl, const char* component, const char* const* types, int count,
                  bool input);
  // The count of the list; the types are the cache's own texts.
  int getMsgList(PYLXCTL* ctl, const char* component, std::vector<const char*>& types, bool input);
  bool isValidMsgType(PYLXCTL* ctl, const char* component, const char* type, bool& valid,
                      bool input);
  bool inCache(const char* component) const;
  bool numElements(const char* component, int& count) const;
  bool initCacheForLookup(const char* component);
  bool setRouteEntry(PYLXCTL* ctl, const char* component, const char* subnet, uint32_t transport,
                     bool last, uint32_t flags, PYLWROUTE_4* route);
  bool addComponentToCache(PYLXCTL* ctl, const char* component, uint32_t flags, int& count,
                           pylDirInterfaceImpl& dir);
  bool isValidClntMsgType(PYLXCTL* ctl, const char* client, const char* type, bool& valid,
                          bool input, pylDirInterfaceImpl& dir);
  bool bldServiceRoute(PYLXCTL* ctl, PYLWFLOW_5& workflow, PYLSMCTRL_3& control, uint32_t flags,
                       const char* subnet, uint32_t transport, uint32_t* status,
                       pylDirInterfaceImpl& dir);
  bool resetIfStale(PYLXCTL* ctl, bool force, pylDirConnection* connection);
  int32_t getRTESize() const { return size_; }
  bool setRTESize(int32_t size);
  int32_t getRTETime() const { return refreshTime_; }
  bool setRTETime(int32_t seconds);
  bool persist(bool on) { return persist_ = on; }

  // For tests: the weights and shares of a cached component's elements,
  // and the generator of weighted choices.
  const pylTableEntry* find(const char* component) const;
  void seed(uint32_t value) { random_.seed(value); }

 private:
  bool resetEntireCache(bool freeOnly);
  void setCacheForLoadBalancing(pylTableEntry& slot);
  const pylCacheEntry* select(pylTableEntry& slot, uint32_t flags, const char* subnet,
                              uint32_t transport, bool nativeAllowed, std::string& reason);
  pylClientImpl* addClient(PYLXCTL* ctl, const char* name, pylDirInterfaceImpl& dir);
  pylBusinessServiceImpl* addBusinessService(PYLXCTL* ctl, const char* name,
                                             pylDirInterfaceImpl& dir);
  pylTableEntry* findSlot(const char* component);

  int32_t refreshTime_ = m_iDefaultRefreshTime;
  Stamp lastRefresh_;
  int32_t size_ = m_iDefaultSize;
  bool sizeFixed_ = false;
  bool timeFixed_ = false;
  std::vector<pylTableEntry> components_;
  std::vector<ObjectSlot<pylClientImpl>> clients_;
  std::vector<ObjectSlot<pylBusinessServiceImpl>> services_;
  int32_t lastModCount_ = 0;
  bool persist_ = false;
  std::minstd_rand random_;
};
