// What the model asks of the agent process around it: the framework's
// subnode calls and timers, the directory look-ups, the settings the agent
// read at start-up and the binding of new elements into open report
// requests. The agent binds its implementation once, before any model
// thread runs; until then a default stands in that has no directory, no
// framework and no timers. Logs go through hozInsertLog (hozbase).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hozbase/hoz_sync.h"
#include "hozbase/time_value.h"

namespace hoz {

struct StatBEItem;

// The element's start settings as the directory last gave them; the texts
// belong to this cache. Read time and count start so the first read goes
// to the directory.
struct StartSettings {
  int cached = 0;  // a directory record is held
  TimeValue readTime;
  int32_t modificationCount = -1;
  int32_t minInstances = 0;
  int32_t maxInstances = 0;
  int32_t autoStart = 0;
  std::string fileInformation;
  std::string parameters;
  std::string environmentStyle;
  std::string subsystem = "none";
  std::string subsystemId;
};

// Cost and availability as the directory last gave them.
struct DynamicSettings {
  TimeValue readTime;
  int32_t modificationCount = -1;
  int32_t Cost = 100;
  int32_t Availability = 1;
};

// A node's location: its names, outermost first.
struct NodeLocation {
  std::vector<std::string> names;
};

// The first n names of the location joined by ":".
std::string ConstructName(const NodeLocation& location, size_t n);

using TimerHandle = void*;

class AgentServices {
 public:
  virtual ~AgentServices() = default;

  // The framework (serialised by FrameworkLock() around the subnode calls).
  virtual std::string AVO_GetHostname();
  virtual void AVO_Subnode_Register(const char* subnode, const char* affinity, const char* product,
                                    const char* version);
  virtual void AVO_Subnode_Deregister(const char* subnode);
  virtual void AVO_Subnode_SendRequest();

  // Named timers of the framework. CreateTimer cancels a timer the handle
  // still holds first; DeleteTimer cancels it and sets the handle null.
  virtual void CreateTimer(const char* name, TimerHandle* handle, uint32_t seconds, void* argument);
  virtual void DeleteTimer(TimerHandle* handle);
  // DeleteTimer, and then waits for the work its expiries started and that
  // still runs; not under a lock that work takes.
  virtual void DeleteTimerAfterWork(TimerHandle* handle);

  // Directory: 1 when a record is cached (settings filled from it), 0 with
  // the defaults when there is neither a connection nor a cached record.
  virtual int ReadStart(const char* name, int kind, StartSettings& settings);
  virtual int ReadDynamic(const char* name, int kind, DynamicSettings& settings);
  virtual int CheckName(const char* name);
  // The directory status the cost and availability updates give (0 success).
  virtual int UpdateCost(const char* name, int kind, int option, int value, int& status);
  virtual int UpdateAvailability(const char* name, int kind, int option, int& status);
  // The node's location or none; FindLocation must follow (it ends the
  // look-up the first call began) and fills the two blank-padded fields,
  // "0/0" and "NA" without a hit.
  virtual const NodeLocation* GetNodesLocation(const char* node);
  virtual void FindLocation(const NodeLocation* location, char* text, size_t width, char* nickname,
                            size_t nicknameWidth);
  // The node's nickname; empty when it has none.
  virtual std::string FindNickname(const char* node);

  // Open report requests: binds a new element (subnode-list lock held).
  virtual void setSubnode(StatBEItem& element);

  // Settings of the agent: the unit-test text (HOZAPUT), the folder of the
  // restart file, and this platform's environment name.
  virtual std::string UnitTest();
  virtual std::string RestartFolder();
  virtual std::string PlatformEnvironment();

  // Serialises the framework's subnode calls of all elements.
  HozMutex& FrameworkLock();

 private:
  HozMutex frameworkLock_;
  int frameworkLockReady_ = 0;
};

// The bound services; the default when none (or null) was bound. The
// caller keeps the object alive while it is bound.
void SetAgentServices(AgentServices* services);
AgentServices& Agent();

}  // namespace hoz
