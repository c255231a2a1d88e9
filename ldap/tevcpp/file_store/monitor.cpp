// The simulated "cn=monitor" entry of the file store, reporting the
// connection's counters as a directory server's monitor entry does.
#include <cstdio>
#include <ctime>
#include <string>

#include "file_store/connection.h"
#include "oslayer/build_stamp.h"
#include "oslayer/clock.h"
#include "tevcpp/attribute.h"
#include "tevcpp/entry.h"
#include "values/tevcpp_objects.h"

namespace {

// Generalized time with "Z" is UTC, whatever the process's time zone.
std::string timeText(std::time_t when) {
  // gmtime_r fills this local struct instead of a shared static one. Time 0 gives 19700101000000Z.
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%SZ", &utc);
  return text;
}

// Formats one connection value: index 1 with counts 5 and 4 gives "1 : <start> : 5 : 4 : <bind DN>
// : ", the DN staying empty when there is none. snprintf cuts the line at 511 characters, so a
// very long DN shortens it instead of overrunning the buffer.
std::string connectionLine(int index, const std::string& start, int32_t first, int32_t second,
                           const char* bindDn) {
  char text[512];
  std::snprintf(text, sizeof text, "%d : %s : %d : %d : %s : ", index, start.c_str(), first, second,
                bindDn ? bindDn : "");
  return text;
}

}  // namespace

// Built afresh on each call from the counters as they stand, and never linked into the tree. read
// and search return it before they look up a node.
DEntry* FFConnection::makeMonitorEntry() const {
  DEntry* entry = TevcppObjects::makeTagged<DEntry>(MEM_DEFAULT, "cn=monitor");
  // Creates the attribute on first use and otherwise adds to it, so the two connection lines
  // become two values of one attribute.
  auto add = [entry](const char* name, const std::string& value) {
    Attribute* attribute = entry->getAttribute(name);
    if (attribute == nullptr) {
      attribute = TevcppObjects::makeTagged<Attribute>(MEM_DEFAULT, name);
      entry->addAttribute(attribute);
    }
    attribute->addValue(value.c_str());
  };
  const std::string start = timeText(startTime);
  add("version",
      std::string("LDIF V3.3, adapted for Orvane VELA, compiled ") + std::string(velaBuildDate()));
  add("orvaneversion", "2.01");
  add("threads", "1");
  add("connection", connectionLine(0, start, connections, connections, bindDn));
  add("connection", connectionLine(1, start, opsInitiated, opsInitiated - 1, bindDn));
  add("currentConnections", "2");
  add("totalConnections", "2");
  add("dTableSize", "0");
  add("writeWaiters", "0");
  add("readWaiters", "0");
  add("opsInitiated", std::to_string(opsInitiated));
  // The operation asking for this entry has already counted itself but is still running: 7
  // initiated gives 6 completed.
  add("opsCompleted", std::to_string(opsInitiated - 1));
  add("modsCompleted", std::to_string(modsCompleted));
  add("entriesSent", std::to_string(entriesSent));
  add("bytesSent", "0");
  add("currentTime", timeText(static_cast<std::time_t>(osl::wallClock().seconds)));
  add("startTime", start);
  add("nBackends", "1");
  return entry;
}
