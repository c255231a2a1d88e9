#include "loopback_store.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "oslayer/clock.h"

namespace loopback {
namespace {

// How long a waiting get sleeps before it looks at the process clock
// again, so a clock moved by a test ends the wait promptly.
constexpr std::chrono::milliseconds kClockPoll{5};

bool visible(const StoredMessage& message) {
  return message.pendingPut == 0 && message.pendingGet == 0;
}

void makeMessageId(uint64_t sequence, uint8_t (&id)[kIdSize]) {
  std::memset(id, 0, kIdSize);
  std::memcpy(id, "LOOP", 4);
  for (int i = 0; i < 8; ++i) id[4 + i] = static_cast<uint8_t>(sequence >> (56 - 8 * i));
}

bool isZero(const uint8_t (&id)[kIdSize]) {
  for (uint8_t b : id)
    if (b) return false;
  return true;
}

}  // namespace

bool Selection::matches(const StoredMessage& message) const {
  switch (by) {
    case By::MsgId:
      return std::memcmp(message.msgId, id, kIdSize) == 0;
    case By::CorrelId:
      return std::memcmp(message.correlId, id, kIdSize) == 0;
    case By::Any:
      break;
  }
  return true;
}

Store& Store::instance() {
  static Store store;
  return store;
}

void Store::open(uint32_t route, const std::string& queue, uint32_t options) {
  std::lock_guard lock(mutex_);
  queues_.try_emplace(queue);
  routes_[route] = Route{queue, options, 0};
}

void Store::close(uint32_t route) {
  std::lock_guard lock(mutex_);
  routes_.erase(route);
}

bool Store::routeOptions(uint32_t route, uint32_t& options) {
  std::lock_guard lock(mutex_);
  auto found = routes_.find(route);
  if (found == routes_.end()) return false;
  options = found->second.options;
  return true;
}

void Store::setUnavailable(const std::string& queue) {
  std::lock_guard lock(mutex_);
  unavailable_ = queue;
  anyUnavailable_.store(!queue.empty());
}

bool Store::unavailable(uint32_t route) {
  if (!anyUnavailable_.load(std::memory_order_relaxed)) return false;
  std::lock_guard lock(mutex_);
  auto found = routes_.find(route);
  return found != routes_.end() && found->second.queue == unavailable_;
}

Outcome Store::put(uint32_t route, StoredMessage message, uint32_t unit,
                   uint8_t (&msgId)[kIdSize]) {
  std::lock_guard lock(mutex_);
  auto r = routes_.find(route);
  if (r == routes_.end()) return Outcome::NoRoute;
  auto q = queues_.find(r->second.queue);
  if (q == queues_.end()) return Outcome::NoQueue;
  message.sequence = nextSequence_++;
  if (isZero(message.msgId)) makeMessageId(message.sequence, message.msgId);
  message.pendingPut = unit;
  std::memcpy(msgId, message.msgId, kIdSize);
  q->second.messages.push_back(std::move(message));
  changed_.notify_all();
  return Outcome::Done;
}

bool Store::wanted(const StoredMessage& message, const GetRequest& request, const Route& route) {
  if (!visible(message) || !request.selection.matches(message)) return false;
  switch (request.mode) {
    case GetMode::Take:
    case GetMode::PeekFirst:
      return true;
    case GetMode::PeekNext:
      return message.sequence > route.cursor;
    case GetMode::PeekSame:
    case GetMode::TakePeeked:
      return message.sequence == route.cursor;
  }
  return false;
}

Outcome Store::get(const GetRequest& request, StoredMessage& found) {
  std::unique_lock lock(mutex_);
  for (;;) {
    auto r = routes_.find(request.route);
    if (r == routes_.end()) return Outcome::NoRoute;
    auto q = queues_.find(r->second.queue);
    if (q == queues_.end()) return Outcome::NoQueue;
    auto& messages = q->second.messages;
    auto message = std::find_if(messages.begin(), messages.end(), [&](const StoredMessage& m) {
      return wanted(m, request, r->second);
    });
    if (message != messages.end()) {
      found = *message;
      if (message->data.size() > request.bufferSize) return Outcome::TooSmall;
      if (!message->data.empty())
        std::memcpy(request.buffer, message->data.data(), message->data.size());
      if (request.mode != GetMode::Take && request.mode != GetMode::TakePeeked)
        r->second.cursor = message->sequence;
      else if (request.unit)
        message->pendingGet = request.unit;
      else
        messages.erase(message);
      return Outcome::Done;
    }
    if (request.deadlineMillis == 0) return Outcome::NoMessage;
    if (request.deadlineMillis > 0 && osl::wallClockMillis() >= request.deadlineMillis)
      return Outcome::NoMessage;
    changed_.wait_for(lock, kClockPoll);
  }
}

void Store::commit(uint32_t unit) {
  std::lock_guard lock(mutex_);
  for (auto& [name, queue] : queues_) {
    std::erase_if(queue.messages, [&](const StoredMessage& m) { return m.pendingGet == unit; });
    for (StoredMessage& message : queue.messages)
      if (message.pendingPut == unit) message.pendingPut = 0;
  }
  changed_.notify_all();
}

void Store::backout(uint32_t unit) {
  std::lock_guard lock(mutex_);
  for (auto& [name, queue] : queues_) {
    std::erase_if(queue.messages, [&](const StoredMessage& m) { return m.pendingPut == unit; });
    for (StoredMessage& message : queue.messages)
      if (message.pendingGet == unit) message.pendingGet = 0;
  }
  changed_.notify_all();
}

bool Store::remove(const std::string& queue) {
  std::lock_guard lock(mutex_);
  bool removed = queues_.erase(queue) > 0;
  changed_.notify_all();
  return removed;
}

}  // namespace loopback
