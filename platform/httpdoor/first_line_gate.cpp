#include "first_line_gate.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "httpdoor/first_line.h"
#include "httpdoor/header_lines.h"

namespace httpdoor {
namespace {

// At most this many connections are taken at one wake, so that the held
// ones are looked at in between.
constexpr int kTakenAtOnce = 64;

// Out of descriptors or memory: how long the gate leaves the listening
// socket, or its failed wait, before it tries again.
constexpr auto kRetryPause = std::chrono::milliseconds(100);

// A refusal with its reason, as the doors' own refusals are; `status` is
// the code and its phrase.
std::string refusal(std::string_view status, std::string_view error) {
  const std::string body = "{\"error\":\"" + std::string(error) + "\"}";
  return "HTTP/1.1 " + std::string(status) +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

// Reads what the client sent so far, so that the close sends no reset over
// the answer.
void drain(int socket) {
  char buffer[4096];
  for (int pass = 0; pass < 16; ++pass)
    if (recv(socket, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return;
}

void refuse(int socket, std::string_view error, std::string_view status = "400 Bad Request") {
  const std::string answer = refusal(status, error);
  drain(socket);
  (void)!send(socket, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  shutdown(socket, SHUT_WR);
  drain(socket);
  close(socket);
}

// What a 400 says of header lines the listener would misread; null for
// lines it reads soundly.
const char* faultOf(HeaderLines lines) {
  switch (lines) {
    case HeaderLines::Folded:
      return "folded header line";
    case HeaderLines::BadLength:
      return "bad Content-Length";
    case HeaderLines::BadCharacter:
      return "bare CR or NUL in a header line";
    case HeaderLines::OtherCoding:
    case HeaderLines::LongRequestLine:
    case HeaderLines::TooLong:
    case HeaderLines::Undecided:
    case HeaderLines::Sound:
      break;
  }
  return nullptr;
}

// The socket wakes its poll only once more bytes than `bytes` are in (or
// it ends): a client that sent part of a line is not looked at again and
// again for the same bytes.
void wakeBeyond(int socket, int bytes) {
  setsockopt(socket, SOL_SOCKET, SO_RCVLOWAT, &bytes, sizeof bytes);
}

}  // namespace

FirstLineGate::FirstLineGate(int listening, const Limits& limits, ClientOf clientOf,
                             HandOver handOver)
    : listening_(listening),
      limits_(limits),
      clientOf_(std::move(clientOf)),
      handOver_(std::move(handOver)) {
  stop_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (stop_ >= 0) thread_ = std::thread([this] { run(); });
}

FirstLineGate::~FirstLineGate() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    while (write(stop_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  for (const Held& held : held_) close(held.socket);
  if (stop_ >= 0) close(stop_);
  if (listening_ >= 0) close(listening_);
}

void FirstLineGate::take() {
  for (int taken = 0; taken < kTakenAtOnce; ++taken) {
    Held held;
    socklen_t length = sizeof held.peer;
    held.socket = accept4(listening_, reinterpret_cast<sockaddr*>(&held.peer), &length,
                          SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (held.socket < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        takeAgain_ = Clock::now() + kRetryPause;
      return;
    }
    held.accepted = Clock::now();
    held.client = clientOf_(held.socket, held.peer);
    unsigned& ofClient = clients_[held.client];
    if (held_.size() >= limits_.held || ofClient >= limits_.perClient) {
      if (ofClient == 0) clients_.erase(held.client);
      close(held.socket);
      continue;
    }
    ++ofClient;
    held_.push_back(std::move(held));
  }
}

bool FirstLineGate::look(const Held& held, short events) {
  char bytes[kFirstLineLook];
  const ssize_t got = recv(held.socket, bytes, sizeof bytes, MSG_PEEK | MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  if (got <= 0) {
    close(held.socket);
    return true;
  }
  const std::string_view looked(bytes, static_cast<size_t>(got));
  const FirstLine first = judgeFirstLine(looked);
  if (first == FirstLine::Garbage) {
    refuse(held.socket, "bad request line");
    return true;
  }
  const HeaderLines lines =
      first == FirstLine::Request ? judgeHeaderLines(looked) : HeaderLines::Undecided;
  if (lines == HeaderLines::Undecided) {
    // A client that ended its half short of the header's end sends no more:
    // closed unanswered, as the listener would close it.
    if ((events & POLLRDHUP) != 0) {
      close(held.socket);
      return true;
    }
    wakeBeyond(held.socket, static_cast<int>(got) + 1);
    return false;
  }
  if (lines == HeaderLines::LongRequestLine || lines == HeaderLines::TooLong) {
    const bool line = lines == HeaderLines::LongRequestLine;
    refuse(held.socket,
           std::string(line ? "request line" : "header") + " over " +
               std::to_string(kFirstLineLook) + " bytes",
           line ? "414 URI Too Long" : "431 Request Header Fields Too Large");
    return true;
  }
  if (lines == HeaderLines::OtherCoding) {
    refuse(held.socket, "Transfer-Encoding other than chunked", "501 Not Implemented");
    return true;
  }
  if (const char* fault = faultOf(lines)) {
    refuse(held.socket, fault);
    return true;
  }
  wakeBeyond(held.socket, 1);
  handOver_(held);
  return true;
}

void FirstLineGate::release(const Held& held) {
  const auto found = clients_.find(held.client);
  if (found != clients_.end() && --found->second == 0) clients_.erase(found);
}

bool FirstLineGate::await(std::vector<pollfd>& waits, int timeout) {
  for (;;) {
    if (poll(waits.data(), waits.size(), timeout) >= 0) return true;
    if (errno == EINTR) continue;
    if (errno != ENOMEM && errno != EAGAIN) {
      stopListening(errno);
      return false;
    }
    // Short of memory for a while: the stop is still heard meanwhile.
    pollfd stop{stop_, POLLIN, 0};
    if (poll(&stop, 1, static_cast<int>(kRetryPause.count())) > 0) return true;
  }
}

void FirstLineGate::stopListening(int error) {
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  const unsigned port = getsockname(listening_, reinterpret_cast<sockaddr*>(&bound), &length) == 0
                            ? ntohs(bound.sin_port)
                            : 0;
  std::fprintf(stderr, "httpdoor: port %u stopped listening: its wait failed: %s\n", port,
               std::strerror(error));
  // Refused from here on: a client is not left waiting on a door nobody reads.
  close(listening_);
  listening_ = -1;
  for (const Held& held : held_) {
    close(held.socket);
    release(held);
  }
  held_.clear();
  stopped_ = true;
}

void FirstLineGate::awaitStop() {
  pollfd stop{stop_, POLLIN, 0};
  while (poll(&stop, 1, -1) <= 0)
    if (errno != EINTR) std::this_thread::sleep_for(kRetryPause);
}

void FirstLineGate::run() {
  std::vector<pollfd> waits;
  for (;;) {
    const auto start = Clock::now();
    const bool taking = start >= takeAgain_;
    waits.assign({{stop_, POLLIN, 0}, {taking ? listening_ : -1, POLLIN, 0}});
    auto next = taking ? Clock::time_point::max() : takeAgain_;
    for (const Held& held : held_) {
      waits.push_back({held.socket, POLLIN | POLLRDHUP, 0});
      next = std::min(next, held.accepted + limits_.deadline);
    }
    int timeout = -1;
    if (next != Clock::time_point::max()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - start).count();
      timeout = static_cast<int>(std::clamp<long long>(left, 0, 60 * 1000));
    }
    if (!await(waits, timeout)) return awaitStop();
    if (waits[0].revents != 0) return;
    const auto now = Clock::now();
    std::vector<Held> still;
    for (size_t i = 0; i < held_.size(); ++i) {
      const Held& held = held_[i];
      bool done = waits[2 + i].revents != 0 && look(held, waits[2 + i].revents);
      if (!done && held.accepted + limits_.deadline <= now) {
        close(held.socket);
        done = true;
      }
      if (done)
        release(held);
      else
        still.push_back(held);
    }
    held_.swap(still);
    if (waits[1].revents != 0) take();
  }
}

}  // namespace httpdoor
