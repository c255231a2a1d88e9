/*
 * Runs one thread that polls a stop event, the listening socket and the held connections, and
 * moves each connection from take() through look() to a hand-over or a close. Bytes are only
 * peeked for the judgement, so whoever takes over a socket still reads the request from its start.
 * held_ and clients_ change together: a connection counts against its client from take() until
 * release(). Neither needs a lock, because the destructor touches held_ only after joining the
 * thread.
 */
#include "first_line_gate.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "httpdoor/first_line.h"

namespace httpdoor {
namespace {

// At most this many connections are taken at one wake, so that the held
// ones are looked at in between.
constexpr int kTakenAtOnce = 64;

constexpr std::string_view kBadRequestLine =
    "HTTP/1.1 400 Bad Request\r\nContent-Type: application/json\r\nContent-Length: 28\r\n"
    "Connection: close\r\n\r\n{\"error\":\"bad request line\"}";

// Reads what the client sent so far, so that the close sends no reset over
// the answer.
void drain(int socket) {
  char buffer[4096];
  // At most 64 KiB (16 reads of 4096) a call, so a client that keeps sending cannot hold up the
  // gate's one thread.
  for (int pass = 0; pass < 16; ++pass)
    if (recv(socket, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return;
}

void answerBadRequestLine(int socket) {
  drain(socket);
  (void)!send(socket, kBadRequestLine.data(), kBadRequestLine.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  shutdown(socket, SHUT_WR);
  drain(socket);
  close(socket);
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
  for (const Held& held : held_) close(held.taken.socket);
  if (stop_ >= 0) close(stop_);
  close(listening_);
}

void FirstLineGate::take() {
  for (int taken = 0; taken < kTakenAtOnce; ++taken) {
    Held held;
    socklen_t length = sizeof held.taken.peer;
    held.taken.socket = accept4(listening_, reinterpret_cast<sockaddr*>(&held.taken.peer), &length,
                                SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (held.taken.socket < 0) return;
    held.taken.accepted = Clock::now();
    held.client = clientOf_(held.taken.socket, held.taken.peer);
    unsigned& ofClient = clients_[held.client];
    if (held_.size() >= limits_.held || ofClient >= limits_.perClient) {
      // The lookup above made an entry of zero for a new client; a refused connection must not
      // leave it behind.
      if (ofClient == 0) clients_.erase(held.client);
      close(held.taken.socket);
      continue;
    }
    ++ofClient;
    held_.push_back(std::move(held));
  }
}

bool FirstLineGate::look(const Held& held) {
  char bytes[kFirstLineLook];
  const ssize_t got = recv(held.taken.socket, bytes, sizeof bytes, MSG_PEEK | MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  if (got <= 0) {
    close(held.taken.socket);
    return true;
  }
  switch (judgeFirstLine(std::string_view(bytes, static_cast<size_t>(got)))) {
    case FirstLine::Undecided:
      // The peeked bytes stay queued and would wake poll at once: after 3 bytes the mark becomes
      // 4.
      wakeBeyond(held.taken.socket, static_cast<int>(got) + 1);
      return false;
    case FirstLine::Request:
      // Back to the default mark before the socket leaves, or its next reader could wait for bytes
      // that never come.
      wakeBeyond(held.taken.socket, 1);
      handOver_(held.taken);
      return true;
    case FirstLine::Garbage:
      break;
  }
  answerBadRequestLine(held.taken.socket);
  return true;
}

void FirstLineGate::release(const Held& held) {
  const auto found = clients_.find(held.client);
  if (found != clients_.end() && --found->second == 0) clients_.erase(found);
}

void FirstLineGate::run() {
  std::vector<pollfd> waits;
  for (;;) {
    waits.assign({{stop_, POLLIN, 0}, {listening_, POLLIN, 0}});
    auto next = Clock::time_point::max();
    for (const Held& held : held_) {
      waits.push_back({held.taken.socket, POLLIN, 0});
      next = std::min(next, held.taken.accepted + limits_.deadline);
    }
    int timeout = -1;
    if (next != Clock::time_point::max()) {
      // Rounded up: 0.4 ms left becomes 1, where 0 would make poll spin until the deadline. A
      // deadline already past is clamped to 0, since a negative timeout waits without end.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
      timeout = static_cast<int>(std::clamp<long long>(left, 0, 60 * 1000));
    }
    if (poll(waits.data(), waits.size(), timeout) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (waits[0].revents != 0) return;
    const auto now = Clock::now();
    std::vector<Held> still;
    for (size_t i = 0; i < held_.size(); ++i) {
      const Held& held = held_[i];
      // waits[2 + i] belongs to held_[i] only while held_ is unchanged, so the survivors are
      // gathered in `still` and swapped in afterwards.
      bool done = waits[2 + i].revents != 0 && look(held);
      if (!done && held.taken.accepted + limits_.deadline <= now) {
        close(held.taken.socket);
        done = true;
      }
      if (done)
        release(held);
      else
        still.push_back(held);
    }
    held_.swap(still);
    // Taken last, because new connections have no entry in this round's waits.
    if (waits[1].revents != 0) take();
  }
}

}  // namespace httpdoor
