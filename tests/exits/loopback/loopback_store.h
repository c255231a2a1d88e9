// The queues of the loopback transport: held in the exit library, shared by
// every thread of the process, keyed by "queue@queue-manager".
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace loopback {

inline constexpr int kIdSize = 24;
inline constexpr int kNameSize = 132;

// What a message carries besides its data and subject: trivially copied,
// as a block.
struct MessageAttributes {
  uint64_t sequence = 0;
  uint8_t msgId[kIdSize] = {};
  uint8_t correlId[kIdSize] = {};
  int32_t expiry = 0;
  int32_t priority = 0;
  int32_t persistence = 0;
  int32_t format = 0;
  int32_t msgType = 0;        // what the get reports: 0, or an advisory
  uint32_t subjectStyle = 0;  // of the put's first subject, 0 without one
  char formatName[kNameSize] = {};
  int32_t putSeconds = 0;
  int32_t putMillis = 0;
  uint32_t pendingPut = 0;  // unit of work that has not committed the put yet
  uint32_t pendingGet = 0;  // unit of work that has taken it, not committed yet
};

static_assert(std::is_trivially_copyable_v<MessageAttributes>);

struct StoredMessage : MessageAttributes {
  std::string subject;
  std::vector<uint8_t> data;
};

// The bytes a put stores, and its first subject.
struct PutData {
  const void* bytes = nullptr;
  uint32_t length = 0;
  std::string_view subject;
};

// Which message a get wants.
struct Selection {
  enum class By { Any, MsgId, CorrelId } by = By::Any;
  uint8_t id[kIdSize] = {};
  bool matches(const StoredMessage& message) const;
};

// What a get does with the message it finds.
enum class GetMode { Take, PeekFirst, PeekNext, PeekSame, TakePeeked };

enum class Outcome { Done, NoMessage, TooSmall, NoQueue, NoRoute };

struct GetRequest {
  uint32_t route;
  Selection selection;
  GetMode mode = GetMode::Take;
  uint32_t unit = 0;           // 0: outside a unit of work; kept only on transactional routes
  int64_t deadlineMillis = 0;  // on the process clock; 0 no wait, -1 no limit
  void* buffer = nullptr;
  uint32_t bufferSize = 0;
};

class Store {
 public:
  static Store& instance();

  void open(uint32_t route, const std::string& queue, uint32_t options);
  void close(uint32_t route);
  // Names the one queue whose transport is unavailable; empty for none.
  void setUnavailable(const std::string& queue);
  // The route was opened on the queue named unavailable.
  bool unavailable(uint32_t route);
  // A put inside the unit (0 for none) when the route is transactional.
  Outcome put(uint32_t route, const MessageAttributes& attributes, PutData data, uint32_t unit,
              uint8_t (&msgId)[kIdSize]);
  // Copies the message into the buffer; `found` gets its attributes and
  // subject, and `length` its data length, after TooSmall the length it
  // needs.
  Outcome get(const GetRequest& request, MessageAttributes& found, std::string& subject,
              uint32_t& length);
  void commit(uint32_t unit);
  void backout(uint32_t unit);
  bool remove(const std::string& queue);

 private:
  // Lists, so that a message's node moves between a queue and the spare
  // nodes without an allocation, its data keeping its room.
  using Messages = std::list<StoredMessage>;
  struct Queue {
    Messages messages;
  };
  struct Route {
    std::string queueName;
    Queue* queue = nullptr;  // null once the queue is deleted
    uint32_t options = 0;
    uint64_t cursor = 0;  // sequence of the message last browsed
  };

  static bool wanted(const StoredMessage& message, const GetRequest& request, const Route& route);
  // The route's queue, or why there is none.
  Outcome queueOf(uint32_t route, Route*& found, Queue*& queue);
  void recycle(Messages& from, Messages::iterator message);
  // Messages marked `drop` by the unit go; those marked `release` stay,
  // the mark cleared.
  void endUnit(uint32_t unit, uint32_t MessageAttributes::*drop,
               uint32_t MessageAttributes::*release);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Queue> queues_;
  std::map<uint32_t, Route> routes_;
  // Read on every put and get without the mutex: most runs name no queue.
  std::atomic<bool> anyUnavailable_{false};
  std::string unavailable_;
  uint64_t nextSequence_ = 1;
  Messages spare_;
};

}  // namespace loopback
