// Who holds the other end of a TCP connection when that end is on this
// machine: the kernel's socket table (sock_diag) names the owner of every
// local socket, so clients that share an address (all of loopback) can be
// told apart by user.
#pragma once

#include <netinet/in.h>
#include <sys/types.h>

#include <optional>

namespace httpdoor {

// The user owning the socket at `peer` that is connected to `local`; none
// when that socket is not on this machine or the kernel does not say.
std::optional<uid_t> localPeerOwner(const sockaddr_in& peer, const sockaddr_in& local);

}  // namespace httpdoor
