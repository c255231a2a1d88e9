// Takes the connections of a listening socket and holds each until its
// first bytes are judged (httpdoor/first_line.h), reading none of them: a
// request goes on to the listener, a line that is none is answered 400 and
// closed, and a connection silent until its deadline is closed.
#pragma once

#include <netinet/in.h>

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

  bool running() const { return thread_.joinable(); }

 private:
  struct Held {
    Taken taken;
    std::string client;
  };

  void run();
  void take();
  // Whether the connection is done with here: handed over or closed.
  bool look(const Held& held);
  void release(const Held& held);

  int listening_;
  int stop_ = -1;
  Limits limits_;
  ClientOf clientOf_;
  HandOver handOver_;
  // Only the gate's thread uses these once it runs.
  std::vector<Held> held_;
  std::map<std::string, unsigned> clients_;
  std::thread thread_;
};

}  // namespace httpdoor
