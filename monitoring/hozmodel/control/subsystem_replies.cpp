#include <cstdint>
#include <cstring>

#include "agent/model_note.h"
#include "hozbase/anchor_layout.h"
#include "hozbase/avo_subsystem_anchor.h"
#include "hozmodel/anchor_ref_model.h"
#include "hozmodel/stat_be_list.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

constexpr size_t kIdReplyBytes = 44;      // IdType, ProcessId of 40
constexpr size_t kHandleReplyBytes = 48;  // handle, then the id reply
constexpr size_t kTimeReplyBytes = 8;     // seconds, milliseconds
constexpr size_t kReplyIdBytes = 40;

uint32_t word(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// The reply's process key (its first 20 id bytes count).
ProcessKey keyOf(const unsigned char* idReply) {
  ProcessKey key;
  key.IdType = static_cast<int32_t>(word(idReply));
  std::memcpy(key.ProcessId, idReply + 4, sizeof key.ProcessId);
  return key;
}

ProcInfo identityOf(const AnchorRef& ref) { return LoadProcInfo(ref.service.Process); }

template <class Fn>
void forEachElement(StatBEList& list, Fn fn) {
  for (StatBEItem* e = list.First(); e; e = static_cast<StatBEItem*>(e->listItem.NextObject())) {
    e->Lock();
    const bool stop = fn(*e);
    e->Unlock();
    if (stop) return;
  }
}

}  // namespace

void StatBEList::FindProcessByHandle(const unsigned char* reply, size_t length, const char*,
                                     const char*) {
  if (!reply || length < kHandleReplyBytes) return;
  const uint32_t handle = word(reply);
  if (handle == 0) return;
  forEachElement(*this, [&](StatBEItem& element) {
    for (GenericItem* i = element.processList.Head(); i; i = i->Next()) {
      auto* process = static_cast<ILSProcess*>(i->Object());
      if (process->requester != handle) continue;
      ProcInfo& identity = process->identity;
      identity.key.IdType = static_cast<int32_t>(word(reply + 4));
      std::memcpy(identity.key.ProcessId, reply + 8, sizeof identity.key.ProcessId);
      std::memcpy(identity.reserved, reply + 8 + sizeof identity.key.ProcessId,
                  kReplyIdBytes - sizeof identity.key.ProcessId);
      identity.IdPending = 0;
      for (GenericItem* r = element.anchorList.Head(); r; r = r->Next()) {
        if (identity.SameId(identityOf(*static_cast<AnchorRef*>(r->Object())).key)) {
          HOZ_NOTE("Process has attached already");
          element.DropProcess(process, 0);
          break;
        }
      }
      return true;
    }
    return false;
  });
}

void StatBEList::FindProcessById(const unsigned char* reply, size_t length, const char*,
                                 const char*) {
  if (!reply || length < kIdReplyBytes) return;
  const ProcessKey ended = keyOf(reply);
  forEachElement(*this, [&](StatBEItem& element) {
    for (GenericItem* i = element.processList.Head(); i;) {
      auto* process = static_cast<ILSProcess*>(i->Object());
      i = i->Next();
      if (process->identity.SameId(ended)) element.DropProcess(process, 0);
    }
    for (GenericItem* r = element.anchorList.Head(); r; r = r->Next()) {
      auto* ref = static_cast<AnchorRef*>(r->Object());
      AvoAnchor* anchor = ref->Anchor();
      if (anchor && identityOf(*ref).SameId(ended)) RaiseTerminate(*anchor);
    }
    return false;
  });
}

void StatBEList::CleanProcessByTime(const unsigned char* reply, size_t length,
                                    const char* subsystem, const char* subsystemId) {
  if (!reply || length < kTimeReplyBytes || !subsystem || !subsystemId) return;
  const TimeValue started{word(reply), word(reply + 4)};
  forEachElement(*this, [&](StatBEItem& element) {
    for (GenericItem* i = element.processList.Head(); i;) {
      auto* process = static_cast<ILSProcess*>(i->Object());
      i = i->Next();
      if (!process->identity.MatchNameBefore(started, subsystem, subsystemId)) continue;
      PurgeCommandsOnSubystem(subsystem, subsystemId, process->requester);
      element.DropProcess(process, 0);
    }
    return false;
  });
}

}  // namespace hoz
