// The XML conversion exit: converts a message on receive into the format
// its application takes (by the map the sender's routing trailer names, or
// by deciding itself for a native message or a damaged trailer), and on
// send for the first route's target. Refuses to run in a bridge.
#include <cstring>
#include "ils_handler.h"
#include "oslayer/build_stamp.h"
#include "pyl/pyl_exit_entry.h"
#include "pyl/pyl_workflow.h"
#include "received_trailer.h"

#include "vobcore/repository.h"
#include "vobdom/dom_helpers.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "zemconv/convert.h"
#include "zemconv/map_cache.h"
#include "zemfmt/mdr_utils.h"
#include "zemils/ils_log.h"
#include "zemutil/data_buffer.h"
#include "zemutil/error_raise.h"
#include "zemutil/rc_names.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("zemilsc");
ZEMILS_DEFINE_LOG(g_log);

namespace {

void log(uint32_t level, std::string_view text) { zemIlsLog(g_log, level, text); }
void trace(std::string_view text) { zemIlsTrace(g_log, text); }
template <typename Made>
void logMade(uint32_t level, Made made) {
  zemIlsLogMade(g_log, level, made);
}

class ZemIlsConv final : public ZemIlsDest {
 public:
  int32_t outBound(const ZemIlsHelper& helper, PYLSERVSEND& send,
                   const ZemIlsAction& action) override;
  int32_t inBound(const ZemIlsHelper& helper, PYLSERVRCVE& receive,
                  const ZemIlsAction& action) override;

 private:
  // Decides for the target and carries the decision out.
  int32_t decideAndConvert(const ZemIlsHelper& helper, const PYLMSG_3& message,
                           const ZemIlsAction& action, ZemIlsCacheKey::RouteType routeType,
                           const std::string& name);
  int32_t convertBy(const ZemIlsHelper& helper, const PYLMSG_3& message, const ZemIlsAction& action,
                    const VobId& mapId, const std::string& targetFormat);
  // Converts the message data into the output buffer; false when a buffer
  // cannot be allocated (the message is then unchanged).
  bool convertData(const ZemIlsHelper& helper, const PYLMSG_3& message, const VobId& mapId,
                   uint32_t& dataLength);

  ZemIlsReceivedTrailer trailer_;
  // The conversion's buffers, lent the message's and the output's storage
  // for one conversion at a time.
  ZemDataBuffer inputData_;
  ZemDataBuffer outputData_;
};

int32_t ZemIlsConv::inBound(const ZemIlsHelper& helper, PYLSERVRCVE& receive,
                            const ZemIlsAction& action) {
  log(ZEMILS_LOG_FLOW, "CONV_ILS: Inbound message.");
  const PYLMSG_3& message = *receive.pMessage;
  const bool native = message.Status & PYLMSGSTATUS_NATIVE;
  if (!native && receive.TrailerLength == 0) {
    log(ZEMILS_LOG_DECISION, "CONV_ILS: No trailer present and message is not native.");
    return 1;
  }
  if (!native) {
    if (receive.pTrailer != nullptr && trailer_.read(receive.pTrailer, receive.TrailerLength))
      return convertBy(helper, message, action, trailer_.mapId(), trailer_.targetFormat());
    if (receive.pTrailer == nullptr)
      log(ZEMILS_LOG_DECISION, "CONV_ILS: Recovering from corrupted ILS trailer.");
  } else {
    log(ZEMILS_LOG_DECISION, "CONV_ILS: Native message.");
  }
  const auto* context = reinterpret_cast<const ZemIlsHandleCtx*>(helper.handleCtx());
  const int32_t appType = context ? context->appType : 0;
  if (appType == PYL_APPTYPE_SERVER) {
    if (native)
      return decideAndConvert(helper, message, action, ZemIlsCacheKey::BUSINESS_ELEMENT,
                              context->appName);
    ZemIlsRoute route;
    zemIlsFirstRoute(receive.pWorkflow, route);
    return decideAndConvert(helper, message, action, ZemIlsCacheKey::BUSINESS_COMPONENT,
                            route.component);
  }
  if (appType == PYL_APPTYPE_CLIENT)
    return decideAndConvert(helper, message, action, ZemIlsCacheKey::CLIENT, context->appName);
  trace("Wrong type of target");
  return 1;
}

int32_t ZemIlsConv::outBound(const ZemIlsHelper& helper, PYLSERVSEND& send,
                             const ZemIlsAction& action) {
  log(ZEMILS_LOG_FLOW, "CONV_ILS: Outbound message.");
  ZemIlsRoute route;
  if (!zemIlsFirstRoute(send.pWorkflow, route)) {
    trace("Workflow routing steps are equal NULL");
    return 1;
  }
  if (!(route.flags & PYLWROUTE_RESTRICTED_MSGS)) {
    log(ZEMILS_LOG_DECISION, "CONV_ILS: Message format is not restricted.");
    return 1;
  }
  if (route.type == PYL_APPTYPE_SERVER || route.type == PYL_APPTYPE_NATIVE_SERVER)
    return decideAndConvert(helper, *send.pMessage, action, ZemIlsCacheKey::BUSINESS_COMPONENT,
                            route.component);
  if (route.type == PYL_APPTYPE_CLIENT)
    return decideAndConvert(helper, *send.pMessage, action, ZemIlsCacheKey::CLIENT, route.element);
  trace("Wrong type of target");
  return 1;
}

int32_t ZemIlsConv::decideAndConvert(const ZemIlsHelper& helper, const PYLMSG_3& message,
                                     const ZemIlsAction& action,
                                     ZemIlsCacheKey::RouteType routeType, const std::string& name) {
  VobId mapId;
  std::string targetFormat;
  switch (decide(helper, message, routeType, name, mapId, targetFormat)) {
    case ZemIlsCache::NO_MAP:
      log(ZEMILS_LOG_DECISION, "CONV_ILS: No map found to do conversion.");
      return 1;
    case ZemIlsCache::FORMAT_ALLOWED:
      log(ZEMILS_LOG_DECISION, "CONV_ILS: Message format is in allowed list.");
      return 1;
    case ZemIlsCache::RENAME_FORMAT:
      logMade(ZEMILS_LOG_DECISION, [&] {
        return "CONV_ILS: Renaming message format from '" + ZemIlsCache::getFormatName(message) +
               "' to '" + targetFormat + "'.";
      });
      return setNewMsgFormat(helper, action, targetFormat.c_str()) ? 1 : 0;
    case ZemIlsCache::CONVERT_BY_MAP:
      break;
  }
  return convertBy(helper, message, action, mapId, targetFormat);
}

int32_t ZemIlsConv::convertBy(const ZemIlsHelper& helper, const PYLMSG_3& message,
                              const ZemIlsAction& action, const VobId& mapId,
                              const std::string& targetFormat) {
  logMade(ZEMILS_LOG_DECISION, [&] {
    return "CONV_ILS: Converting message by map '" + mapId.print() + "' from format '" +
           ZemIlsCache::getFormatName(message) + "' to format '" + targetFormat + "'.";
  });
  uint32_t dataLength = 0;
  if (!convertData(helper, message, mapId, dataLength)) return 0;
  action.setMsgBuffer(outputBuffer(), static_cast<int32_t>(dataLength), outputSize());
  return setNewMsgFormat(helper, action, targetFormat.c_str()) ? 1 : 0;
}

bool ZemIlsConv::convertData(const ZemIlsHelper& helper, const PYLMSG_3& message,
                             const VobId& mapId, uint32_t& dataLength) {
  const auto length = message.MsgLen > 0 ? static_cast<uint32_t>(message.MsgLen) : 0u;
  // Whatever the conversion leaves in them is dropped on the way out.
  struct Lent {
    ZemDataBuffer& input;
    ZemDataBuffer& output;
    ~Lent() {
      input.reset();
      output.reset();
    }
  } lent{inputData_, outputData_};
  const ZemDataBuffer& input = inputData_;
  ZemDataBuffer& output = outputData_;
  zemIlsLend(inputData_, static_cast<char*>(message.MsgBuffer.pBuffer), length, length);
  zemIlsLogData(g_log, ZEMILS_LOG_DATA_IN, "Data before conversion.", input.getBuffer(), length);
  if (!prepareOutput(helper, output)) return false;
  const VobId target = zemConvert(zemGetMapCache(), mapId, input, output, false, nullptr);
  logMade(ZEMILS_TRACE_DETAIL, [&] {
    const std::u16string name =
        ZemMdrUtils::getMessageDescriptorName(target, zemIlsProcessRepository());
    return "Detail - newFmtName=" +
           vobToMbcs(name.data(), static_cast<uint32_t>(name.size()), false);
  });
  zemIlsLogData(g_log, ZEMILS_LOG_DATA_OUT, "Data after conversion.", output.getBuffer(),
                output.getDataLen());
  if (!keepOutput(helper, output)) return false;
  dataLength = output.getDataLen();
  return true;
}

const PYLXFUNC kFunctions[] = {
    reinterpret_cast<PYLXFUNC>(zemIlsInit), reinterpret_cast<PYLXFUNC>(zemIlsTerm),
    reinterpret_cast<PYLXFUNC>(zemIlsSend), reinterpret_cast<PYLXFUNC>(zemIlsReceive)};
constexpr PYLXIT kDescriptor = pylExitDescriptor(PYLXTYPE_SERVICE, 6, 8, 7, 4, kFunctions);

}  // namespace

ZemIlsHandler* zemIlsCreate(const ZemIlsHelper&, const PYLXINIT* init) {
  log(ZEMILS_LOG_FLOW, "CONV_ILS: Loading.");
  if (init != nullptr && init->ElementType == PYL_APPTYPE_BRIDGE)
    zemThrow(ZEMRC_CANNOT_LOAD_ILS, zemGetRcName(ZEMRC_CANNOT_LOAD_ILS), ZEMOP_CONVERSION, "(110)",
             "Cannot load the inline service on the Bridge.", 0, 345, "\"create\"",
             "$Revision: 1.0 $", "zemils/zemilsc", vela_build_stamp, nullptr, VobError::ERROR, 0,
             nullptr);
  auto* handler = new ZemIlsConv;
  // The parser platform starts now, not within the first message's time. A
  // failed start is kept and raised by the first conversion that needs it.
  try {
    zemDomInit();
  } catch (const VobError&) {
  }
  log(ZEMILS_LOG_FLOW, "CONV_ILS: Loaded successfully.");
  return handler;
}

ZemIlsHandleCtx* zemIlsMakeHandleCtx(const PYLXINIT* init) {
  auto* context = new (std::nothrow) ZemIlsHandleCtx;
  if (context != nullptr && init != nullptr) {
    context->appType = static_cast<int32_t>(init->ElementType);
    if (init->AppDef != nullptr)
      context->appName.assign(init->AppDef->Name,
                              strnlen(init->AppDef->Name, sizeof init->AppDef->Name));
  }
  return context;
}

PYL_EXIT_ENTRY_POINT(kDescriptor)
