#include "inflight/detail_item.h"

#include <cstring>

namespace hoz {
namespace {

const char* const kOperationTexts[kOperationKinds] = {
    "_[Put_Request]",
    "_[Put_Datagram]",
    "_[Get_Response]",
    "_[Peek_Response]",
    "_[Get_Request,_No_Put]",
    "_[Get_Request,_Put_Response]",
    "_[Get_Request,_Pending_Put]",
    "_[Get_Datagram,_No_Put]",
    "_[Get_Datagram,_Put_Datagram]",
    "_[Get_Datagram,_Pending_Put]",
    "_[Peek_Request,_No_Put]",
    "_[Peek_Request,_Put_Response]",
    "_[Peek_Request,_Pending_Put]",
    "_[Peek_Datagram,_No_Put]",
    "_[Peek_Datagram,_Put_Datagram]",
    "_[Peek_Datagram,_Pending_Put]",
    "_[Interpret,_No_Put]",
    "_[Interpret,_Put]",
    "_[Interpret,_Pending_Put]",
    "_[Pending_Get,_No_Put]",
    "_[Pending_Get,_Exception]",
    "_[Pending_Get,_Put_Request]",
    "_[Pending_Get,_Put_Datagram]",
    "_[Pending_Get,_Put_Response]",
    "_[Get_Pending,_Put]",
    "_[Get,_Put_Pending]",
    "_[Get,_Put]",
    "_[Get,_No_Put]",
    "_[Get_Response_Pending]",
    "_[Get/Put_Pending]",
};

}  // namespace

const char* OperationText(uint32_t kind) {
  return kind < kOperationKinds ? kOperationTexts[kind] : "";
}

InflightDetailItem::InflightDetailItem(const InflightDetailItem& other)
    : indent(other.indent),
      rowType(other.rowType),
      operationKind(other.operationKind),
      environmentType(other.environmentType),
      node(other.node),
      element(other.element),
      component(other.component),
      service(other.service),
      businessFlow(other.businessFlow),
      operation(other.operation),
      queueName(other.queueName),
      branchText(other.branchText),
      messageName(other.messageName),
      received(other.received),
      sent(other.sent),
      bytesReceived(other.bytesReceived),
      bytesSent(other.bytesSent),
      applicationTime(other.applicationTime),
      responseTime(other.responseTime),
      startTime(other.startTime),
      previousResponseTime(other.previousResponseTime),
      transportTime(other.transportTime),
      accumulatedServiceTime(other.accumulatedServiceTime),
      responseType(other.responseType),
      messageFormat(other.messageFormat),
      running(other.running) {
  std::memcpy(themeId, other.themeId, sizeof themeId);
}

InflightDetailItem::~InflightDetailItem() {
  if (item.List()) item.RemoveFromList();
}

}  // namespace hoz
