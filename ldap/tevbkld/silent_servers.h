// The servers this process found silent: they took a connection and let a
// request run out of the directory time-out. For a while they are tried
// after the other servers of a list, so that new connections and moves go
// to a server that answers first instead of waiting for the time-out again.
// The list's own order holds among the others and among the silent ones.
#pragma once

#include <string_view>
#include <vector>

#include "server_list.h"

namespace tevbkld {

// How long a server found silent is tried last.
inline constexpr int kSilentServerSeconds = 60;

// The code that makes a server silent: the client's time-out.
inline constexpr int kTimedOut = 0x55;

void rememberSilentServer(const ServerAddress& server);
void forgetSilentServer(const ServerAddress& server);

// The servers of list in the order to try them: those not found silent in
// the last kSilentServerSeconds (by the process clock), then the others.
std::vector<ServerAddress> serversInTurn(std::string_view list);

}  // namespace tevbkld
