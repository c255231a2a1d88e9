// In-flight records as the core builds them (PYLETEINFLIGHT) and the
// workflows that come with a send, and a reference whose lists take them
// the way the cache thread hands them over.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hozbase/anchor_ref.h"
#include "hozbase/record_types.h"
#include "inflight/inflight_list.h"
#include "pyl/pyl_ete_exit.h"
#include "rows/tests/model_records.h"

namespace hoz::testing {

struct Event {
  int32_t type = kSendRequest;
  const char* tag = "1.1";
  const char* component = kClientComponent;
  uint32_t index = 0;
  uint32_t seconds = 1000;
  uint32_t millis = 0;
  unsigned char theme = 1;
  const char* queue = "";
  const char* service = "SVC";
  const char* msgName = "MSG";
  const char* operation = "OP";
};

inline std::vector<unsigned char> EventBytes(const Event& e) {
  PYLETEINFLIGHT record{};
  record.Version = 4;
  record.ThemeId[0] = e.theme;
  record.EventType = e.type;
  record.HopNumber = e.index;
  record.EventSeconds = static_cast<int32_t>(e.seconds);
  record.EventMillis = e.millis;
  record.MsgLength = 100;
  std::snprintf(record.ServiceName, sizeof record.ServiceName, "%s", e.service);
  std::snprintf(record.ComponentName, sizeof record.ComponentName, "%s", e.component);
  std::snprintf(record.QueueName, sizeof record.QueueName, "%s", e.queue);
  std::snprintf(record.Tag, sizeof record.Tag, "%s", e.tag);
  std::snprintf(record.MsgText, sizeof record.MsgText, "%s", e.msgName);
  std::snprintf(record.OperationName, sizeof record.OperationName, "%s", e.operation);
  std::vector<unsigned char> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// A workflow whose routes go to these target components.
inline std::vector<unsigned char> WorkflowBytes(const std::vector<std::string>& targets) {
  std::vector<unsigned char> bytes(WorkflowLength(static_cast<uint32_t>(targets.size())), 0);
  bytes[0] = 5;
  bytes[4] = static_cast<unsigned char>(targets.size());
  std::snprintf(reinterpret_cast<char*>(bytes.data() + 12), 133, "%s", "FlowSvc");
  for (size_t i = 0; i < targets.size(); ++i) {
    char* route = reinterpret_cast<char*>(bytes.data() + kWorkflowBytes + i * kRouteBytes);
    std::snprintf(route + 137, 133, "EL%zu", i);
    std::snprintf(route + 270, 133, "%s", targets[i].c_str());
  }
  return bytes;
}

// A client's reference; Place hands one event (and its workflow) to a list
// inside the records' adding windows, as the fan-out does.
struct ClientRef {
  ClientRef() {
    std::snprintf(ref.service.NodeName, sizeof ref.service.NodeName, "%s", "hostA");
    std::snprintf(ref.service.ObjName, sizeof ref.service.ObjName, "%s", "CLIENT1");
    std::snprintf(ref.service.InitDtl.UserId, sizeof ref.service.InitDtl.UserId, "%s", "alice");
    ref.service.ElementType = kElementClient;
    ref.inflightmessages = 10;
    ref.etemessages = 10;
    ref.retaininterval = 600;
  }
  ~ClientRef() {
    RemoveList(ref.inflightList);
    RemoveList(ref.eteList);
  }

  int Place(InflightDataList& list, const Event& event,
            const std::vector<std::string>* routes = nullptr, int requestFlag = 0) {
    HeldItem item(EventBytes(event), kRecordInflight);
    std::unique_ptr<HeldItem> workflow;
    if (routes) workflow = std::make_unique<HeldItem>(WorkflowBytes(*routes), kRecordWorkflow);
    auto* extra = new ExtraInflight(ref.service, TimeValue{event.seconds, event.millis});
    BeginAddUsers(&extra);
    const int placed =
        UpdateWorkflowData(list, workflow ? workflow->get() : nullptr, item.get(), extra,
                           IdentityOf(InflightRecord(item.get())), requestFlag, 0);
    EndAddUsers(&extra);
    return placed;
  }
  int Place(const Event& event, const std::vector<std::string>* routes = nullptr) {
    return Place(ref.inflightList, event, routes);
  }

  AnchorRef ref;
};

struct EteEvent {
  int32_t type;
  const char* tag;
  const char* component;
  uint32_t seconds;
};

inline void putEteWord(std::vector<unsigned char>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}
inline void putEteText(std::vector<unsigned char>& bytes, size_t offset, const std::string& text) {
  std::memcpy(bytes.data() + offset, text.data(), text.size());
}

// A type-1 record with these events and the core's spare slot; counted
// claims how many events its header says it holds, theme is the message's.
inline std::vector<unsigned char> eteRecord(const std::vector<EteEvent>& events, uint32_t counted,
                                            unsigned char theme = 7) {
  std::vector<unsigned char> r(kEteHeaderBytes + kEteEventBytes * (events.size() + 1), 0);
  putEteWord(r, 0, 5);
  r[4] = theme;
  putEteWord(r, 32, counted);
  putEteText(r, 36, "PAYSVC");
  for (size_t i = 0; i < events.size(); ++i) {
    const size_t at = kEteHeaderBytes + kEteEventBytes * i;
    putEteWord(r, at, static_cast<uint32_t>(events[i].type));
    putEteWord(r, at + 4, events[i].seconds);
    putEteWord(r, at + 12, 100);
    putEteText(r, at + 20, std::string(64, 'n'));  // a node name filling its field
    putEteText(r, at + 84, events[i].component);
    putEteText(r, at + 217, "ELEM");
    putEteWord(r, at + 484, 6);
    putEteText(r, at + 488, events[i].tag);
    putEteText(r, at + 887, "OPER");
  }
  return r;
}

}  // namespace hoz::testing
