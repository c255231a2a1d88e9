/*
 * Asks the kernel, through a netlink socket diagnostics query, which user owns the peer's end of a
 * local TCP connection. One request is sent and one datagram read; the first message in it
 * decides, and a failure at any step comes back as an empty optional. A guard object holds the
 * socket, so each return closes it.
 */
#include "httpdoor/peer_owner.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>

namespace httpdoor {
namespace {

struct Request {
  nlmsghdr header;
  inet_diag_req_v2 ask;
};

class NetlinkSocket {
 public:
  NetlinkSocket() : fd_(socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) {
    // The kernel answers at once; the bound only keeps a sick one from
    // holding a connection's start.
    const timeval wait{0, 200 * 1000};
    if (fd_ >= 0) setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~NetlinkSocket() {
    if (fd_ >= 0) close(fd_);
  }
  NetlinkSocket(const NetlinkSocket&) = delete;
  NetlinkSocket& operator=(const NetlinkSocket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<uid_t> localPeerOwner(const sockaddr_in& peer, const sockaddr_in& local) {
  NetlinkSocket link;
  if (link.fd() < 0) return std::nullopt;
  Request request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  request.header.nlmsg_flags = NLM_F_REQUEST;
  request.header.nlmsg_seq = 1;
  request.ask.sdiag_family = AF_INET;
  request.ask.sdiag_protocol = IPPROTO_TCP;
  // All state bits are set, so the TCP state does not narrow the lookup.
  request.ask.idiag_states = ~0u;
  // The peer's own socket: its source is the peer, its destination us.
  request.ask.id.idiag_sport = peer.sin_port;
  // Ports and addresses are in network byte order on both sides, so they are copied and later
  // compared without conversion.
  request.ask.id.idiag_dport = local.sin_port;
  std::memcpy(request.ask.id.idiag_src, &peer.sin_addr, sizeof peer.sin_addr);
  std::memcpy(request.ask.id.idiag_dst, &local.sin_addr, sizeof local.sin_addr);
  // With both halves set to this value the kernel compares no cookie; zeros would count as a
  // cookie to match.
  request.ask.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  request.ask.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (sendto(link.fd(), &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel),
             sizeof kernel) != static_cast<ssize_t>(sizeof request))
    return std::nullopt;
  alignas(nlmsghdr) char answer[1024];
  // The receive timeout set in the constructor makes this return -1 after 200 ms without an
  // answer.
  const ssize_t got = recv(link.fd(), answer, sizeof answer, 0);
  if (got < 0) return std::nullopt;
  auto length = static_cast<unsigned>(got);
  for (auto* message = reinterpret_cast<nlmsghdr*>(answer); NLMSG_OK(message, length);
       message = NLMSG_NEXT(message, length)) {
    // A socket that was not found is reported as an NLMSG_ERROR message, which ends here with no
    // owner.
    if (message->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
        message->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
      return std::nullopt;
    const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(message));
    // The lookup can fall back to a socket listening on the peer's port, whose remote port is 0;
    // comparing both ports turns it away.
    if (found->id.idiag_sport != peer.sin_port || found->id.idiag_dport != local.sin_port)
      return std::nullopt;
    return static_cast<uid_t>(found->idiag_uid);
  }
  return std::nullopt;
}

}  // namespace httpdoor
