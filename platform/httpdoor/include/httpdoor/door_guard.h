// What keeps a libmicrohttpd listener open to everyone it serves when some
// clients are slow on purpose: a cap on the connections of one client (a
// user of this machine, whatever address it comes from, else a client
// address: every local client shares loopback), and deadlines for each request's whole header and
// then its whole body (an idle time-out alone lets a client that sends a byte now and then hold a
// connection for ever).
#pragma once

#include <microhttpd.h>
#include <netinet/in.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httpdoor {

class FirstLineGate;

struct DoorLimits {
  unsigned connections = 64;  // in all
  unsigned perAddress = 8;    // from one client: a local user, else an address
  std::chrono::milliseconds headerDeadline{std::chrono::seconds(10)};
  // From the header's arrival until the whole body is in.
  std::chrono::milliseconds bodyDeadline{std::chrono::seconds(10)};
  unsigned idleSeconds = 30;
};

// Closes at its start a connection over its client's share (a local
// client is its user, as the kernel's socket table names the owner of its
// socket; another one its address), and closes the connections whose
// header is not in by the header deadline,
// counted from the connection's start or the end of its previous request,
// or whose body is not in by the body deadline after the header, and keeps
// the bad escape of each request's address as the client sent it. Give
// `options` to MHD_start_daemon (it ends the list with MHD_OPTION_END after
// the caller's own options) and call headerArrived on the access handler's
// first call of each request, bodyArrived on its last (the one that
// answers), before the answer is made, and requestEnded from the
// completion callback.
class DoorGuard {
 public:
  explicit DoorGuard(const DoorLimits& limits);
  ~DoorGuard();
  DoorGuard(const DoorGuard&) = delete;
  DoorGuard& operator=(const DoorGuard&) = delete;

  // Starts the daemon with the guard's options after the caller's: the
  // flags, the access handler and its argument, the completion callback and
  // its argument, and the listening address (IPv4). The guard listens
  // itself and hands the daemon each connection whose first bytes begin a
  // request line; one whose first line is none is answered 400 and closed
  // (the daemon would close it unanswered). Null when the address cannot be
  // bound or the daemon not started.
  MHD_Daemon* start(unsigned flags, MHD_AccessHandlerCallback handler, void* handlerArgument,
                    MHD_RequestCompletedCallback completed, void* completedArgument,
                    const struct sockaddr* address);
  // The port listened on; 0 before a start.
  uint16_t port() const { return port_; }
  // Stops listening, then the daemon; call it in place of MHD_stop_daemon.
  // The destructor stops too.
  void stop();

  void headerArrived(MHD_Connection* connection);
  void bodyArrived(MHD_Connection* connection);
  void requestEnded(MHD_Connection* connection);
  // The first escape of the current request's address that is not one or
  // decodes to a NUL byte (httpdoor/address_escapes.h); empty when none. The
  // handler refuses such a request: the decoded address it is given is not
  // what the client asked for.
  std::string badEscape(MHD_Connection* connection) const;

  // The sweeper's passes so far: one per deadline and per connection that
  // moved its plan earlier, none while no request is awaited.
  uint64_t sweeps() const;

 private:
  struct Waiting {
    int socket = -1;
    std::string client;  // whose connections this one counts among
    bool timed = true;   // a header or a body is awaited
    std::chrono::steady_clock::time_point deadline;
    std::string badEscape;  // of the request under way
  };

  static void notify(void* self, MHD_Connection* connection, void** socketContext,
                     MHD_ConnectionNotificationCode code);
  void handOver(int socket, const sockaddr_in& peer,
                std::chrono::steady_clock::time_point accepted);
  static void* addressArrived(void* self, const char* address, MHD_Connection* connection);
  void sweep();
  // With the mutex held: counts the connection to its client, or closes it
  // when that client holds its share already.
  void admit(Waiting& entry);
  void leave(const Waiting& entry);
  // With the mutex held: the entry's deadline is `allowed` from now.
  void startClock(Waiting& entry, std::chrono::milliseconds allowed);
  // With the mutex held: a deadline before the sweeper's next pass raises it.
  void raiseSweeperFor(std::chrono::steady_clock::time_point deadline);

  DoorLimits limits_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool sweeperRaised_ = false;
  // Until the sweeper's first pass plans, every deadline raises it.
  std::chrono::steady_clock::time_point sweeperWakes_ =
      std::chrono::steady_clock::time_point::min();
  uint64_t sweeps_ = 0;
  std::map<MHD_Connection*, Waiting> connections_;
  std::map<std::string, unsigned> clients_;  // connections of each client
  // When each connection handed to the daemon was taken: its header's
  // deadline counts from there.
  std::map<int, std::chrono::steady_clock::time_point> handed_;
  std::thread sweeper_;
  MHD_Daemon* daemon_ = nullptr;
  uint16_t port_ = 0;
  std::unique_ptr<FirstLineGate> gate_;
};

}  // namespace httpdoor
