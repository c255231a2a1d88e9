// Completing an exception record from the state of the calling thread and
// its connection, as an error profile asks.
#include <cstring>
#include <string_view>

#include "core/call_gate.h"
#include "core/connection.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/text_fields.h"
#include "core/theme_block.h"
#include "core/thread_context.h"
#include "exceptions/exception_record.h"
#include "exceptions/exception_trace.h"
#include "oslayer/clock.h"
#include "oslayer/process.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// The theme texts an exception may carry.
struct ThemeNames {
  const char* component = "";
  const char* service = "";
};

// A registered theme gives both names. A theme not yet registered (a new
// theme of a put) still names its service during a put of a request.
ThemeNames themeNames(HPYL handle, const PylTheme* theme, const PylThreadContext& context) {
  ThemeNames names;
  // A missing theme or one with handle 0 leaves both names empty and is not passed to the
  // verification.
  if (!theme || handleOf(theme) == 0) return names;
  if (pylThemeVerify(handle, theme)) {
    names.component = theme->ete.componentName;
    names.service = theme->ete.serviceName;
  } else if (context.callType == PYLCALLTYPE_PUTREQUEST) {
    names.service = theme->ete.serviceName;
  }
  return names;
}

template <class Part>
void clearPart(Part& part) {
  // Empties one part only. The record's ExceptionFlags lie outside it and keep their bits.
  std::memset(static_cast<void*>(&part), 0, sizeof part);
  part.Version = PYLEXCPART_VERSION_1;
}

void fillTimeStamp(PYLEXCEPTION& exception) {
  // One reading of the clock gives both values, so seconds and milliseconds belong to the same
  // moment.
  const osl::WallTime now = osl::wallClock();
  exception.TimeStamp.Seconds = static_cast<int32_t>(now.seconds);
  exception.TimeStamp.Millisecs = static_cast<int32_t>(now.milliseconds);
  exception.ExceptionFlags |= PYLEXC_TIMESTAMP;
}

// Each bit of fields admits one member. A member not asked for keeps the zero that clearPart gave
// it, so the part must be cleared before this call.
void fillElement(uint32_t fields, const PylConnection& connection, const ThemeNames& names,
                 PYLVELACONFDATA& part) {
  const PylThreadContext& context = *connection.context;
  if (fields & PYLEPVELA_ELEMENT_NAME) copyField(part.ElementName, connection.elementName);
  if (fields & PYLEPVELA_ELEMENT_TYPE) part.ElementType = connection.elementType;
  if (fields & PYLEPVELA_QUEUE_NAME) copyField(part.QueueName, connection.exits.details.InputQueue);
  if (fields & PYLEPVELA_COMPONENT_NAME) copyField(part.ComponentName, names.component);
  if (fields & PYLEPVELA_SERVICE_NAME) copyField(part.ServiceName, names.service);
  if (fields & PYLEPVELA_NODE_NAME) {
    // Copies the full width of the field and then cuts the blanks that pad the name at its end.
    std::memcpy(part.NodeName, context.sysConfig.nodeName, sizeof part.NodeName);
    cutTrailingBlanks(part.NodeName);
  }
}

// Takes no field bits, unlike fillElement: one bit set in the profile's SystemConfigFlags is
// enough to fill the whole part.
void fillSystem(const PylThreadContext& context, PYLSYSCONFDATA& part) {
  copyField(part.DomainName, context.sysConfig.domainName);
  copyField(part.UserId, context.sysConfig.userId);
  copyField(part.ProgramName, context.sysConfig.programName);
  part.EnvironmentType = PYLENV_INTEL_WINDOWS_NT;
  part.ProcessId = osl::processId();
  // The context belongs to the calling thread, so its id is the caller's.
  part.ThreadId = static_cast<uint32_t>(osl::threadId());
}

}  // namespace
}  // namespace pyl

using namespace pyl;

void pylBuildDefaultException(HPYL handle, const PYLERRPROFILE* profile, const PylTheme* theme,
                              PYLEXCEPTION* exception) {
  PYL_CORE_FUNCTION(fid::BuildDefaultException, "hPyl=%X profile=%p theme=%p exception=%p", handle,
                    static_cast<const void*>(profile), static_cast<const void*>(theme),
                    static_cast<void*>(exception));
  PylConnection* connection = resolveConnection(handle);
  // Without a connection or a profile the exception is left exactly as it was.
  if (!connection || !profile || !exception) return;
  const PylThreadContext& context = *connection->context;
  // Clearing happens whatever the profile asks. With VelaConfigFlags 0, the element part ends up
  // empty with version 1, and a flag the caller had set for it earlier still stands.
  clearPart(exception->VelaConfData);
  clearPart(exception->SystemConfData);
  exception->TimeStamp = PYLTIMESTAMP{};
  // The names are found once, before the flags are looked at; they are used only when the element
  // part is filled.
  const ThemeNames names = themeNames(handle, theme, context);
  if (profile->TimeFlags & PYLEPTIME_STAMP) fillTimeStamp(*exception);
  // Any nonzero word sets the part's flag, even if its bits select just one member. The built-in
  // profile has all bits set and so gets every member.
  if (profile->VelaConfigFlags) {
    exception->ExceptionFlags |= PYLEXC_VELA_CONFIG;
    fillElement(profile->VelaConfigFlags, *connection, names, exception->VelaConfData);
  }
  if (profile->SystemConfigFlags) {
    exception->ExceptionFlags |= PYLEXC_SYSTEM_CONFIG;
    fillSystem(context, exception->SystemConfData);
  }
  PYL_TRACE_EXCEPTION(exception);
}
