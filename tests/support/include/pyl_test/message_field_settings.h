// Message fields named in a peer's arguments ("Expiry=100000") and printed
// as they arrived, so a test can check what a message carried end to end.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pyl/pyl.h"

namespace pyl_test {

// Sets the field a setting "Field=value" names (Expiry, Priority or
// Persistence); false for any other setting.
inline bool setNamedField(PYLMSG& m, const std::string& setting) {
  struct Named {
    const char* name;
    int32_t* target;
  };
  const Named fields[] = {
      {"Expiry", &m.Expiry}, {"Priority", &m.Priority}, {"Persistence", &m.Persistence}};
  const size_t equals = setting.find('=');
  if (equals == std::string::npos) return false;
  for (const Named& field : fields) {
    if (setting.compare(0, equals, field.name) != 0) continue;
    *field.target = static_cast<int32_t>(std::strtol(setting.c_str() + equals + 1, nullptr, 10));
    return true;
  }
  return false;
}

// A message to put for a setting: the field set, the setting as its data
// (which must outlive the put); false, with the reason on stderr, for a
// setting of no known field.
inline bool fieldMessage(PYLMSG& m, const std::string& setting) {
  if (!setNamedField(m, setting)) {
    std::fprintf(stderr, "unknown field setting %s\n", setting.c_str());
    return false;
  }
  m.MsgLen = static_cast<int32_t>(setting.size());
  m.MsgBuffer.BufLen = static_cast<uint32_t>(setting.size());
  m.MsgBuffer.pBuffer = const_cast<char*>(setting.data());
  return true;
}

// One line: the message's data, then the fields it arrived with.
inline void printArrivedFields(const std::string& data, const PYLMSG& m) {
  std::printf("%s Expiry=%d Priority=%d Persistence=%d\n", data.c_str(), m.Expiry, m.Priority,
              m.Persistence);
  std::fflush(stdout);
}

}  // namespace pyl_test
