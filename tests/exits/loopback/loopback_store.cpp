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
constexpr uint32_t kNonTransactional = 0x20;  // open option of the route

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
  Queue* opened = &queues_.try_emplace(queue).first->second;
  routes_[route] = Route{queue, opened, options, 0};
  // Routes left open on a deleted queue of this name find it again.
  for (auto& [handle, open] : routes_)
    if (!open.queue && open.queueName == queue) open.queue = opened;
}

void Store::close(uint32_t route) {
  std::lock_guard lock(mutex_);
  routes_.erase(route);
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
  return found != routes_.end() && found->second.queueName == unavailable_;
}

Outcome Store::queueOf(uint32_t route, Route*& found, Queue*& queue) {
  auto r = routes_.find(route);
  if (r == routes_.end()) return Outcome::NoRoute;
  found = &r->second;
  queue = found->queue;
  return queue ? Outcome::Done : Outcome::NoQueue;
}

// A message leaves its queue: its node (and its data's room) is kept for
// a later put, up to a few.
void Store::recycle(Messages& from, Messages::iterator message) {
  constexpr size_t kSpareNodes = 64;
  if (spare_.size() < kSpareNodes)
    spare_.splice(spare_.begin(), from, message);
  else
    from.erase(message);
}

Outcome Store::put(uint32_t route, const MessageAttributes& attributes, PutData data, uint32_t unit,
                   uint8_t (&msgId)[kIdSize]) {
  std::lock_guard lock(mutex_);
  Route* r = nullptr;
  Queue* q = nullptr;
  if (const Outcome outcome = queueOf(route, r, q); outcome != Outcome::Done) return outcome;
  if (spare_.empty())
    q->messages.emplace_back();
  else
    q->messages.splice(q->messages.end(), spare_, spare_.begin());
  StoredMessage& message = q->messages.back();
  static_cast<MessageAttributes&>(message) = attributes;
  const auto* bytes = static_cast<const uint8_t*>(data.bytes);
  message.data.assign(bytes, bytes + data.length);
  message.subject.assign(data.subject);
  message.sequence = nextSequence_++;
  if (isZero(message.msgId)) makeMessageId(message.sequence, message.msgId);
  message.pendingPut = (r->options & kNonTransactional) ? 0 : unit;
  message.pendingGet = 0;
  std::memcpy(msgId, message.msgId, kIdSize);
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

Outcome Store::get(const GetRequest& request, MessageAttributes& found, std::string& subject,
                   uint32_t& length) {
  std::unique_lock lock(mutex_);
  for (;;) {
    Route* r = nullptr;
    Queue* q = nullptr;
    if (const Outcome outcome = queueOf(request.route, r, q); outcome != Outcome::Done)
      return outcome;
    auto& messages = q->messages;
    auto message = std::find_if(messages.begin(), messages.end(),
                                [&](const StoredMessage& m) { return wanted(m, request, *r); });
    if (message != messages.end()) {
      found = *message;
      subject = message->subject;
      length = static_cast<uint32_t>(message->data.size());
      if (message->data.size() > request.bufferSize) return Outcome::TooSmall;
      if (!message->data.empty())
        std::memcpy(request.buffer, message->data.data(), message->data.size());
      const bool takes = request.mode == GetMode::Take || request.mode == GetMode::TakePeeked;
      const uint32_t unit = (r->options & kNonTransactional) ? 0 : request.unit;
      if (!takes)
        r->cursor = message->sequence;
      else if (unit)
        message->pendingGet = unit;
      else
        recycle(messages, message);
      return Outcome::Done;
    }
    if (request.deadlineMillis == 0) return Outcome::NoMessage;
    if (request.deadlineMillis > 0 && osl::wallClockMillis() >= request.deadlineMillis)
      return Outcome::NoMessage;
    changed_.wait_for(lock, kClockPoll);
  }
}

void Store::commit(uint32_t unit) {
  endUnit(unit, &MessageAttributes::pendingGet, &MessageAttributes::pendingPut);
}

void Store::backout(uint32_t unit) {
  endUnit(unit, &MessageAttributes::pendingPut, &MessageAttributes::pendingGet);
}

void Store::endUnit(uint32_t unit, uint32_t MessageAttributes::*drop,
                    uint32_t MessageAttributes::*release) {
  // Unit 0 marks what lies outside every unit (a connection handle of 0
  // names no connection): it has nothing to end, and matching it would drop
  // every visible message.
  if (unit == 0) return;
  std::lock_guard lock(mutex_);
  for (auto& [name, queue] : queues_) {
    for (auto message = queue.messages.begin(); message != queue.messages.end();) {
      const auto at = message++;
      if ((*at).*drop == unit)
        recycle(queue.messages, at);
      else if ((*at).*release == unit)
        (*at).*release = 0;
    }
  }
  changed_.notify_all();
}

bool Store::remove(const std::string& queue) {
  std::lock_guard lock(mutex_);
  auto found = queues_.find(queue);
  if (found == queues_.end()) return false;
  for (auto& [handle, route] : routes_)
    if (route.queue == &found->second) route.queue = nullptr;
  queues_.erase(found);
  changed_.notify_all();
  return true;
}

}  // namespace loopback
