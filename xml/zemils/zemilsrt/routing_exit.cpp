// The XML routing exit: on send, for a target that restricts its formats
// and converts XML, it lets an allowed format pass, renames a recognised
// one, or names the conversion map and target format in the routing
// trailer for the receiver's conversion exit. It never changes the data.
#include "ils_handler.h"
#include "pyl/pyl_exit_entry.h"
#include "pyl/pyl_workflow.h"
#include "zemils/ils_log.h"

RAS1_DEFINE_UNIT("zemilsrt");
ZEMILS_DEFINE_LOG(g_log);

namespace {

void log(uint32_t level, std::string_view text) { zemIlsLog(g_log, level, text); }
void trace(std::string_view text) { zemIlsTrace(g_log, text); }

class ZemIlsRouting final : public ZemIlsDest {
 public:
  int32_t outBound(const ZemIlsHelper& helper, PYLSERVSEND& send,
                   const ZemIlsAction& action) override;
  int32_t inBound(const ZemIlsHelper&, PYLSERVRCVE&, const ZemIlsAction&) override { return 1; }
};

int32_t ZemIlsRouting::outBound(const ZemIlsHelper& helper, PYLSERVSEND& send,
                                const ZemIlsAction& action) {
  log(ZEMILS_LOG_FLOW, "ROUTING_ILS: Outbound message.");
  ZemIlsRoute route;
  if (!zemIlsFirstRoute(send.pWorkflow, route)) {
    trace("Workflow routing steps are equal NULL");
    return 1;
  }
  if (!(route.flags & PYLWROUTE_RESTRICTED_MSGS)) {
    log(ZEMILS_LOG_DECISION, "ROUTING_ILS: Message format is not restricted.");
    return 1;
  }
  zemIlsLogMade(g_log, ZEMILS_TRACE_DETAIL, [&] {
    return "Detail - pd.pWFlow->Routes[0].RouteFlags=" + std::to_string(route.flags);
  });
  if (!(route.flags & PYLWROUTE_XML_CONVERSION)) {
    log(ZEMILS_LOG_DECISION, "ROUTING_ILS: Conversion ILS is not configured for target.");
    return 1;
  }
  trace("XML inline service is loaded");
  ZemIlsCacheKey::RouteType routeType;
  const std::string* name;
  if (route.type == PYL_APPTYPE_SERVER) {
    routeType = ZemIlsCacheKey::BUSINESS_COMPONENT;
    name = &route.component;
  } else if (route.type == PYL_APPTYPE_CLIENT) {
    routeType = ZemIlsCacheKey::CLIENT;
    name = &route.element;
  } else {
    trace("Wrong type of target");
    return 1;
  }
  const PYLMSG_3& message = *send.pMessage;
  VobId mapId;
  std::string targetFormat;
  switch (decide(helper, message, routeType, *name, mapId, targetFormat)) {
    case ZemIlsCache::NO_MAP:
      log(ZEMILS_LOG_DECISION, "ROUTING_ILS: No map found to do conversion.");
      return 1;
    case ZemIlsCache::FORMAT_ALLOWED:
      log(ZEMILS_LOG_DECISION, "ROUTING_ILS: Message format is in the allowed list.");
      return 1;
    case ZemIlsCache::RENAME_FORMAT:
      log(ZEMILS_LOG_DECISION, "ROUTING_ILS: Raenaming message format from '" +
                                   ZemIlsCache::getFormatName(message) + "' to '" + targetFormat +
                                   "'.");
      setNewMsgFormat(helper, action, targetFormat.c_str());
      action.addAction(PYLSACT_NO_TRANSFORM);
      return 1;
    case ZemIlsCache::CONVERT_BY_MAP:
      return putTrailer(helper, action, mapId, targetFormat) ? 1 : 0;
  }
  return 1;
}

const PYLXFUNC kFunctions[] = {reinterpret_cast<PYLXFUNC>(zemIlsInit),
                               reinterpret_cast<PYLXFUNC>(zemIlsTerm),
                               reinterpret_cast<PYLXFUNC>(zemIlsSend)};
constexpr PYLXIT kDescriptor = pylExitDescriptor(PYLXTYPE_WEB, 6, 8, 1, 3, kFunctions);

}  // namespace

ZemIlsHandler* zemIlsCreate(const ZemIlsHelper&, const PYLXINIT*) {
  log(ZEMILS_LOG_FLOW, "ROUTING_ILS: Loading.");
  auto* handler = new ZemIlsRouting;
  log(ZEMILS_LOG_FLOW, "ROUTING_ILS: Loaded successfully.");
  return handler;
}

ZemIlsHandleCtx* zemIlsMakeHandleCtx(const PYLXINIT*) {
  return new (std::nothrow) ZemIlsHandleCtx{0, ""};
}

PYL_EXIT_ENTRY_POINT(kDescriptor)
