// The agent's one list of business elements (newest first, never shrunk)
// and the inline-service restart file beside it.
#pragma once

#include <string>
#include <vector>

#include "hozbase/avo_anchor.h"
#include "hozbase/generic_list.h"
#include "hozbase/hoz_sync.h"
#include "hozmodel/stat_be_item.h"

namespace hoz {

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

  const std::string& RestartPath() const { return restartPath; }
  HozMutex& FileLock() { return fileLock; }
  LockedList& Subnodes() { return subnodes; }

 private:
  // Writes the image over the restart file; a failure closes it.
  void writeRestartFile();
  // The restart file's contents while it is open for writing: every
  // write replaces the file whole with them.
  std::vector<unsigned char> restartImage;
  int restartOpen = 0;
  HozMutex fileLock;
  LockedList subnodes;
  std::string restartPath;
};

// The agent's one list (registered by its constructor), or none.
StatBEList* TheStatBEList();

}  // namespace hoz
