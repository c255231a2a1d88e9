// What the agent asks of the monitoring model's business-element list: the
// records and process reports its worker threads carry in, the start-up
// groups, the commands and the periodic checks. The model implements it;
// the agent holds one through its settings record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hozbase/avo_anchor.h"
#include "hozbase/cache_item.h"

namespace juq {

class AgentModel {
 public:
  virtual ~AgentModel() = default;

  // One accepted record of an inline service (types 1 to 6); a model that
  // keeps it calls hoz::IncrementUsers while the item is locked.
  virtual void UpdateData(uint32_t dataType, hoz::AnchorRef* ref, hoz::CacheItem** item) = 0;
  // AddBE and RemoveBE: attach the service to its business element; detach
  // it (the model deletes the reference when nothing keeps it, and the
  // anchor lets go of it: pRef is none afterwards).
  virtual void Active(hoz::AvoAnchor* anchor) = 0;
  virtual void Ended(hoz::AvoAnchor* anchor) = 0;

  // A subsystem's reports, their bytes: 48 by handle, 44 by id, 8 a time
  // value (seconds, milliseconds).
  virtual void FindProcessByHandle(const unsigned char* report, size_t length,
                                   const char* subsystem, const char* subsystemId) = 0;
  virtual void FindProcessById(const unsigned char* report, size_t length, const char* subsystem,
                               const char* subsystemId) = 0;
  virtual void CleanProcessByTime(const unsigned char* report, size_t length, const char* subsystem,
                                  const char* subsystemId) = 0;

  // Start-up groups: 1 when the element is in the list afterwards.
  virtual int StartSubnodeProcess(const char* group, const char* element, int kind) = 0;
  virtual int StartSubnode(int force, int matchSubsystem, const char* subsystem,
                           const char* subsystemId) = 0;

  // Commands: 0 done, else the result code the command reports.
  virtual int StartSubnodebyName(const char* name) = 0;
  virtual int StartSubnodebyQueue(const char* queue) = 0;
  virtual int StopSubnodebyName(const char* name) = 0;
  virtual int StopSubnodebyQueue(const char* queue) = 0;
  virtual int UpdateCostbyName(const char* name, int operation, int value) = 0;
  virtual int UpdateCostbyQueue(const char* queue, int operation, int value) = 0;
  virtual int UpdateAvailabilitybyName(const char* name, int operation) = 0;
  virtual int UpdateAvailabilitybyQueue(const char* queue, int operation) = 0;
  virtual int EteTrace(const char* name, const hoz::TraceControl& control) = 0;
  virtual int InflightTrace(const char* name, const hoz::TraceControl& control) = 0;

  // The "Activity" timer's work, and the end of the list at shutdown
  // (every attached service is told to terminate).
  virtual void AgeAnchorRef() = 0;
  virtual void TestInlineServices() = 0;
  virtual void Terminate() = 0;
};

}  // namespace juq
