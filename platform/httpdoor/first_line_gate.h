// Takes the connections of a listening socket and holds each until its
// request's header is judged (httpdoor/first_line.h,
// httpdoor/header_lines.h), reading none of it: a sound one goes on to the
// listener, a line that is no request line, a folded header line or a
// Content-Length that is no number is answered 400 and closed, a header
// longer than the look 431 and closed, and a connection whose header is not
// in by its deadline is closed. Should its wait on the sockets fail for good,
// it says so on standard error, stops listening (a client is refused, not
// left unanswered) and running() turns false.
#pragma once

#include <netinet/in.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace httpdoor {

class FirstLineGate {
 public:
  using Clock = std::chrono::steady_clock;
  struct Taken {
    int socket = -1;
    sockaddr_in peer{};
    Clock::time_point accepted;
    std::string client;  // whose connection it is
  };
  struct Limits {
    unsigned held = 64;      // connections waiting here, in all
    unsigned perClient = 8;  // of them from one client
    std::chrono::milliseconds deadline{std::chrono::seconds(10)};
  };
  // Whose connection one is (a local user, else an address).
  using ClientOf = std::function<std::string(int socket, const sockaddr_in& peer)>;
  // Takes over the socket of a request.
  using HandOver = std::function<void(const Taken&)>;

  // Owns `listening` (a non-blocking listening socket) from here on.
  FirstLineGate(int listening, const Limits& limits, ClientOf clientOf, HandOver handOver);
  // Stops the thread; no hand-over is under way once it returns, and the
  // sockets still held and the listening one are closed.
  ~FirstLineGate();
  FirstLineGate(const FirstLineGate&) = delete;
  FirstLineGate& operator=(const FirstLineGate&) = delete;

  bool running() const { return thread_.joinable() && !stopped_; }

 private:
  using Held = Taken;

  void run();
  // The wait on the sockets, retried while the failure may pass; false
  // once the gate stopped for good.
  bool await(std::vector<pollfd>& waits, int timeout);
  void stopListening(int error);
  // A stopped gate's thread waits for the destructor's word.
  void awaitStop();
  void take();
  // Whether the connection is done with here: handed over or closed.
  // `events` are its poll's.
  bool look(const Held& held, short events);
  void release(const Held& held);

  int listening_;
  int stop_ = -1;
  Limits limits_;
  ClientOf clientOf_;
  HandOver handOver_;
  // Only the gate's thread uses these once it runs.
  std::vector<Held> held_;
  std::map<std::string, unsigned> clients_;
  // Out of descriptors or memory, the listening socket is not looked at
  // until then: it stays readable and would wake the thread at once.
  Clock::time_point takeAgain_;
  std::atomic<bool> stopped_{false};
  std::thread thread_;
};

}  // namespace httpdoor
