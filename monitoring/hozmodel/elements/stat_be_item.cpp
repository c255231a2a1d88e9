#include "hozmodel/stat_be_item.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "agent/model_note.h"
#include "control/requester_words.h"
#include "hozbase/text_fields.h"
#include "hozmodel/anchor_ref_model.h"
#include "hozmodel/model_hooks.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_ref.h"
#include "oslayer/utf8_sequence.h"
#include "performance/pending_index.h"
#include "watch/watched_refs.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

constexpr const char* kClientAffinity = "0000000000000000000000000800000000000000000";
constexpr const char* kServerAffinity = "0000000000000000000000000G00000000000000000";

// The host name's length as subnode names count it: at most 24.
std::string subnodeHost() {
  std::string host = Agent().AVO_GetHostname();
  if (host.size() > 24) host.resize(24);
  return host;
}

}  // namespace

ILSProcess::ILSProcess(const char* program, const char* parameters, const char* subsystem,
                       const char* subsystemId)
    : identity(program, parameters, subsystem, subsystemId) {
  requester = TakeRequesterWord(&identity);
}

ILSProcess::ILSProcess(const ProcInfo& copied) : identity(&copied) {}

ILSProcess::~ILSProcess() {
  if (item.List()) item.RemoveFromList();
}

void ILSProcess::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  identity.Print();
}

StatBEItem::StatBEItem(const char* name, int kind, uint32_t number)
    : ObjElementType(kind), subnodeNumber(number) {
  anchorList.SetContainer(this, "StatBEItem Anchor List");
  sampleList.SetContainer(this, "StatBEItem Sample List");
  processList.SetContainer(this, "StatBEItem Process List");
  performanceList.SetContainer(this, "Performance list");
  pendingIndex = std::make_unique<PendingRequestIndex>();
  itemLock.Init("Item");
  std::snprintf(Name, sizeof Name, "%s", name ? name : "");
  const std::string host = subnodeHost();
  const size_t room = 24 - host.size();
  // Cut where no character is left in halves: the name is shown as text.
  const std::string prefix(Name, osl::utf8CutLength({Name, std::strcspn(Name, " ")}, room));
  std::snprintf(subnodeName, sizeof subnodeName, "%s%04u:%.*s%s", prefix.c_str(), number,
                static_cast<int>(host.size()), host.c_str(), ":UQ");
}

StatBEItem::~StatBEItem() {
  // A performance reset still running reads the lists and the lock that go
  // here (Offline's delete needs no wait: it holds the lock the reset takes).
  Agent().DeleteTimerAfterWork(&pTimerspec);
  // So does a watch timer's walk of a list that goes here.
  EndWatchesOf(*this);
  while (auto* request = static_cast<StatRef*>(sampleList.FirstObject())) request->Unbind();
  while (GenericItem* item = anchorList.Head()) {
    auto* ref = static_cast<AnchorRef*>(item->Object());
    if (ref->Anchor()) {
      item->RemoveFromList();  // the attached service keeps its reference
    } else {
      DeleteAnchorRef(ref);
    }
  }
  while (auto* process = static_cast<ILSProcess*>(processList.FirstObject())) delete process;
  DeletePerfList(RetainedPerfList);
  ClearPendingRequests(*this);
  ReleaseDeferredCounts();
  if (listItem.List()) listItem.RemoveFromList();
}

int StatBEItem::Match(const char* name) const {
  // Equal over 132 characters once both are blank padded.
  const size_t mine = strnlen(Name, kElementNameBytes);
  const size_t theirs = name ? strnlen(name, kElementNameBytes) : 0;
  for (size_t i = 0; i < kElementNameBytes; ++i) {
    const char a = i < mine ? Name[i] : ' ';
    const char b = i < theirs ? name[i] : ' ';
    if (a != b) return 0;
  }
  return 1;
}

int StatBEItem::MatchSubnode(const char* text) const {
  return text && std::strncmp(subnodeName, text, kSubnodeNameBytes) == 0 ? 1 : 0;
}

int StatBEItem::MatchSubnodeString(const char* name) const {
  const size_t host = subnodeHost().size();
  const size_t width = 24 - host;
  // Cut as the subnode name's prefix is, at the first blank too: a name
  // with a blank inside would match no element, its own included.
  std::string given(name ? name : "");
  given.resize(osl::utf8CutLength({given.data(), std::strcspn(given.c_str(), " ")}, width));
  given.resize(width, ' ');
  const size_t length = std::strlen(subnodeName);
  std::string mine(subnodeName, length > host + 8 ? length - (host + 8) : 0);
  if (mine.size() > width) mine.resize(width);
  mine.resize(width, ' ');
  return given == mine ? 1 : 0;
}

int StatBEItem::Online(int kind, uint32_t interval) {
  if (ActiveServices == 1) {
    HozMutex& framework = Agent().FrameworkLock();
    framework.Lock();
    Agent().AVO_Subnode_Register(
        subnodeName, kind == kKindClient ? kClientAffinity : kServerAffinity, "UQ", "03.02.00");
    Agent().AVO_Subnode_SendRequest();
    framework.Unlock();
    OnlineFlag = 1;
  }
  if (!pTimerspec || CurrentInterval != interval) {
    CurrentInterval = interval;
    if (CurrentInterval != 0) Agent().CreateTimer("Performance", &pTimerspec, interval, this);
  }
  return 1;
}

int StatBEItem::Offline() {
  if (anchorList.Count() != 1) return 1;
  OnlineFlag = 0;
  HozMutex& framework = Agent().FrameworkLock();
  framework.Lock();
  Agent().AVO_Subnode_Deregister(subnodeName);
  Agent().AVO_Subnode_SendRequest();
  framework.Unlock();
  Agent().DeleteTimer(&pTimerspec);
  DeletePerfList(RetainedPerfList);
  RetainedPerfList = nullptr;
  return 1;
}

void StatBEItem::Terminate() {
  Lock();
  for (GenericItem* item = anchorList.Head(); item;) {
    auto* ref = static_cast<AnchorRef*>(item->Object());
    AvoAnchor* anchor = ref->Anchor();
    // A service told once is passed over: its end may still be on its way.
    if (!anchor || anchor->TerminateFlag) {
      item = item->Next();
      continue;
    }
    hozThreadHandle router;
    anchor->Terminate(&router);
    Unlock();
    WaitNamedThread(&router);
    Lock();
    item = anchorList.Head();
  }
  Unlock();
}

void StatBEItem::DropProcess(ILSProcess* process, int atAttach) {
  delete process;
  --PendingProcesses;
  if (!atAttach && PendingProcesses < TerminatePending) TerminatePending = PendingProcesses;
}

void StatBEItem::AddProcess(ILSProcess* process) {
  process->item.AddToList(&processList, 0, process);
  ++PendingProcesses;
}

void StatBEItem::Print() {
  HOZ_NOTE("Subnode Data\n\n");
  HOZ_NOTE("Name = %s", Name);
  HOZ_NOTE("ObjElementType = %d", ObjElementType);
  HOZ_NOTE("Start Record = %s", StartRecord);
  HOZ_NOTE("pTimerspec = %p", pTimerspec);
  HOZ_NOTE("CurrentInterval = %d", static_cast<int>(CurrentInterval));
  HOZ_NOTE("List = %s", processList.Name());
  HOZ_NOTE("NumItems = %d", processList.Count());
  for (GenericItem* i = processList.Head(); i; i = i->Next())
    static_cast<ILSProcess*>(i->Object())->Print();
  HOZ_NOTE("List = %s", sampleList.Name());
  HOZ_NOTE("NumItems = %d", sampleList.Count());
  for (GenericItem* i = sampleList.Head(); i; i = i->Next())
    static_cast<StatRef*>(i->Object())->Print();
  HOZ_NOTE("List = %s", anchorList.Name());
  HOZ_NOTE("NumItems = %d", anchorList.Count());
  for (GenericItem* i = anchorList.Head(); i; i = i->Next())
    PrintAnchorRef(*static_cast<AnchorRef*>(i->Object()));
}

}  // namespace hoz
