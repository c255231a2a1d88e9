// The agent's one list of business elements (newest first, never shrunk)
// and the inline-service restart file beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hozbase/avo_anchor.h"
#include "hozbase/cache_item.h"
#include "hozbase/generic_list.h"
#include "hozbase/hoz_sync.h"
#include "hozmodel/stat_be_item.h"

namespace hoz {

class ExtraInflight;

inline constexpr const char* kRestartFileName = "HOZRST";

class StatBEList {
 public:
  // Reads the restart file in the folder (FindActive); an empty folder
  // leaves the agent without one.
  explicit StatBEList(std::string restartFolder);
  ~StatBEList();
  StatBEList(const StatBEList&) = delete;
  StatBEList& operator=(const StatBEList&) = delete;

  StatBEItem* AddSubnode(const char* name, int kind);
  StatBEItem* AddItem(const char* name, int kind);  // subnode-list lock held
  StatBEItem* FindSubnode(const char* text);
  StatBEItem* FindSubnodebyQueue(const char* queue);
  // The newest element; walk on with listItem.NextObject().
  StatBEItem* First();
  void Terminate();
  void Print();

  // Commands (status codes).
  int StartSubnodebyName(const char* name);
  int StartSubnodebyQueue(const char* queue);
  int StopSubnodebyName(const char* name);
  int StopSubnodebyQueue(const char* queue);
  int UpdateCostbyName(const char* name, int option, int value);
  int UpdateCostbyQueue(const char* queue, int option, int value);
  int UpdateAvailabilitybyName(const char* name, int option);
  int UpdateAvailabilitybyQueue(const char* queue, int option);
  int EteTrace(const char* name, const TraceControl& controls);
  int InflightTrace(const char* name, const TraceControl& controls);
  // Automatic starts.
  int StartSubnode(int force, int checkSubsystem, const char* subsystem, const char* subsystemId);
  int StartSubnode(const char* startRecord, const char* name, int kind);
  // Subsystem replies: the reply record's bytes.
  void FindProcessByHandle(const unsigned char* reply, size_t length, const char* subsystem,
                           const char* subsystemId);
  void FindProcessById(const unsigned char* reply, size_t length, const char* subsystem,
                       const char* subsystemId);
  void CleanProcessByTime(const unsigned char* reply, size_t length, const char* subsystem,
                          const char* subsystemId);

  // Restart file and ageing.
  void FindActive();
  void AddInlineService(const ProcInfo& identity, const char* name, int kind);
  void TestInlineServices();
  void AgeAnchorRef();
  int ClearSubnode(StatRef& request);

  // Places a record gathered here as catcher with its client's reference:
  // the one of the record's Client and InitTime, or without them the first
  // client reference that takes it. The items and the extra are in their
  // adding windows. Always 1.
  int InflightReceive(CacheItem* workflow, CacheItem* event, ExtraInflight* extra);
  // The records for a client process this agent has not yet made active
  // wait for it (the oldest give way past a bound): a client reference
  // takes those of its process, and those naming no client while no client
  // process ran here, as it becomes active; element lock held.
  void AdoptAwaitedRecords(StatBEItem& element, AnchorRef& ref);

  const std::string& RestartPath() const { return restartPath; }
  HozMutex& FileLock() { return fileLock; }
  LockedList& Subnodes() { return subnodes; }

 private:
  // Keeps a record for a process of a known element that is not active
  // here yet; the element lock held.
  void awaitClient(CacheItem* workflow, CacheItem* event, ExtraInflight* extra);
  // Keeps a record that names no client, offered to no running client
  // process, while none has become active since `seen`; false when one
  // has, to be offered it.
  bool awaitAnyClient(CacheItem* workflow, CacheItem* event, ExtraInflight* extra, uint64_t seen);
  uint64_t clientActivations();
  // Keeps the record of a client with no element yet; false when the
  // element has been made since and the record goes there after all.
  bool awaitClient(CacheItem* workflow, CacheItem* event, ExtraInflight* extra, const char* client);
  // awaitedLock held.
  void awaitLocked(CacheItem* workflow, CacheItem* event, ExtraInflight* extra);
  void dropAwaited();
  // Writes the image over the restart file; a failure closes it.
  void writeRestartFile();
  // The restart file's contents while it is open for writing: every
  // write replaces the file whole with them.
  std::vector<unsigned char> restartImage;
  int restartOpen = 0;
  HozMutex fileLock;
  LockedList subnodes;
  std::string restartPath;
  // Records waiting for their client's reference (HOZINFLIGHT), under
  // awaitedLock; taken after an element lock, never before one.
  HozMutex awaitedLock;
  GenericList awaited;
  // Client processes made active, counted as they adopt what waits.
  uint64_t activations = 0;
};

// The agent's one list (registered by its constructor), or none.
StatBEList* TheStatBEList();

}  // namespace hoz
