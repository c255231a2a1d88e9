#include "watch/watch_log.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "agent/model_note.h"
#include "hozbase/text_fields.h"
#include "hozmodel/agent_services.h"
#include "inflight/detail_item.h"
#include "rows/allocation_report.h"
#include "watch/addon_call.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

LumetraTime logTime(TimeValue time) { return LumetraTime{time.seconds, time.millis}; }

std::string entryText(const char* entry, int offset, size_t width) {
  return std::string(entry + offset, strnlen(entry + offset, width));
}

// The record and the texts its pointers name, freed together.
class LogRecord {
 public:
  explicit LogRecord(size_t components)
      : block_(new (std::nothrow) unsigned char[sizeof(VelaLogRecord) +
                                                components * sizeof(VelaLogComponent)]()),
        components_(components) {
    nicknames_.reserve(components + 1);
  }
  bool valid() const { return block_ != nullptr; }
  VelaLogRecord* record() { return reinterpret_cast<VelaLogRecord*>(block_.get()); }
  const char* nickname(const std::string& node) {
    nicknames_.push_back(Agent().FindNickname(node.c_str()));
    return nicknames_.back().c_str();
  }
  char themeId[2 * kThemeIdBytes + 1] = {};
  size_t components() const { return components_; }

 private:
  std::unique_ptr<unsigned char[]> block_;
  size_t components_;
  std::vector<std::string> nicknames_;  // reserved: the pointers stay put
};

void fill(LogRecord& log, const std::vector<const InflightDetailItem*>& rows) {
  const InflightDetailItem& first = *rows.front();
  const InflightDetailItem& last = *rows.back();
  VelaLogRecord& header = *log.record();
  HexTheme(log.themeId, first.themeId);
  header.themeId = log.themeId;
  header.service = first.service.c_str();
  header.client = first.element.c_str();
  header.node = first.node.c_str();
  header.nickName = log.nickname(first.node);
  header.sendTime = logTime(first.sent);
  header.receiveTime = logTime(last.received);
  header.velaETE = TimeToMilliseconds(last.responseTime);
  header.serviceTime = TimeToMilliseconds(last.accumulatedServiceTime);
  header.transportTime = TimeToMilliseconds(last.transportTime);
  header.sendLength = first.bytesSent;
  header.receiveLength = last.bytesReceived;
  header.numComponents = static_cast<uint32_t>(log.components());
  VelaLogComponent* parts = VelaLogComponents(&header);
  for (size_t k = 0; k < log.components(); ++k) {
    const InflightDetailItem& row = *rows[k + 1];
    VelaLogComponent& part = parts[k];
    part.sendTime = logTime(row.sent);
    part.receiveTime = logTime(row.received);
    part.serviceTime = TimeToMilliseconds(row.applicationTime);
    part.sendLength = row.bytesReceived;
    part.receiveLength = row.bytesSent;
    part.component = row.component.c_str();
    part.element = row.element.c_str();
    part.node = row.node.c_str();
    part.nickName = log.nickname(row.node);
  }
}

}  // namespace

void PrintLogData(const char* entry, const VelaLogRecord* record) {
  if (entry) {
    HOZ_NOTE("Window Event Information:");
    HOZ_NOTE("TaskTitle: %s",
             entryText(entry, LUMETRA_TASK_TITLE, LUMETRA_TASK_TITLE_BYTES).c_str());
    HOZ_NOTE("exeName: %s", entryText(entry, LUMETRA_EXE_NAME, LUMETRA_EXE_NAME_BYTES).c_str());
    HOZ_NOTE("startTime: %d", static_cast<int>(LumetraEntryWord(entry, LUMETRA_START_TIME)));
    HOZ_NOTE("endTime: %d", static_cast<int>(LumetraEntryWord(entry, LUMETRA_END_TIME)));
    HOZ_NOTE("elapsedTime: %d", static_cast<int>(LumetraEntryWord(entry, LUMETRA_ELAPSED_TIME)));
    HOZ_NOTE("browseTime: %d", static_cast<int>(LumetraEntryWord(entry, LUMETRA_BROWSE_TIME)));
    HOZ_NOTE("ipHostName: %s",
             entryText(entry, LUMETRA_HOST_NAME, LUMETRA_HOST_NAME_BYTES).c_str());
    HOZ_NOTE("ipNetworkName: %s",
             entryText(entry, LUMETRA_NETWORK_NAME, LUMETRA_NETWORK_NAME_BYTES).c_str());
    HOZ_NOTE("ipNetworkAddress: %s",
             entryText(entry, LUMETRA_NETWORK_ADDRESS, LUMETRA_NETWORK_ADDRESS_BYTES).c_str());
  }
  if (!record) return;
  HOZ_NOTE("Vela Information:");
  HOZ_NOTE("themeId: %s", record->themeId);
  HOZ_NOTE("service: %s", record->service);
  HOZ_NOTE("client: %s", record->client);
  HOZ_NOTE("node: %s", record->node);
  HOZ_NOTE("nickName: %s", record->nickName);
  HOZ_NOTE("sendTime: %d.%d", static_cast<int>(record->sendTime.seconds),
           static_cast<int>(record->sendTime.millis));
  HOZ_NOTE("receiveTime: %d.%d", static_cast<int>(record->receiveTime.seconds),
           static_cast<int>(record->receiveTime.millis));
  HOZ_NOTE("velaETE: %d", static_cast<int>(record->velaETE));
  HOZ_NOTE("serviceTime: %d", static_cast<int>(record->serviceTime));
  HOZ_NOTE("transportTime: %d", static_cast<int>(record->transportTime));
  HOZ_NOTE("sendLength: %d", static_cast<int>(record->sendLength));
  HOZ_NOTE("receiveLength: %d", static_cast<int>(record->receiveLength));
  HOZ_NOTE("numComponents: %d", static_cast<int>(record->numComponents));
  const VelaLogComponent* parts = VelaLogComponentsConst(record);
  for (uint32_t k = 0; k < record->numComponents; ++k) {
    const VelaLogComponent& part = parts[k];
    HOZ_NOTE("====== Component %d =======", static_cast<int>(k));
    HOZ_NOTE("sendTime: %d.%d", static_cast<int>(part.sendTime.seconds),
             static_cast<int>(part.sendTime.millis));
    HOZ_NOTE("receiveTime: %d.%d", static_cast<int>(part.receiveTime.seconds),
             static_cast<int>(part.receiveTime.millis));
    HOZ_NOTE("serviceTime: %d", static_cast<int>(part.serviceTime));
    HOZ_NOTE("sendLength: %d", static_cast<int>(part.sendLength));
    HOZ_NOTE("receiveLength: %d", static_cast<int>(part.receiveLength));
    HOZ_NOTE("component: %s", part.component);
    HOZ_NOTE("element: %s", part.element);
    HOZ_NOTE("node: %s", part.node);
    HOZ_NOTE("nickName: %s", part.nickName);
  }
}

void InflightDataItemGetLumetraData(InflightDataItem& entry) {
  std::vector<const InflightDetailItem*> rows;
  for (GenericItem* at = entry.details.Head(); at; at = at->Next())
    rows.push_back(static_cast<const InflightDetailItem*>(at->Object()));
  if (rows.empty()) return;
  // One row is its own first and last: no hop between them.
  LogRecord log(rows.size() >= 2 ? rows.size() - 2 : 0);
  if (!log.valid()) {
    ReportAllocationFailure(__LINE__, "InflightDataItemGetLumetraData");
    return;
  }
  fill(log, rows);
  AddOnCall call;
  if (!call.addOn()) return;
  EteItem& watch = entry.ete;
  if (watch.Active) {
    HOZ_NOTE("logVelaETE with Lumetra data");
    PrintLogData(watch.Entry.get(), log.record());
    call.addOn()->logVelaETE(watch.Entry.get(), log.record(), call.addOn()->days);
  } else {
    HOZ_NOTE("logVelaETE with out Lumetra data");
    PrintLogData(nullptr, log.record());
    call.addOn()->logVelaETE(nullptr, log.record(), call.addOn()->days);
  }
}

}  // namespace hoz
