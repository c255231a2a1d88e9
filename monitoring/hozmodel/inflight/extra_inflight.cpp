#include "inflight/extra_inflight.h"

#include <cstdio>
#include <cstring>

#include "agent/model_note.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

void releaseIfUnused(ExtraInflight** extra) {
  ExtraInflight* held = *extra;
  if (held->Users != 0) {
    held->Unlock();
    return;
  }
  held->Unlock();
  delete held;
  *extra = nullptr;
}

}  // namespace

ExtraInflight::ExtraInflight() : Received(CurrentTime()) {}

ExtraInflight::ExtraInflight(const InlineServiceInfo& service, TimeValue stamp)
    : EnvironmentType(service.InitDtl.Marker), Received(stamp) {
  std::snprintf(Node, sizeof Node, "%.*s", static_cast<int>(strnlen(service.NodeName, 64)),
                service.NodeName);
  std::snprintf(Element, sizeof Element, "%.*s",
                static_cast<int>(strnlen(service.ObjName, kObjNameBytes)), service.ObjName);
}

void ExtraInflight::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("Users = %d", Users.load());
  HOZ_NOTE("Node = %s", Node);
  HOZ_NOTE("Element = %s", Element);
  TimePrint("Received = %s", Received);
}

void BeginAddUsers(ExtraInflight** extra) {
  (*extra)->Lock();
  (*extra)->Users = 0;
}

void IncrementUsers(ExtraInflight** extra) { ++(*extra)->Users; }

void EndAddUsers(ExtraInflight** extra) { releaseIfUnused(extra); }

void DecrementUsers(ExtraInflight** extra) {
  (*extra)->Lock();
  --(*extra)->Users;
  releaseIfUnused(extra);
}

}  // namespace hoz
