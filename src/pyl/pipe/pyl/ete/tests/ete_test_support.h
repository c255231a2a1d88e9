// Helpers of the end-to-end tests: the call type in progress, workflows
// and themes of real connections.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/handle_table.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "pyl/pyl_workflow.h"
#include "road/tests/message_road_fixture.h"

namespace pyl::test {

// Marks a call of the type as in progress on the thread for the scope, as
// the call gate of an API call does.
class CallTypeScope {
 public:
  explicit CallTypeScope(uint32_t callType) : context_(*pylContextAccess()) {
    previous_ = context_.callType;
    context_.callType = callType;
  }
  ~CallTypeScope() { context_.callType = previous_; }
  CallTypeScope(const CallTypeScope&) = delete;
  CallTypeScope& operator=(const CallTypeScope&) = delete;

 private:
  PylThreadContext& context_;
  uint32_t previous_;
};

struct RouteShape {
  int32_t type;
  const char* component;
  int32_t release;
};

// A version 5 workflow in memory of its own.
class TestWorkflow {
 public:
  explicit TestWorkflow(std::initializer_list<RouteShape> routes)
      : bytes_(pylWorkflowSize5(static_cast<uint32_t>(routes.size()))) {
    PYLWFLOW_5* w = get();
    w->Version = 5;
    w->RouteCount = static_cast<uint32_t>(routes.size());
    copyField(w->Service.ServiceName, "ORDERS");
    copyField(w->Service.SourceService, "BUSSVC");
    copyField(w->Service.SourceFlow, "FLOW");
    copyField(w->Service.SourceOperation, "OPER");
    uint32_t i = 0;
    for (const RouteShape& shape : routes) {
      PYLWROUTE_4& route = *pylWorkflowRoute(w, i++);
      route.Type = shape.type;
      copyField(route.TargetComponent, shape.component);
      copyField(route.TargetQueue, "SQ@QM@NET1@MQSeries");
      route.TargetRelease = shape.release;
    }
  }
  PYLWFLOW_5* get() { return reinterpret_cast<PYLWFLOW_5*>(bytes_.data()); }

 private:
  std::vector<char> bytes_;
};

// A connection of the element type with an element name and the thread's
// node name set.
inline HPYL namedConnection(int32_t elementType, const char* element, const char* node) {
  HPYL handle = newConnection(elementType);
  PylConnection* connection = resolveConnection(handle);
  if (!connection) return handle;
  copyField(connection->elementName, element);
  copyField(connection->context->sysConfig.nodeName, node);
  return handle;
}

inline PylTheme& themeBlock(HTHEME theme) {
  return *handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE);
}

inline uint32_t mainReason() { return pylContextAccess()->errorStatus.Main.Reason; }

}  // namespace pyl::test
