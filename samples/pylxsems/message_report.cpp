/*
 * Reads the exception, workflow, message and theme objects by property name and writes each as
 * labelled lines. WriteMessageReport chooses the blocks by the information's Has... properties and
 * hands the matching object to a block function. All reads go through the script_calls helpers,
 * which throw FormError when a call fails; lines already written then stay, and the rest of the
 * report is missing.
 */
#include "message_report.h"

#include "form_text.h"
#include "script_calls.h"

namespace pylxsems {
namespace {

// Each heading opens with an empty line (CR LF), as the form shows it.
#define PYLXSEMS_HEADING(text) "\r\n" text
// Separate bits of ConfirmFlags: 0xC00000 has both set and gives both confirmation lines in
// themeBlock.
constexpr int32_t kArrivalConfirmed = 0x400000;
constexpr int32_t kDeliveryConfirmed = 0x800000;

// Every element of a collection, in order.
void eachItem(com::ComScript& list, const std::function<void(com::ComScript&)>& visit) {
  // The enumeration is finished before the first visit, so an error thrown by a visit does not
  // pass through forEach. An item that holds no object still takes its place in the list, as an
  // empty script.
  std::vector<com::ComScript> items;
  Check(list, list.forEach([&](const VARIANT& item) {
    items.push_back(ObjectOf(com::Variant(item)));
    return true;
  }),
        u"_NewEnum");
  for (com::ComScript& item : items) visit(item);
}

// Each part of the exception is optional. Its Has... property is asked first, and the object
// behind it is fetched only when that says yes; otherwise a fixed line says that the part is
// absent.
void exceptionBlock(com::ComScript& exception, const WriteLine& write) {
  write("  Exception Information :");
  if (GetBool(exception, u"HasVelaConfig")) {
    com::ComScript config = GetObject(exception, u"VelaConfig");
    write("    Vela Configuration Information :");
    write(std::string("      Application Type : ") +
          ElementTypeName(GetInt(config, u"ElementType")));
    write("      Application Name : " + GetText(config, u"ElementName"));
    write("      Input Queue Name : " + GetText(config, u"QueueName"));
    write("      Associated Business Component : " + GetText(config, u"ComponentName"));
    write("      Associated Business Service : " + GetText(config, u"ServiceName"));
    write("      Node Name : " + GetText(config, u"NodeName"));
  } else {
    write("    No Vela Configuration Information");
  }
  if (GetBool(exception, u"HasSystemConfig")) {
    com::ComScript system = GetObject(exception, u"SystemConfig");
    write("    System Configuration Information :");
    write(std::string("      Environment Type : ") +
          EnvironmentTypeName(GetInt(system, u"EnvType")));
    write(std::string("    Environment OS : ") + OperatingSystemName(GetInt(system, u"EnvOS")));
    write("    Domain Name : " + GetText(system, u"DomainName"));
    write("    User ID : " + GetText(system, u"UserId"));
    write("    Program Name : " + GetText(system, u"ProgramName"));
    write("    Process ID : " + HexText(GetInt(system, u"ProcessId")));
    write("    Thread ID : " + HexText(GetInt(system, u"ThreadId")));
  } else {
    write("    No System Configuration Information");
  }
  if (GetBool(exception, u"HasTimestamp")) {
    com::ComScript stamp = GetObject(exception, u"Timestamp");
    // Zero seconds are not filtered out here and print as "1970-01-01", unlike in messageBlock,
    // which drops the line.
    write("    Timestamp : " + TimeText(GetInt(stamp, u"Seconds")));
  } else {
    write("    No timestamp information");
  }
  if (GetBool(exception, u"HasErrorData")) {
    com::ComScript data = GetObject(exception, u"ErrorData");
    com::ComScript error = GetObject(data, u"Error");
    // ErrorText is a property with arguments, which the Get helper cannot pass, so it is read
    // directly and its result handed to Check. The first argument selects the text: 0 the primary,
    // 1 the secondary. A value that is not a string gives an empty text, without the conversion
    // GetText would try.
    const auto errorText = [&](int32_t which) {
      com::Variant text;
      Check(error,
            error.get(u"ErrorText", &text, {com::Variant::ofI4(which), com::Variant::ofI4(1)}),
            u"ErrorText");
      return text.vt == VT_BSTR ? Utf8(com::bstrView(text.bstrVal)) : std::string();
    };
    write("    Error Information : ");
    write("      Primary : " + errorText(0));
    write("      Secondary : " + errorText(1));
    write(std::string("      Call Type : ") + CallTypeName(GetInt(data, u"CallType")));
    write("      Queue Name : " + GetText(data, u"QueueName"));
  } else {
    write("    No Error Information");
  }
  if (GetBool(exception, u"HasUserData"))
    write("    User Data : " + bin2String(GetBytes(exception, u"UserData")));
  else
    write("    No User Data");
}

// The workflow service is read without a Has... test of its own; the caller must have seen
// HasWorkflow. The routes come last because an empty list ends the block early.
void workflowBlock(com::ComScript& workflow, const WriteLine& write) {
  write(PYLXSEMS_HEADING("  Workflow Information :"));
  write("    Workflow Service Information :");
  com::ComScript service = GetObject(workflow, u"WorkflowService");
  write("      Current Service : " + GetText(service, u"Service"));
  write("      Current Component : " + GetText(service, u"Component"));
  write("      Audit : " + GetText(service, u"Audit"));
  write("      Source Service : " + GetText(service, u"SourceService"));
  write("      Source Business Flow : " + GetText(service, u"SourceFlow"));
  write("      Source Operation :" + GetText(service, u"SourceOperation"));
  com::ComScript routes = GetObject(workflow, u"Routes");
  if (GetBool(routes, u"IsEmpty")) {
    write("    No Route Information");
    return;
  }
  write("    Route Information :");
  // Captured by reference, so the count carries on from one visit to the next. The report numbers
  // routes from 1, whereas the collection's own index, as return_poll.cpp uses it, starts at 0.
  int number = 0;
  eachItem(routes, [&](com::ComScript& route) {
    write("      Route #" + std::to_string(++number) + " :");
    // Routes share the element type codes, so type 2 prints as "Bridge"; this is the type
    // ReturnOneMessage removes from the front of the list.
    write(std::string("        Type : ") + ElementTypeName(GetInt(route, u"Type")));
    write("        Flags : " + HexText(GetInt(route, u"Flags")));
    write("        Target Queue : " + GetText(route, u"TargetQueue"));
    write("        Target Element : " + GetText(route, u"TargetElement"));
    write("        Target Component : " + GetText(route, u"TargetComponent"));
    write("        Target Code Page : " + GetText(route, u"TargetCodePage"));
    write("        Source Service : " + GetText(route, u"SourceService"));
    write("        Source Flow : " + GetText(route, u"SourceFlow"));
    write("        Source Operation : " + GetText(route, u"SourceOperation"));
  });
}

// Serves both the information's own message and the request passed in by the caller, so both must
// answer to the same property names.
void messageBlock(com::ComScript& request, const WriteLine& write) {
  write(PYLXSEMS_HEADING("  Message Information :"));
  // Prints in decimal. GetInt turns a value that does not convert to an integer into 0, so a
  // printed 0 may mean either.
  const auto number = [&](const char* label, std::u16string_view name) {
    write(std::string(label) + std::to_string(GetInt(request, name)));
  };
  number("    Format : ", u"Format");
  number("    Type : ", u"MsgType");
  number("    Persistence : ", u"Persistence");
  number("    Priority : ", u"Priority");
  number("    Feedback : ", u"Feedback");
  number("    Expiry : ", u"Expiry");
  number("    Code Page : ", u"Codepage");
  number("    Encoding : ", u"Encoding");
  number("    Status : ", u"Status");
  number("    Backout Count : ", u"BackoutCount");
  write("    Format Name : " + GetText(request, u"FormatName"));
  write("    Message Name : " + GetText(request, u"MsgName"));
  com::ComScript stamp = GetObject(request, u"Timestamp");
  // The line is left out both when there is no timestamp object and when its seconds are 0.
  if (stamp.valid()) {
    const int32_t seconds = GetInt(stamp, u"Seconds");
    if (seconds != 0) write("    Timestamp : " + TimeText(seconds));
  }
  // GetBytes gives no bytes for a value that is not a byte or VARIANT array, so only the label is
  // printed then.
  write("    Message ID : " + bin2String(GetBytes(request, u"MsgId")));
  write("    Correl ID : " + bin2String(GetBytes(request, u"CorrelId")));
  write("    Tag Data : " + bin2String(GetBytes(request, u"TagBuffer")));
  write("    Message Data : " + bin2String(GetBytes(request, u"MsgBuffer")));
}

void themeBlock(com::ComScript& theme, const WriteLine& write) {
  write(PYLXSEMS_HEADING("  Theme Information :"));
  write("    Retry Count : " + std::to_string(GetInt(theme, u"RetryCount")));
  write("    Theme ID : " + bin2String(GetBytes(theme, u"ThemeId")));
  const int32_t flags = GetInt(theme, u"ConfirmFlags");
  if (flags & kArrivalConfirmed) write("    Confirmation of Arrival is enabled");
  if (flags & kDeliveryConfirmed) write("    Confirmation of Delivery is enabled");
  com::ComScript trailers = GetObject(theme, u"Trailers");
  // The order matters: validity is tested first, so that IsEmpty is not asked of an empty script
  // when the theme has no trailers object.
  if (!trailers.valid() || GetBool(trailers, u"IsEmpty")) return;
  write("    Persistent Trailers :");
  int number = 0;
  eachItem(trailers, [&](com::ComScript& trailer) {
    write("      Trailer #" + std::to_string(++number) + " :");
    write(std::string("        Type : ") + TrailerTypeName(GetInt(trailer, u"Type")));
    write("        Method : " + std::to_string(GetInt(trailer, u"Method")));
    write("        Data : " + bin2String(GetBytes(trailer, u"Data")));
  });
}

}  // namespace

// The theme comes last because its two early returns end the whole report. A message block is
// written in either case: from the information's own message if it has one, otherwise from the
// request.
void WriteMessageReport(com::ComScript& element, com::ComScript& info, com::ComScript& request,
                        const WriteLine& write) {
  if (GetBool(info, u"HasException")) {
    com::ComScript exception = GetObject(info, u"Exception");
    exceptionBlock(exception, write);
  } else {
    write(" No exception information");
  }
  if (GetBool(info, u"HasWorkflow")) {
    com::ComScript workflow = GetObject(info, u"Workflow");
    workflowBlock(workflow, write);
  } else {
    write(" No workflow information");
  }
  if (GetBool(info, u"HasMessage")) {
    com::ComScript own = GetObject(info, u"BeRequest");
    messageBlock(own, write);
  } else {
    messageBlock(request, write);
  }
  if (!GetBool(info, u"HasTheme")) {
    write(" No Theme Information");
    return;
  }
  const int32_t theme = GetInt(info, u"Theme");
  // HasTheme can be true while the number is 0. That gets a line of its own, and the element is
  // not asked about it.
  if (theme == 0) {
    write(" Theme is NULL");
    return;
  }
  com::Variant themeInfo;
  // The information carries the theme only as a number; the element turns that number into the
  // object whose properties themeBlock reads.
  Call(element, u"QueryTheme", {com::Variant::ofI4(theme)}, &themeInfo);
  com::ComScript queried = ObjectOf(themeInfo);
  themeBlock(queried, write);
}

}  // namespace pylxsems
