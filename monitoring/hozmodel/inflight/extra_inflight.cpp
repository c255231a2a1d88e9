#include "inflight/extra_inflight.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "agent/model_note.h"
#include "hozbase/kept_store.h"
#include "hozbase/user_count.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

struct DerivedTag {};
using DerivedExtras = KeptStore<ExtraInflight, DerivedTag>;

// Nobody holds the extra any more.
void release(ExtraInflight** extra) {
  ExtraInflight* held = *extra;
  if (held->kept)
    DerivedExtras::Keep(held);
  else
    delete held;
  *extra = nullptr;
}

}  // namespace

ExtraInflight::ExtraInflight() : Received(CurrentTime()) {}

ExtraInflight* MakeKeptExtra() {
  ExtraInflight* extra = DerivedExtras::Take();
  if (!extra) {
    extra = new (std::nothrow) ExtraInflight;
    if (extra) extra->kept = true;
    return extra;
  }
  extra->Users = 0;
  extra->EnvironmentType = 0;
  std::memset(extra->Node, 0, sizeof extra->Node);
  std::memset(extra->Element, 0, sizeof extra->Element);
  extra->Received = CurrentTime();
  return extra;
}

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

void BeginAddUsers(ExtraInflight** extra) { user_count::Open((*extra)->Users); }

void IncrementUsers(ExtraInflight** extra) { user_count::Add((*extra)->Users); }

void EndAddUsers(ExtraInflight** extra) {
  if (user_count::Close((*extra)->Users)) release(extra);
}

void DecrementUsers(ExtraInflight** extra) {
  if (user_count::Drop((*extra)->Users)) release(extra);
}

}  // namespace hoz
