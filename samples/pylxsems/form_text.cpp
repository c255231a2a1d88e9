/*
 * Turns the report's numbers, byte buffers and times into text. The name functions return pointers
 * to string literals, which stay valid for the whole run and must not be freed. Sparse codes go
 * through one shared table search, while call types, which run without gaps from 0, index an array
 * directly.
 */
#include "form_text.h"

#include <cstdio>
#include <ctime>

namespace pylxsems {
namespace {

struct Name {
  int32_t value;
  const char* text;
};

// Linear search in which the first match wins. The array's length is deduced, so a new row needs
// no count to be updated. Two values may share a text, as the two Windows rows do.
template <size_t N>
const char* lookUp(const Name (&table)[N], int32_t value) {
  for (const Name& name : table)
    if (name.value == value) return name.text;
  return "Unknown";
}

}  // namespace

const char* ElementTypeName(int32_t type) {
  static const Name kNames[] = {
      {1, "Server"}, {2, "Bridge"}, {3, "Client"}, {4, "Native server"}, {5, "Native client"}};
  return lookUp(kNames, type);
}

const char* EnvironmentTypeName(int32_t environment) {
  static const Name kNames[] = {{0x01000000, "Intel"},
                                {0x02000000, "Unix"},
                                {0x04000000, "MVS"},
                                {0x08000000, "OS/400"},
                                {0x10000000, "VMS"}};
  return lookUp(kNames, environment);
}

const char* OperatingSystemName(int32_t system) {
  static const Name kNames[] = {{0x01010000, "Windows"},       {0x01020000, "Windows"},
                                {0x02010000, "AIX"},           {0x02020000, "HP-UX"},
                                {0x02080000, "HP-UX"},         {0x02040000, "SunOS"},
                                {0x02100000, "Digital Unix"},  {0x04010000, "MVS CICS"},
                                {0x04020000, "MVS batch job"}, {0x08100000, "OS/400"}};
  return lookUp(kNames, system);
}

// The position in the table is the code: GETREQUEST sits at 2 and GETRESPONSE at 4, the values
// return_poll.cpp compares with. Inserting a name in the middle would shift every later one.
const char* CallTypeName(int32_t callType) {
  static const char* const kNames[] = {
      "APPLICATION",   "PUTREQUEST",      "GETREQUEST",     "PUTRESPONSE",   "GETRESPONSE",
      "BRIDGEPUT",     "BRIDGEGET",       "PUTEXCEPTION",   "INITIALIZE",    "TERMINATE",
      "COMMIT",        "ROLLBACK",        "FREEBUFFER",     "CLOSEHANDLE",   "INTERPRETMSG",
      "WRITELOG",      "SENDALERT",       "OPENSTORAGEQ",   "CLOSESTORAGEQ", "DELETESTORAGEQ",
      "PUTTOSTORAGEQ", "GETFROMSTORAGEQ", "QUERYTHEME",     "BUILDTHEME",    "PURGEQTOEMS",
      "REPORTERROR",   "QUERYCONTEXT",    "SETLDAPSERVICE", "SETILSDATA",    "GETILSDATA",
      "DIRLOOKUP",     "DIRGETDN",        "DIRUPDATEITEM",  "DIRDELETEITEM", "DIRGETMODCOUNT",
      "GETBUFFER",     "XPORTDATA",       "QMGRCONNECT",    "WRITESYSLOG",   "QUERY",
      "GETERROR",      "DIRSETACCESS",    "NUMCALLS"};
  constexpr int32_t kCount = sizeof kNames / sizeof kNames[0];
  // Both bounds are tested because a negative code would index in front of the table.
  return callType >= 0 && callType < kCount ? kNames[callType] : "Unknown";
}

const char* TrailerTypeName(int32_t type) {
  static const Name kNames[] = {{1, "XPORT"}, {2, "USER"},    {3, "ROUTER"}, {4, "SYSMGMT"},
                                {5, "ERROR"}, {6, "XPTDATA"}, {7, "XML"}};
  return lookUp(kNames, type);
}

std::string bin2String(const std::vector<uint8_t>& bin) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bin.size() * 2);
  for (uint8_t byte : bin) {
    // The high half comes first, so 0xA7 becomes "A7".
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::string HexText(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(static_cast<uint32_t>(value)));
  return text;
}

std::string TimeText(int32_t seconds) {
  // Going through uint32_t reads a negative value as a time after January 2038 instead of one
  // before 1970, provided time_t is wider than 32 bits.
  const time_t when = static_cast<time_t>(static_cast<uint32_t>(seconds));
  tm parts{};
  if (!gmtime_r(&when, &parts)) return "";
  char text[32];
  // 86400 gives "1970-01-02" and 86401 gives "1970-01-02 00:00:01".
  const bool midnight = parts.tm_hour == 0 && parts.tm_min == 0 && parts.tm_sec == 0;
  std::strftime(text, sizeof text, midnight ? "%Y-%m-%d" : "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

}  // namespace pylxsems
