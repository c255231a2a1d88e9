// One broker connection per core connection (the control block's hPyl),
// used only by that connection's thread. Channel 1 is transactional and
// carries the units of work; channel 2 is in confirm mode and carries what
// is outside them; channel 3 declares and deletes queues, so a refused
// declaration never ends a unit of work; channel 4 reads the connection's
// own (dynamic) queues, whose gets a unit acknowledges at its commit
// without a transaction.
#pragma once

#include <amqp.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "broker_settings.h"
#include "frame_writer.h"
#include "message_record.h"

namespace mqsc {

using exitcommon::Outcome;

// A message the broker delivered and the exit holds unacknowledged.
struct Delivery {
  uint16_t channel = 0;
  uint64_t tag = 0;
  MessageRecord message;  // its backoutCount already worked out
};

struct RouteTarget {
  std::string queue;            // the broker's queue name
  bool input = false;           // opened for gets
  bool transactional = true;    // puts and gets in units of work
  bool dynamic = false;         // a temporary dynamic queue
  bool exclusiveInput = false;  // opened for this connection alone
};

using exitcommon::Selection;

struct GetRequest {
  Selection selection;
  // 0: no wait; otherwise the end of the wait (max(): no limit).
  std::chrono::steady_clock::time_point deadline{};
  bool wait = false;
  void* buffer = nullptr;
  uint32_t bufferSize = 0;
};

class BrokerSession {
 public:
  BrokerSession() = default;
  ~BrokerSession();
  BrokerSession(const BrokerSession&) = delete;
  BrokerSession& operator=(const BrokerSession&) = delete;

  // Connects when there is no connection. Throws BrokerError: 47 when the
  // broker cannot be reached, 28 when it refuses the login, 66 for missing
  // settings.
  void connect();
  bool connected() const { return conn_ != nullptr; }

  // Declares the route's queue (again after a reconnection) and keeps it.
  void openRoute(uint32_t handle, const RouteTarget& target);
  // Cancels its consumer, returns what it held; a dynamic queue the route
  // declared is dropped.
  void closeRoute(uint32_t handle);
  // The open route's description; throws BrokerError 3 when it is not open.
  const RouteTarget& routeTarget(uint32_t handle) { return routeOf(handle).target; }

  // Publishes; `message.msgId` must be set. In a unit: visible at commit.
  // Outside: the broker has confirmed it when this returns.
  Outcome put(uint32_t handle, const PutMessage& message, bool inUnit);
  // Takes the next message (or the selected one) into the request's
  // buffer. TooSmall leaves it first in line; `found` holds its header and
  // `length` its size.
  Outcome get(uint32_t handle, const GetRequest& request, MessageHeader& found, uint32_t& length);

  void commit();
  void rollback();

  // false when the queue does not exist.
  bool deleteQueue(const std::string& queue);

 private:
  struct Route {
    uint32_t handle = 0;
    RouteTarget target;
    uint64_t declaredEpoch = 0;
    std::string consumerTag;
    uint16_t prefetch = 0;
    bool cancelledByBroker = false;
    int unitGets = 0;  // got in the open unit, acknowledged at its commit
    std::deque<Delivery> held;
  };

  Route& routeOf(uint32_t handle);
  uint16_t channelOf(const Route& route) const;
  // A dynamic queue the route reads: exclusive to this connection.
  bool ownsQueue(const Route& route) const;
  void ensureDeclared(Route& route);
  void declare(const Route& route, bool passive);
  void ensureConsumer(uint32_t handle, Route& route);
  void startConsumer(uint32_t handle, Route& route, uint16_t prefetch);
  // Waits for the broker; what crossed the cancel is held by the route.
  void cancelConsumer(Route& route);
  bool isShared(const Route& route) const;
  bool pullOne(Route& route);
  bool findHeld(Route& route, const Selection& selection, std::deque<Delivery>::iterator& found);
  void settle(Route& route, uint16_t channel, uint64_t tag);
  void acknowledge(uint16_t channel, uint64_t tag);
  // Returns a delivery to its queue (on the unit's channel: at its commit).
  void requeue(uint16_t channel, uint64_t tag);
  void giveBack(const Delivery& delivery);
  // At rollback: ends the consumers of shared queues on the unit's channel
  // and queues what they hold for return.
  void returnSharedDeliveries();

  // Queues a frame that needs no answer; flushFrames() sends what waits.
  void sendMethod(uint16_t channel, amqp_method_number_t id, void* decoded);
  void flushFrames();
  // Frees what rabbitmq-c decoded; nothing it decoded may be used after.
  void releaseDecoded();
  // A frame of the channel was decoded (kAnyChannel: an RPC, whose
  // waiting may have decoded frames of any channel).
  void decodedOn(uint16_t channel);
  // false when nothing came in time (null: no limit).
  bool readable(const timeval* timeout);
  // Reads and handles one frame; false when none came in time (null: no
  // limit).
  bool pumpFrame(const timeval* timeout);
  void handleFrame(const amqp_frame_t& frame);
  void drainFrames();
  // The next frame of the type on the channel, a message's content; frames
  // of other channels that come first are handled.
  amqp_frame_t nextContentFrame(uint16_t channel, uint8_t type);
  Delivery readDelivery(uint16_t channel, uint64_t tag, bool redelivered);
  void takeDelivery(uint16_t channel, const amqp_basic_deliver_t& deliver);
  void takeReturn(uint16_t channel);
  void waitForConfirm(uint64_t sequence);
  // Commits the unit's transaction; a channel the broker closes throws.
  void commitUnit();

  void openChannels();
  void openChannel(uint16_t channel);
  // Checks an RPC's reply: a channel the broker closed is opened again and
  // a lost connection is torn down; both throw.
  void check(amqp_rpc_reply_t reply, uint16_t channel, const std::string& what);
  void channelClosed(uint16_t channel, uint16_t code, const std::string& text);
  [[noreturn]] void lost(const std::string& why);
  void resetState();
  void endUnit();

  BrokerSettings settings_;
  amqp_connection_state_t conn_ = nullptr;
  FrameWriter writer_;
  uint64_t epoch_ = 0;  // counts connections
  // The channels whose pools hold decoded frames: bit n for channel n, the
  // top bit for any channel.
  uint32_t decoded_ = 0;
  std::map<uint32_t, Route> routes_;
  std::map<std::string, uint32_t, std::less<>> consumers_;  // consumer tag -> route
  uint64_t nextConsumer_ = 0;
  std::map<uint16_t, uint16_t> channelPrefetch_;

  // The room of the last body handed out, for the next delivery's.
  std::vector<uint8_t> spareBody_;

  // The unit of work on channel 1.
  bool unitActive_ = false;
  bool unitLost_ = false;     // the connection went while the unit had work
  uint64_t commitsSent_ = 0;  // on the unit's channel since it opened
  uint64_t commitsDone_ = 0;
  std::vector<uint64_t> unitGets_;
  std::vector<uint64_t> unitReturns_;  // held deliveries to give back at its end
  struct ReplyGet {
    uint32_t handle;  // the route
    uint64_t tag;     // on channel 4, acknowledged at commit
  };
  std::vector<ReplyGet> unitReplyGets_;
  int unitUndelivered_ = 0;  // publishes the broker returned
  std::string undeliveredQueue_;

  // Publisher confirms on channel 2.
  uint64_t published_ = 0;
  uint64_t confirmed_ = 0;
  uint64_t refused_ = 0;   // highest sequence nacked
  bool returned_ = false;  // the last publish came back unrouted
};

}  // namespace mqsc
