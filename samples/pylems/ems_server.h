// What the server's parts share: the connection, the settings and the
// error report.
#pragma once

#include "ems_command_line.h"
#include "pyl/pyl.h"

namespace pylems {

struct EmsServer {
  HPYL handle = 0;
  PYLSYNC sync{};
  EmsSettings settings;
};

// The thread's last error on standard error after `text`.
void reportError(const char* text);

// The report of one message (DISPLAY); false when the program must end
// with status 1.
bool displayMessage(EmsServer& server, PYLMSG& received, PYLMSGINFO& info);

// Returns one exception message to its application (RETURN); false when
// the program must end with status 1.
bool returnMessage(EmsServer& server, PYLMSGINFO& info);

}  // namespace pylems
