// End-to-end records (data type 1) of a client process into the in-flight
// model: each event that lies wholly within the record becomes an
// in-flight record with its origin, offered to the end-to-end detail (7),
// summary (6) and watch (12) lists, the last event with the last flag.
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "agent/model_note.h"
#include "hozbase/record_types.h"
#include "hozmodel/model_intake.h"
#include "hozmodel/stat_be_item.h"
#include "hozmodel/stat_ref.h"
#include "inflight/copied_item.h"
#include "inflight/ete_records.h"
#include "inflight/extra_inflight.h"
#include "inflight/inflight_entry.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

constexpr uint32_t kTextField = 133;
constexpr size_t kEteNodeBytes = 64;

std::mutex& catcherLock() {
  static std::mutex lock;
  return lock;
}
std::string& ownCatcher() {
  static std::string list;
  return list;
}

void copyText(unsigned char* to, const unsigned char* from, size_t width) {
  const size_t length = strnlen(reinterpret_cast<const char*>(from), width);
  std::memcpy(to, from, length);
  to[length] = 0;
}

void putWord(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

void SetOwnCatcherList(const std::string& list) {
  std::lock_guard<std::mutex> hold(catcherLock());
  ownCatcher() = list.substr(0, kTextField - 1);
}

namespace {

// What every event of one record takes from its process and this agent.
struct EteOrigin {
  TimeValue init;
  unsigned char catcher[kTextField] = {};
};

EteOrigin originOf(const AnchorRef& ref) {
  EteOrigin origin;
  origin.init = LoadProcInitTime(ref.service.Process);
  std::lock_guard<std::mutex> hold(catcherLock());
  copyText(origin.catcher, reinterpret_cast<const unsigned char*>(ownCatcher().c_str()),
           kTextField - 1);
  return origin;
}

void eteEvent2Inflight(const AnchorRef& ref, const EteOrigin& origin, const unsigned char* record,
                       uint32_t index, unsigned char* inflight, ExtraInflight& extra) {
  const unsigned char* event = record + kEteHeaderBytes + size_t{kEteEventBytes} * index;
  std::memset(inflight, 0, kInflightRecordBytes);
  putWord(inflight, 4);
  std::memcpy(inflight + 4, record + 4, 24);
  std::memcpy(inflight + 28, event, 4);       // EventType
  std::memcpy(inflight + 36, event + 4, 16);  // TimeStamp, MsgLen, MsgFormat
  copyText(inflight + 52, record + 36, kTextField - 1);
  copyText(inflight + 185, event + 84, kTextField - 1);
  copyText(inflight + 451, origin.catcher, kTextField - 1);
  copyText(inflight + 584, event + 488, kTextField - 1);
  copyText(inflight + 717, event + 350, kTextField - 1);
  putWord(inflight + 852, origin.init.seconds);
  putWord(inflight + 856, origin.init.millis);
  copyText(inflight + 860, reinterpret_cast<const unsigned char*>(ref.service.ObjName),
           kObjNameBytes);
  copyText(inflight + 1126, event + 621, kTextField - 1);
  copyText(inflight + 1259, event + 754, kTextField - 1);
  copyText(inflight + 1392, event + 887, kTextField - 1);
  extra.EnvironmentType = RecordWord(event, kEteEventBytes, 484);
  copyText(reinterpret_cast<unsigned char*>(extra.Node), event + 20, kEteNodeBytes);
  copyText(reinterpret_cast<unsigned char*>(extra.Element), event + 217, kTextField - 1);
}

}  // namespace

void Ete2Inflight(const AnchorRef& ref, const unsigned char* record, uint32_t index,
                  unsigned char* inflight, ExtraInflight& extra) {
  eteEvent2Inflight(ref, originOf(ref), record, index, inflight, extra);
}

// Element lock held.
void Ete2Workflow(AnchorRef& ref, const CacheItem& item) {
  const uint32_t events = EteEventsWithin(item.data, item.length);
  if (events == 0) return;
  const unsigned char* last = item.data + kEteHeaderBytes + size_t{kEteEventBytes} * (events - 1);
  const TimeValue received{RecordWord(last, kEteEventBytes, 4),
                           RecordWord(last, kEteEventBytes, 8)};
  const EteOrigin origin = originOf(ref);
  for (uint32_t i = 0; i < events; ++i) {
    ExtraInflight* extra = MakeKeptExtra();
    if (!extra) {
      HOZ_ERROR_NOTE("Failed to allocate ExtraInflight");
      continue;
    }
    BeginAddUsers(&extra);
    extra->Received = received;
    // The event is written straight into the item that keeps it.
    CacheItem* event =
        NewItem(kInflightRecordBytes, kRecordInflight, "Failed to allocate CacheItem",
                "Failed to allocate PYLINFLIGHT", true);
    if (event) {
      eteEvent2Inflight(ref, origin, item.data, i, event->data, *extra);
      const MessageIdentity identity = IdentityOf(InflightRecord(event));
      const int lastFlag = i == events - 1 ? 1 : 0;
      for (int kind : {kSampleEteDetail, kSampleEteSummary, kSampleEteWatch})
        AnchorRefFanOut(ref, nullptr, event, extra, identity, kind, lastFlag);
      EndAddUsers(&event);
    }
    EndAddUsers(&extra);
  }
}

int AnchorRefUpdateEteData(AnchorRef& ref, CacheItem* item) {
  StatBEItem* element = ref.Owner();
  if (!element || !item || !item->data) return 1;
  ElementLock lock(*element);
  Ete2Workflow(ref, *item);
  return 1;
}

}  // namespace hoz
