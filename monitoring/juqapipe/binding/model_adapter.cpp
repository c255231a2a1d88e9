// AgentModel over hozmodel's business-element list and intake operations.
#include <new>

#include "hozbase/record_types.h"
#include "hozmodel/anchor_ref_model.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_list.h"
#include "hozmodel/watch_addon.h"
#include "settings/global_info.h"
#include "settings/install_dir.h"
#include "threads/agent_model.h"

namespace juq {
namespace {

class HozModel final : public AgentModel {
 public:
  explicit HozModel(const std::string& restartFolder) : list(restartFolder) {}

  void UpdateData(uint32_t dataType, hoz::AnchorRef* ref, hoz::CacheItem** item) override {
    if (!ref) return;
    switch (dataType) {
      case hoz::kRecordEte:
        hoz::AnchorRefUpdateEteData(*ref, *item);
        break;
      case hoz::kRecordInflight:
        hoz::AnchorRefUpdateInflightData(*ref, *item);
        break;
      case hoz::kRecordPerformance:
        hoz::AnchorRefUpdatePerfData(*ref, *item);
        break;
      case hoz::kRecordAlert:
        hoz::AnchorRefUpdateErrData(*ref, *item);
        break;
      case hoz::kRecordWorkflow:
        hoz::AnchorRefUpdateWorkflowData(*ref, *item);
        break;
      case hoz::kRecordWatch:
        hoz::AnchorRefUpdateLumetraData(*ref, *item);
        break;
      default:
        break;
    }
  }
  void Active(hoz::AvoAnchor* anchor) override {
    if (anchor->pRef) hoz::AnchorRefActive(*anchor->pRef, *anchor);
  }
  void Ended(hoz::AvoAnchor* anchor) override { hoz::AnchorRefEnded(*anchor); }
  void FindProcessByHandle(const unsigned char* r, size_t n, const char* s,
                           const char* id) override {
    list.FindProcessByHandle(r, n, s, id);
  }
  void FindProcessById(const unsigned char* r, size_t n, const char* s, const char* id) override {
    list.FindProcessById(r, n, s, id);
  }
  void CleanProcessByTime(const unsigned char* r, size_t n, const char* s,
                          const char* id) override {
    list.CleanProcessByTime(r, n, s, id);
  }
  int StartSubnodeProcess(const char* group, const char* element, int kind) override {
    return list.StartSubnode(group, element, kind);
  }
  int StartSubnode(int force, int match, const char* s, const char* id) override {
    return list.StartSubnode(force, match, s, id);
  }
  int StartSubnodebyName(const char* n) override { return list.StartSubnodebyName(n); }
  int StartSubnodebyQueue(const char* q) override { return list.StartSubnodebyQueue(q); }
  int StopSubnodebyName(const char* n) override { return list.StopSubnodebyName(n); }
  int StopSubnodebyQueue(const char* q) override { return list.StopSubnodebyQueue(q); }
  int UpdateCostbyName(const char* n, int op, int v) override {
    return list.UpdateCostbyName(n, op, v);
  }
  int UpdateCostbyQueue(const char* q, int op, int v) override {
    return list.UpdateCostbyQueue(q, op, v);
  }
  int UpdateAvailabilitybyName(const char* n, int op) override {
    return list.UpdateAvailabilitybyName(n, op);
  }
  int UpdateAvailabilitybyQueue(const char* q, int op) override {
    return list.UpdateAvailabilitybyQueue(q, op);
  }
  int EteTrace(const char* n, const hoz::TraceControl& c) override { return list.EteTrace(n, c); }
  int InflightTrace(const char* n, const hoz::TraceControl& c) override {
    return list.InflightTrace(n, c);
  }
  void AgeAnchorRef() override { list.AgeAnchorRef(); }
  void TestInlineServices() override { list.TestInlineServices(); }
  void Terminate() override { list.Terminate(); }

 private:
  hoz::StatBEList list;
};

}  // namespace

// The loader's model: the list lives for the rest of the process.
AgentModel* MakeHozModel() {
  std::string folder;
  InstallFolder(&folder);
  return new (std::nothrow) HozModel(folder);
}

}  // namespace juq
