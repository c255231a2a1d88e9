#include "inflight/detail_rows.h"

#include <cstring>
#include <new>
#include <string>

#include "agent/model_note.h"
#include "agent/model_report.h"
#include "hozbase/hozrc.h"
#include "hozbase/record_trace.h"
#include "hozmodel/agent_services.h"
#include "hozmodel/stat_ref.h"
#include "inflight/ete_rows.h"
#include "inflight/frozen_entry.h"
#include "inflight/inflight_rows.h"
#include "oslayer/ascii_text.h"
#include "watch/watch_log.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

DetailRowSink sinks[13] = {};

bool pairs(int32_t receipt, int32_t send) {
  auto any = [send](std::initializer_list<int32_t> types) {
    for (int32_t type : types)
      if (type == send) return true;
    return false;
  };
  switch (receipt) {
    case kRcveDgram:
    case kPeekDgram:
      return any({kSendDgram, kCloseTheme});
    case kRcveRequest:
    case kPeekRequest:
      return any({kSendRequest, kSendReply, kSendNotify, kSendException, kCloseTheme});
    case kBridgeRcveDgram:
      return any({kBridgeSendDgram, kSendException, kCloseTheme});
    case kBridgeRcveRequest:
      return any({kBridgeSendRequest, kSendException, kCloseTheme});
    case kBridgeRcveReply:
      return any({kBridgeSendReply, kSendException, kCloseTheme});
    case kBridgeRcveNotify:
      return any({kBridgeSendNotify, kSendException, kCloseTheme});
    case kInterpretMessage:
      return any({kSendRequest, kSendReply, kBridgeSendDgram, kBridgeSendRequest, kBridgeSendReply,
                  kSendNotify, kBridgeSendNotify, kSendException, kCloseTheme});
    default:
      return false;
  }
}

bool endsWithCloseTheme(const std::string& text) {
  return text.size() >= 10 &&
         osl::asciiCaseCompare(text.c_str() + text.size() - 10, "CLOSETHEME") == 0;
}

bool traceInflight() {
  return osl::asciiCaseCompare(Agent().UnitTest().c_str(), "trace inflight") == 0;
}

HOZINFLIGHT* nextVisible(const HOZINFLIGHT* at) {
  for (auto* next = at ? static_cast<HOZINFLIGHT*>(at->item.NextObject()) : nullptr; next;
       next = static_cast<HOZINFLIGHT*>(next->item.NextObject()))
    if (!next->hidden) return next;
  return nullptr;
}

// The first visible copy from at on.
HOZINFLIGHT* visibleFrom(HOZINFLIGHT* at) {
  while (at && at->hidden) at = static_cast<HOZINFLIGHT*>(at->item.NextObject());
  return at;
}

void traceRecord(const HOZINFLIGHT* event) {
  const CacheItem* item = event->eventItem;
  if (item && item->data && item->length >= kInflightBytes) TraceInflight(item->data);
}

void traceEvent(const char* label, const HOZINFLIGHT* event) {
  if (!event) return;
  HOZ_NOTE("%s", label);
  event->Print();
}

std::string serviceOf(const InflightRecord& record) {
  const std::string business = record.BusinessService();
  return business.empty() ? record.Service() : business;
}

std::string flowOf(const InflightRecord& record, const std::string& service) {
  const std::string flow = record.BusinessFlow();
  return flow.empty() ? service : flow;
}

// The operation kind of a receipt by what it sent on.
uint32_t receiptKind(int32_t type, const HOZINFLIGHT* sent, int sampleType) {
  struct Kinds {
    uint32_t pending, noPut, put;
  };
  const Kinds kinds = type == kRcveDgram     ? Kinds{9, 7, 8}
                      : type == kRcveRequest ? Kinds{6, 4, 5}
                      : type == kPeekRequest ? Kinds{12, 10, 11}
                                             : Kinds{15, 13, 14};
  if (!sent) return sampleType == kSampleInflight ? kinds.pending : kinds.noPut;
  return sent->Record().EventType() == kCloseTheme ? kinds.noPut : kinds.put;
}

// Fills the working row for one step (or one route without events).
void fillRow(InflightDetailItem& row, const HOZINFLIGHT& client, CacheItem* workflow,
             uint32_t route, const HOZINFLIGHT* received, const HOZINFLIGHT* sent,
             const HOZINFLIGHT* next, int firstPath, TimeValue now, uint32_t depth,
             int sampleType) {
  const InflightRecord clientRecord = client.Record();
  row.startTime = clientRecord.TimeStamp();
  row.running = 0;
  if (traceInflight()) {
    HOZ_NOTE("Unit Test: %s", Agent().UnitTest().c_str());
    traceEvent("Inflight Client", &client);
    traceEvent("Inflight 1", received);
    traceEvent("Inflight 2", sent);
    traceEvent("Inflight Next", next);
  }
  const bool eventGiven = received != nullptr;
  const HOZINFLIGHT* G = received;
  const HOZINFLIGHT* P = sent;
  bool unrelated = false;
  bool routeOnly = false;
  if (!G) {
    row.environmentType = 0;
    row.messageFormat = clientRecord.FormatName();
    row.responseType = 2;
    const WorkflowRecord flow(workflow);
    if (!workflow) {
      HOZ_ERROR_NOTE("Logic Error - bad workflow pointer");
      ModelReport(HOZRC_FAILED_LOGIC, HOZRC_FAILED_LOGIC - 10000, __LINE__,
                  "InflightDetailItem::FormatData", "HOZRC_FAILED_LOGIC", nullptr);
      row.element = row.component = row.service = row.businessFlow = "";
      row.queueName = row.messageName = row.operation = "";
      row.rowType = 2;
      routeOnly = true;
    } else {
      row.element = flow.TargetElement(route);
      row.component = flow.TargetComponent(route);
      row.service = row.businessFlow = flow.Service();
      bool passed = false;
      if (row.component == kClientComponent) {
        row.rowType = 3;
        row.operationKind = 28;
        row.queueName = "";
        row.messageName = row.operation = "Unknown";
      } else {
        row.rowType = 2;
        row.operationKind = 29;
        row.queueName = row.messageName = row.operation = "Unknown";
        passed = next && (route + 1 >= flow.NumRoutes() ||
                          next->Record().Component() != flow.TargetComponent(route + 1));
      }
      const int32_t nextType = next ? next->Record().EventType() : 0;
      if (!next || passed || nextType == kRcveNotify || nextType == kPeekNotify) {
        routeOnly = true;
        row.node = "";
        unrelated = next != nullptr;
      } else {
        row.node = "WORLD";
      }
    }
  } else {
    const InflightRecord g = G->Record();
    row.element = G->extra->Element;
    row.node = std::string(G->extra->Node).substr(0, 63);
    row.messageFormat = g.FormatName();
    row.component = g.Component();
    row.environmentType = G->extra->EnvironmentType;
    const int32_t type = g.EventType();
    switch (type) {
      case kSendDgram:
      case kSendRequest:
        if (row.component == kClientComponent) {
          row.indent = 0;
          row.rowType = 1;
          row.operationKind = type == kSendDgram ? 1 : 0;
        } else {
          row.indent = depth;
          row.rowType = 2;
          row.operationKind = type == kSendDgram ? 22 : 21;
        }
        P = G;
        G = nullptr;
        break;
      case kRcveDgram:
      case kRcveRequest:
      case kPeekRequest:
      case kPeekDgram:
        row.indent = depth;
        row.rowType = 2;
        row.operationKind = receiptKind(type, P, sampleType);
        break;
      case kRcveReply:
      case kRcveNotify:
        row.indent = depth;
        row.rowType = 3;
        row.operationKind = 2;
        break;
      case kPeekReply:
      case kPeekNotify:
        row.indent = depth;
        row.rowType = 3;
        row.operationKind = 3;
        break;
      case kBridgeSendDgram:
      case kBridgeSendRequest:
      case kBridgeSendReply:
      case kBridgeSendNotify:
        row.indent = depth;
        row.rowType = 2;
        row.operationKind = 24;
        P = G;
        G = nullptr;
        break;
      case kBridgeRcveDgram:
      case kBridgeRcveRequest:
      case kBridgeRcveReply:
      case kBridgeRcveNotify:
        row.indent = depth;
        row.rowType = 2;
        row.operationKind = !P ? (sampleType == kSampleInflight ? 25 : 27)
                            : P->Record().EventType() == kCloseTheme ? 27
                                                                     : 26;
        break;
      case kInterpretMessage: {
        row.indent = depth;
        row.rowType = 2;
        const int32_t sentType = P ? P->Record().EventType() : 0;
        row.operationKind = !P                        ? (sampleType == kSampleInflight ? 18 : 16)
                            : sentType == kCloseTheme ? 16
                                                      : 17;
        break;
      }
      default:
        row.indent = depth;
        row.rowType = 2;
        row.operationKind = type == kSendException ? 20 : type == kCloseTheme ? 19 : 23;
        P = G;
        G = nullptr;
        break;
    }
  }
  // Application time: what the step spent between receipt and send.
  if (G && P) {
    row.applicationTime = SpanTime(P->Record().TimeStamp(), G->Record().TimeStamp());
    row.accumulatedServiceTime = AddTime(row.accumulatedServiceTime, row.applicationTime);
  } else {
    row.applicationTime = ZeroTime();
  }
  if (G) {
    row.bytesReceived = G->Record().MsgLen();
    row.received = G->Record().TimeStamp();
  } else {
    row.bytesReceived = 0;
    row.received = row.rowType == 1     ? ZeroTime()
                   : P                  ? P->Record().TimeStamp()
                   : next && !unrelated ? next->Record().TimeStamp()
                                        : ZeroTime();
  }
  if (!P) {
    row.bytesSent = 0;
    if (G) {
      const InflightRecord g = G->Record();
      row.queueName = row.messageName = row.operation = row.rowType == 3 ? "" : "Unknown";
      row.service = serviceOf(g);
      row.businessFlow = flowOf(g, row.service);
      const int32_t type = g.EventType();
      row.responseType = type == kRcveReply || type == kBridgeRcveReply     ? 0
                         : type == kRcveNotify || type == kBridgeRcveNotify ? 1
                                                                            : 2;
    }
    if (row.rowType == 3) {
      row.sent = ZeroTime();
      if (!eventGiven) {
        row.running = 1;
        row.responseTime = SpanTime(now, row.startTime);
      } else {
        row.responseTime = SpanTime(G->extra->Received, row.startTime);
      }
    } else if (!next || unrelated) {
      row.sent = ZeroTime();
      if (endsWithCloseTheme(row.branchText) || unrelated) {
        row.responseTime = ZeroTime();
      } else {
        row.running = 1;
        row.responseTime = SpanTime(now, row.startTime);
      }
    } else {
      row.sent = next->Record().TimeStamp();
      row.responseTime = SpanTime(next->extra->Received, row.startTime);
    }
  } else {
    const InflightRecord p = P->Record();
    row.queueName = p.QueueName();
    row.messageName = p.MsgName();
    row.operation = p.Operation();
    row.service = serviceOf(p);
    row.businessFlow = flowOf(p, row.service);
    row.bytesSent = p.MsgLen();
    row.sent = p.TimeStamp();
    const int32_t type = p.EventType();
    row.responseType = type == kSendNotify || type == kBridgeSendNotify ? 1
                       : type == kCloseTheme                            ? 3
                                                                        : 0;
    row.responseTime = row.rowType == 1 ? ZeroTime() : SpanTime(P->extra->Received, row.startTime);
  }
  if (!G && !P && !next) {
    row.transportTime = ZeroTime();
  } else {
    const TimeValue a =
        G ? SpanTime(SpanTime(G->extra->Received, row.startTime), row.previousResponseTime)
          : MaxTimeValue();
    const TimeValue b = P || next ? SpanTime(SpanTime(row.responseTime, row.applicationTime),
                                             row.previousResponseTime)
                                  : MaxTimeValue();
    row.transportTime = CompareTime(a, b) <= 0 ? a : b;
  }
  row.previousResponseTime = row.responseTime;
  std::memcpy(row.themeId, clientRecord.ThemeId(), kThemeIdBytes);
  if (firstPath) row.rowType += kFirstPathMark;
  if (routeOnly) row.rowType += kRouteOnlyMark;
}

class Renderer {
 public:
  Renderer(InflightDataItem& entry, const RowRequest& request, TimeValue now)
      : entry_(entry), now_(now), kind_(request.SampleType) {
    display_.SetContainer(this, "Display List");
  }
  ~Renderer() {
    while (auto* at = static_cast<HOZINFLIGHT*>(display_.FirstObject())) delete at;
  }

  void Run() {
    if (InflightBranch* first = entry_.FirstBranch()) GetInflightData2(first, 0);
  }

 private:
  void append(const InflightDetailItem& row) {
    auto* copy = new (std::nothrow) InflightDetailItem(row);
    if (copy) copy->item.AddToList(&entry_.details, 1, copy);
  }

  int GetInflightData2(InflightBranch* branch, uint32_t depth) {
    HOZINFLIGHT* firstCopy = nullptr;
    int made = 0;
    for (auto* at = branch->FirstEvent(); at;
         at = static_cast<HOZINFLIGHT*>(at->item.NextObject())) {
      HOZINFLIGHT* copy = HOZINFLIGHT::ViewCopy(*at);
      if (!copy) continue;
      copy->item.AddToList(&display_, 1, copy);
      if (!firstCopy) firstCopy = copy;
      ++made;
    }
    int result = 0;
    if (!branch->FirstSub()) {
      result = GetInflightDataProcessed(branch, depth);
    } else {
      bool wentOn = false;
      for (auto* sub = branch->FirstSub(); sub;
           sub = static_cast<InflightBranch*>(sub->item.NextObject())) {
        HOZINFLIGHT* fork = nullptr;
        for (HOZINFLIGHT* at = firstCopy; at; at = static_cast<HOZINFLIGHT*>(at->item.NextObject()))
          if (TagForksBefore(sub->Branch, at->Record().Tag())) {
            fork = at;
            break;
          }
        setHidden(fork, 1);
        result += GetInflightData2(sub, depth + 1);
        setHidden(fork, 0);
        wentOn = fork != nullptr;
      }
      if (wentOn) result += GetInflightDataProcessed(branch, depth);
    }
    for (int i = 0; i < made; ++i) delete static_cast<HOZINFLIGHT*>(display_.Tail()->Object());
    return result;
  }

  static void setHidden(HOZINFLIGHT* from, int hidden) {
    for (HOZINFLIGHT* at = from; at; at = static_cast<HOZINFLIGHT*>(at->item.NextObject()))
      at->hidden = hidden;
  }

  int GetInflightDataProcessed(InflightBranch* branch, uint32_t depth) {
    auto* client = static_cast<HOZINFLIGHT*>(display_.FirstObject());
    if (!client) return 0;
    if (traceInflight()) {
      HOZ_NOTE("Unit Test: %s", Agent().UnitTest().c_str());
      HOZ_NOTE("Processing the following data for display");
      for (auto* at = visibleFrom(client); at; at = nextVisible(at)) {
        at->Print();
        if (at->workflowItem) TraceWorkflow(at->workflowItem->data, at->workflowItem->length);
      }
      HOZ_NOTE("Processing beginning...");
    }
    InflightDetailItem row;
    row.branchText = std::to_string(entry_.Number);
    CacheItem* workflow = client->workflowItem;
    uint32_t route = 0;
    int result = 0;
    if (!client->shown) {
      fillRow(row, *client, nullptr, 0, client, nullptr, nullptr, firstPath_, now_, depth, kind_);
      client->shown = 1;
      append(row);
      result = 1;
    }
    HOZINFLIGHT* cursor = nextVisible(client);
    row.branchText = branch->Branch;
    while (cursor || (workflow && route < WorkflowRecord(workflow).NumRoutes())) {
      const WorkflowRecord flow(workflow);
      const uint32_t routes = workflow ? flow.NumRoutes() : 0;
      const std::string target = route < routes ? flow.TargetComponent(route) : "";
      HOZINFLIGHT* routeEvent = nullptr;
      for (HOZINFLIGHT* at = visibleFrom(cursor); at; at = nextVisible(at))
        if (at->workflowItem ||
            (workflow && route < routes && at->Record().Component() == target)) {
          routeEvent = at;
          break;
        }
      const int routeMatch =
          routeEvent && route < routes && routeEvent->Record().Component() == target ? 1 : 0;
      const int newWorkflow = routeEvent && routeEvent->workflowItem ? 1 : 0;
      HOZ_NOTE("Matching Workflow Route = %d", routeMatch);
      HOZ_NOTE("New workflow            = %d", newWorkflow);
      if (!cursor || (!routeMatch && !newWorkflow && route + 1 < routes)) {
        entry_.Complete = 0;
        HOZ_NOTE("Formatting workflow route only, Index = %X", route);
        fillRow(row, *client, workflow, route, nullptr, nullptr, cursor, firstPath_, now_, depth,
                kind_);
        ++route;
        if (!cursor || !cursor->shown) append(row);
        result = 1;
        continue;
      }
      HOZ_NOTE("Formatting dynamic inflight items");
      int done = 0;
      while (!done && cursor)
        result |=
            FormatData(row, *client, cursor, workflow, route, routeMatch, routeEvent, done, depth);
    }
    firstPath_ = 0;
    return result;
  }

  // One step at the cursor: a receipt paired with what it sent on, or an
  // event on its own. Moves the cursor on.
  int FormatData(InflightDetailItem& row, const HOZINFLIGHT& client, HOZINFLIGHT*& cursor,
                 CacheItem*& workflow, uint32_t& route, int routeMatch,
                 const HOZINFLIGHT* routeEvent, int& done, uint32_t depth) {
    HOZINFLIGHT* next = nextVisible(cursor);
    const InflightRecord at = cursor->Record();
    const bool paired = next && at.Component() == next->Record().Component() &&
                        pairs(at.EventType(), next->Record().EventType());
    bool isNew;
    if (paired) {
      traceRecord(cursor);
      traceRecord(next);
      fillRow(row, client, nullptr, 0, cursor, next, nextVisible(next), firstPath_, now_, depth,
              kind_);
      done = routeEvent == cursor || routeEvent == next;
      isNew = !cursor->shown || !next->shown;
      cursor->shown = next->shown = 1;
      cursor = next;
    } else {
      if (at.Component() != kClientComponent) entry_.Complete = 0;
      fillRow(row, client, nullptr, 0, cursor, nullptr, next, firstPath_, now_, depth, kind_);
      done = routeEvent == cursor;
      isNew = !cursor->shown;
      cursor->shown = 1;
    }
    int result = 0;
    if (isNew || kind_ == kSampleEteWatch) {
      append(row);
      result = 1;
    }
    if (cursor->workflowItem) {
      workflow = cursor->workflowItem;
      TraceWorkflow(workflow->data, workflow->length);
      route = 0;
    } else if (done && routeMatch) {
      ++route;
    }
    cursor = nextVisible(cursor);
    if (!cursor) done = 1;
    return result;
  }

  InflightDataItem& entry_;
  TimeValue now_;
  int kind_;
  int firstPath_ = 1;
  GenericList display_;
};

void ageEntry(InflightDataItem& entry, const RowRequest& request, TimeValue now) {
  entry.expired = 0;
  if (entry.Complete) return;
  const auto* first = static_cast<const InflightDetailItem*>(entry.details.FirstObject());
  if (!first) return;
  const uint32_t interval = request.interval;
  // Times ahead of now (a clock set back) are no age, not an expiry.
  const uint32_t age = ElapsedSeconds(now, first->startTime);
  const uint32_t quiet = ElapsedSeconds(now, entry.lastUpdate);
  if (entry.retainInterval < interval)
    entry.expired = interval < age ? 1 : 0;
  else
    entry.expired = entry.retainInterval < age && interval < quiet ? 1 : 0;
}

DetailRowSink sinkFor(int sampleType) {
  if (sampleType == kSampleInflight && !sinks[kSampleInflight]) return GetInflightRowData;
  if (sampleType == kSampleEteSummary && !sinks[kSampleEteSummary]) return GetEteSummaryData;
  if (sampleType == kSampleEteDetail && !sinks[kSampleEteDetail]) return GetEteDetailData;
  return sampleType >= 0 && sampleType < 13 ? sinks[sampleType] : nullptr;
}

}  // namespace

void SetDetailRowSink(int sampleType, DetailRowSink sink) {
  if (sampleType >= 0 && sampleType < 13) sinks[sampleType] = sink;
}

void RenderEntry(InflightDataItem& entry, const RowRequest& request, TimeValue now) {
  entry.ClearDetails();
  entry.Complete = 1;
  Renderer(entry, request, now).Run();
  entry.shownUpdates = entry.Updates;
}

int GetInflightData(InflightDataItem& entry, const InlineServiceInfo& service,
                    const RowRequest& request, int firstMessage) {
  const TimeValue now = CurrentTime();
  if ((entry.shownUpdates != entry.Updates || entry.details.Count() == 0) && ThawEntry(entry)) {
    RenderEntry(entry, request, now);
    const auto* list = static_cast<const InflightDataList*>(entry.item.ListContainer());
    if (list && KeepsFrozen(*list)) FreezeEntry(entry);
  }
  const int kind = request.SampleType;
  if (kind == kSampleEteWatch) {
    InflightDataItemGetLumetraData(entry);
    return 1;
  }
  const DetailRowSink sink = sinkFor(kind);
  for (GenericItem* at = entry.details.Head(); at; at = at->Next()) {
    auto* row = static_cast<InflightDetailItem*>(at->Object());
    if (row->running) row->responseTime = SpanTime(now, row->startTime);
    if (!sink) continue;
    if (kind == kSampleEteSummary && row->rowType != 3 && row->rowType != 13) continue;
    sink(*row, request, service, firstMessage);
  }
  ageEntry(entry, request, now);
  return 1;
}

int GetInflightData(InflightDataList& list, const RowRequest& request,
                    const InlineServiceInfo& service) {
  const int any = list.entries.Count() != 0 ? 1 : 0;
  int newest = 1;
  for (GenericItem* at = list.entries.Tail(); at; newest = 0) {
    GenericItem* older = at->Prev();
    auto* entry = static_cast<InflightDataItem*>(at->Object());
    GetInflightData(*entry, service, request, newest);
    if (request.DataType != 0 && (entry->Complete || entry->expired)) delete entry;
    at = older;
  }
  return any;
}

}  // namespace hoz
