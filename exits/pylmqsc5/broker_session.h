// One broker session per core connection (the control block's hPyl), used
// only by that connection's thread: the routes and their consumers, the
// gets and the units of work, over one broker link (broker_link.h: the
// connection, its channels and frames). A unit's gets (channel 4 for the
// connection's own queues, 5 for shared ones) are acknowledged at its
// commit once its publishes are committed: in a transaction on channel 1,
// or, for a single publish, with a publisher confirm and no transaction, on
// the channel of the session's last get.
#pragma once

#include <amqp.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "broker_link.h"
#include "message_record.h"

namespace mqsc {

using exitcommon::Outcome;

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
  bool cancellable = false;  // a wait the process's cancel of waits ends
  void* buffer = nullptr;
  uint32_t bufferSize = 0;
};

class BrokerSession final : private BrokerLinkEvents {
 public:
  BrokerSession() = default;
  ~BrokerSession() = default;
  BrokerSession(const BrokerSession&) = delete;
  BrokerSession& operator=(const BrokerSession&) = delete;

  // Connects when there is no connection. Throws BrokerError: 47 when the
  // broker cannot be reached, 28 when it refuses the login, 66 for missing
  // settings.
  void connect() { link_.connect(); }
  bool connected() const { return link_.connected(); }
  // Channels the broker closed on this session's connections (see
  // BrokerLink::channelsClosed).
  uint64_t channelsClosed() const { return link_.channelsClosed(); }
  // Confirmed publishes the session sent on the channel (see
  // BrokerLink::confirmedPublishes).
  uint64_t confirmedPublishes(uint16_t channel) const { return link_.confirmedPublishes(channel); }

  // Declares the route's queue (again after a reconnection) and keeps it.
  void openRoute(uint32_t handle, const RouteTarget& target);
  // Whether the broker has the target's queue, asked without making it.
  bool queueExists(const RouteTarget& target);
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
    // Its queue went with a lost connection, maybe with answers in it: the
    // next get says so, unless it selects the answer to a request that
    // named the queue since (`askedSinceLoss`: their identifiers).
    bool queueLost = false;
    std::set<MessageId> askedSinceLoss;
    int unitGets = 0;  // got in the open unit, acknowledged at its commit
    std::deque<Delivery> held;
  };

  Route& routeOf(uint32_t handle);
  uint16_t channelOf(const Route& route) const;
  // A dynamic queue the route reads: exclusive to this connection.
  bool ownsQueue(const Route& route) const;
  void ensureDeclared(Route& route);
  void declare(const Route& route, bool passive);
  // A queue declared before with other arguments, taken as it is; 77 when
  // it went in between.
  void takeAsDeclared(const Route& route);
  void ensureConsumer(uint32_t handle, Route& route);
  void startConsumer(uint32_t handle, Route& route, uint16_t prefetch);
  // Waits for the broker; what crossed the cancel is held by the route.
  void cancelConsumer(Route& route);
  bool isShared(const Route& route) const;
  bool pullOne(Route& route);
  // The body of get() for an open route.
  Outcome takeNext(Route& route, const GetRequest& request, MessageHeader& found, uint32_t& length);
  bool findHeld(Route& route, const Selection& selection, std::deque<Delivery>::iterator& found);
  void settle(Route& route, uint16_t channel, uint64_t tag);
  void acknowledge(uint16_t channel, uint64_t tag);
  // Returns a delivery to its queue.
  void requeue(uint16_t channel, uint64_t tag);
  void giveBack(const Delivery& delivery);
  // At rollback: ends the consumers of shared queues and returns what they
  // hold.
  void returnSharedDeliveries();
  // The unit's gets got from `channel` are gone with it; true when it had
  // some.
  bool forgetGetsOf(uint16_t channel);

  // What the link hands up.
  void delivered(Delivery delivery, std::string_view consumerTag) override;
  void consumerCancelled(std::string_view consumerTag) override;
  void returnedInUnit() override;
  void channelClosed(uint16_t channel) override;
  void connectionLost() override;

  // A request put naming a lost own queue: its answer comes to the queue as
  // it is now, so a get selecting that answer waits for it.
  void noteAskedSinceLoss(const PutMessage& request);
  // Whether the get is for an answer to a request put since the loss.
  static bool selectsAskedAnswer(const Route& route, const Selection& selection);

  void endUnit();
  // The unit's held publish goes into the transaction, ahead of more work
  // there.
  void publishHeldInUnit();

  BrokerLink link_{*this};
  std::map<uint32_t, Route> routes_;
  std::map<std::string, uint32_t, std::less<>> consumers_;  // consumer tag -> route
  uint64_t nextConsumer_ = 0;
  // Own queues whose route closed while the connection was lost, until
  // opened again: the core closes and reopens its input route then.
  std::set<std::string, std::less<>> lostQueues_;
  // Own dynamic queues deleted when their routes closed, until opened
  // again: the core's deletion of them at its end needs no broker call.
  std::set<std::string, std::less<>> deletedOwnQueues_;

  // The unit of work: its publishes in the transaction of channel 1.
  bool unitActive_ = false;
  bool unitLost_ = false;  // the connection went while the unit had work
  struct UnitGet {
    uint32_t handle;  // the route
    uint16_t channel;
    uint64_t tag;  // acknowledged at commit, returned at rollback
  };
  std::vector<UnitGet> unitGets_;
  int unitUndelivered_ = 0;  // publishes the broker returned
  // The unit's first publish, held while it is the unit's only one: a unit
  // of one publish commits it on the confirm channel, without a
  // transaction. Its room stays for the next unit's.
  struct HeldPut {
    void hold(const std::string& queueName, const PutMessage& put);
    std::string queue;
    std::vector<uint8_t> body;
    PutMessage message;  // its data views `body`
  };
  HeldPut heldPut_;
  bool holding_ = false;
  // Where confirmed publishes go: the channel of the last message handed
  // out, so a server's response and its request's acknowledgement, or a
  // client's request and its last reply's, share the broker's channel.
  uint16_t readChannel_ = kConfirmChannel;
};

}  // namespace mqsc
