#include "hozbase/record_trace.h"

#include <cstdint>
#include <cstring>

#include "hozbase/text_fields.h"
#include "hozbase/time_value.h"
#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

constexpr int kTextBytes = 133;

uint32_t wordAt(const unsigned char* base, size_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, base + offset, sizeof value);
  return value;
}

TimeValue timeAt(const unsigned char* base, size_t offset) {
  return TimeValue{wordAt(base, offset), wordAt(base, offset + 4)};
}

// A 133-byte text, up to its NUL or the field's end.
int textLength(const unsigned char* base, size_t offset) {
  return static_cast<int>(strnlen(reinterpret_cast<const char*>(base + offset), kTextBytes));
}

const char* textAt(const unsigned char* base, size_t offset) {
  return reinterpret_cast<const char*>(base + offset);
}

struct TextField {
  const char* format;  // "%.*s" at the end
  size_t offset;
};

// Under the printer's own block, so the notes carry its name.
void traceTexts(RAS1_FunctionBlock& block, const unsigned char* base, const TextField* fields,
                size_t count) {
  for (size_t i = 0; i < count; ++i)
    RAS1_Printf(&block, __LINE__, fields[i].format, textLength(base, fields[i].offset),
                textAt(base, fields[i].offset));
}

#define PRINTER_NOTE(...) RAS1_Printf(&block, __LINE__, __VA_ARGS__)

}  // namespace

const char* EventTypeName(int eventType) {
  static const char* const names[] = {"Bogus",
                                      "SEND_DGRAM",
                                      "SEND_REQUEST",
                                      "SEND_REPLY",
                                      "RCVE_DGRAM",
                                      "RCVE_REQUEST",
                                      "RCVE_REPLY",
                                      "BRIDGE_SEND_DGRAM",
                                      "BRIDGE_SEND_REQUEST",
                                      "BRIDGE_SEND_REPLY",
                                      "BRIDGE_RCVE_DGRAM",
                                      "BRIDGE_RCVE_REQUEST",
                                      "BRIDGE_RCVE_REPLY",
                                      "RCVE_NOTIFY",
                                      "SEND_NOTIFY",
                                      "BRIDGE_RCVE_NOTIFY",
                                      "BRIDGE_SEND_NOTIFY",
                                      "INTERPRET_MESSAGE",
                                      "SEND_EXCEPTION",
                                      "PEEK_REQUEST",
                                      "PEEK_REPLY",
                                      "PEEK_NOTIFY",
                                      "PEEK_DGRAM",
                                      "CLOSE_THEME"};
  if (eventType < 0 || eventType >= static_cast<int>(sizeof names / sizeof names[0]))
    return "Unknown";
  return names[eventType];
}

void TraceInflight(const void* record) {
  RAS1_DEFINE_FUNCTION(block);
  if (!traceWants(block, 0x10u)) return;
  const auto* base = static_cast<const unsigned char*>(record);
  PrintThemeId(base + 4);
  PRINTER_NOTE("Version         = %X", wordAt(base, 0));
  PRINTER_NOTE("EventType       = %s", EventTypeName(static_cast<int>(wordAt(base, 28))));
  PRINTER_NOTE("Index           = %X", wordAt(base, 32));
  PRINTER_NOTE("MsgLen          = %X", wordAt(base, 44));
  PRINTER_NOTE("MsgFormat       = %X", wordAt(base, 48));
  static const TextField texts[] = {
      {"Service         = %.*s", 52},  {"Component       = %.*s", 185},
      {"QueueName       = %.*s", 318}, {"Catcher         = %.*s", 451},
      {"Tag             = %.*s", 584}, {"FormatName      = %.*s", 717},
      {"Client          = %.*s", 860}, {"MsgName         = %.*s", 993}};
  traceTexts(block, base, texts, sizeof texts / sizeof texts[0]);
  TimePrint("TimeStamp       = %s", timeAt(base, 36));
  TimePrint("InitTime        = %s", timeAt(base, 852));
}

void TraceWorkflow(const void* workflow, size_t bytes) {
  RAS1_DEFINE_FUNCTION(block);
  if (!traceWants(block, 0x10u) || bytes < kWorkflowHeaderBytes) return;
  const auto* base = static_cast<const unsigned char*>(workflow);
  const uint32_t routes = wordAt(base, 4);
  PRINTER_NOTE("Version         = %X", wordAt(base, 0));
  PRINTER_NOTE("NumRoutes       = %X", routes);
  PRINTER_NOTE("Options         = %X", wordAt(base, 8));
  static const TextField header[] = {
      {"Service         = %.*s", 12},  {"CurComponent    = %.*s", 145},
      {"AuditName       = %.*s", 278}, {"BusinessService = %.*s", 411},
      {"BusinessFlow    = %.*s", 544}, {"Operation       = %.*s", 677}};
  traceTexts(block, base, header, sizeof header / sizeof header[0]);
  const size_t held = (bytes - kWorkflowHeaderBytes) / kWorkflowRouteBytes;
  for (uint32_t i = 0; i < routes && i < held; ++i) {
    const unsigned char* route = base + kWorkflowHeaderBytes + size_t{i} * kWorkflowRouteBytes;
    const auto text = [route](size_t offset) { return textLength(route, offset); };
    PRINTER_NOTE("Route Type[%X]      = %X", i, wordAt(route, 0));
    PRINTER_NOTE("TargetQueue[%X]     = %.*s", i, text(4), textAt(route, 4));
    PRINTER_NOTE("TargetElement[%X]   = %.*s", i, text(137), textAt(route, 137));
    PRINTER_NOTE("TargetComponent[%X] = %.*s", i, text(270), textAt(route, 270));
    PRINTER_NOTE("Route Flags[%X]     = %X", i, wordAt(route, 404));
    PRINTER_NOTE("Node Version[%X]    = %X", i, wordAt(route, 408));
    PRINTER_NOTE("TargetCodePage[%X]  = %.*s", i, text(412), textAt(route, 412));
    PRINTER_NOTE("BusinessService[%X] = %.*s", i, text(545), textAt(route, 545));
    PRINTER_NOTE("BusinessFlow[%X]    = %.*s", i, text(678), textAt(route, 678));
    PRINTER_NOTE("Operation[%X]       = %.*s", i, text(811), textAt(route, 811));
  }
}

}  // namespace hoz
