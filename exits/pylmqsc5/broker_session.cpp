#include "broker_session.h"

#include <amqp_framing.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "broker_error.h"
#include "message_properties.h"
#include "oslayer/clock.h"
#include "oslayer/wait_cancel.h"
#include "pylxtra/pyl_error_codes.h"

namespace mqsc {
namespace {

// A queue that one connection reads holds unselected messages in the exit;
// beyond this many the selection fails rather than grow without bound.
constexpr size_t kHeldLimit = 1000;
// The room of a body handed out is kept for the next up to this size.
constexpr size_t kKeptBodyBytes = size_t{1} << 20;
// Deliveries a shared queue's reader is given beyond its open unit's gets:
// with two, the next message is already here when a unit that got one
// commits, instead of a broker round trip behind the commit's
// acknowledgement.
constexpr int kSharedReadAhead = 2;

bool hasExpired(const MessageHeader& message, int64_t nowMillis) {
  return message.expiry > 0 && message.putMillis + int64_t{message.expiry} * 100 <= nowMillis;
}

// What is left of the message's life; the clock is read only for a
// message that has an expiry.
int32_t expiryLeft(const MessageHeader& message) {
  return message.expiry > 0 ? remainingExpiry(message, osl::wallClockMillis()) : -1;
}

BrokerError undelivered(int count) {
  BrokerError error(PYLRC_Q_DELETED, "Committed, but " + std::to_string(count) +
                                         " message(s) of the unit found no queue");
  error.setUnitCommitted();
  return error;
}

// Keeps at most kHeldLimit names: when full, the first by name makes room.
void rememberBounded(std::set<std::string, std::less<>>& names, const std::string& name) {
  if (names.size() >= kHeldLimit) names.erase(names.begin());
  names.insert(name);
}

bool matches(const Selection& selection, const MessageHeader& message) {
  switch (selection.by) {
    case Selection::By::Any:
      return true;
    case Selection::By::MsgId:
      return message.msgId == selection.id;
    case Selection::By::CorrelId:
      return message.correlId == selection.id;
    case Selection::By::Both:
      return message.msgId == selection.id && message.correlId == selection.correlId;
  }
  return false;
}

}  // namespace

void BrokerSession::HeldPut::hold(const std::string& queueName, const PutMessage& put) {
  queue = queueName;
  body.assign(put.data.data(), put.data.data() + put.data.size());
  static_cast<MessageHeader&>(message) = put;
  message.data.assign(body.data(), body.data() + body.size());
}

void BrokerSession::channelClosed(uint16_t channel) {
  // The broker returns what the channel held; its consumers are gone.
  for (auto& [handle, route] : routes_) {
    if (channelOf(route) != channel) continue;
    route.held.clear();
    route.consumerTag.clear();
    route.unitGets = 0;
  }
  if (channel == kUnitChannel) {
    unitLost_ = unitLost_ || unitActive_;
    unitActive_ = false;
  } else {
    unitLost_ = forgetGetsOf(channel) || unitLost_;
  }
}

void BrokerSession::connectionLost() {
  for (auto& [handle, route] : routes_) {
    if (ownsQueue(route) && route.declaredEpoch == link_.epoch()) {
      route.queueLost = true;
      route.askedSinceLoss.clear();
    }
    route.held.clear();
    route.consumerTag.clear();
    route.cancelledByBroker = false;
    route.unitGets = 0;
  }
  consumers_.clear();
  unitLost_ = unitLost_ || unitActive_ || holding_ || !unitGets_.empty();
  holding_ = false;
  if (heldPut_.body.capacity() > kKeptBodyBytes) heldPut_.body = {};
  unitActive_ = false;
  unitGets_.clear();
  unitUndelivered_ = 0;
}

BrokerSession::Route& BrokerSession::routeOf(uint32_t handle) {
  auto found = routes_.find(handle);
  if (found == routes_.end()) throw BrokerError(PYLRC_INVALID_ROUTE, "Route not open");
  return found->second;
}

uint16_t BrokerSession::channelOf(const Route& route) const {
  // Gets go on channels without a transaction, acknowledged at commit: a
  // queue the connection itself created (it goes with the connection) on
  // one, every other queue a unit reads on another.
  if (route.target.dynamic && route.target.input) return kReplyChannel;
  return route.target.transactional ? kInputChannel : kConfirmChannel;
}

void BrokerSession::declare(const Route& route, bool passive) {
  const RouteTarget& target = route.target;
  const bool exclusive = ownsQueue(route);
  amqp_table_entry_t entries[1]{};
  amqp_table_t arguments{0, entries};
  if (!exclusive && link_.settings().queueType == QueueType::Quorum) {
    entries[0].key = amqp_cstring_bytes("x-queue-type");
    entries[0].value.kind = AMQP_FIELD_KIND_UTF8;
    entries[0].value.value.bytes = amqp_cstring_bytes("quorum");
    arguments.num_entries = 1;
  } else if (!exclusive && link_.settings().maxPriority > 0) {
    // The connection's own queue gets none: its consumer takes every message
    // into the exit at once, so the broker would never order them, and a
    // priority queue costs the broker a sub-queue per level. The exit hands
    // out what it holds highest priority first.
    entries[0].key = amqp_cstring_bytes("x-max-priority");
    entries[0].value.kind = AMQP_FIELD_KIND_I32;
    entries[0].value.value.i32 = link_.settings().maxPriority;
    arguments.num_entries = 1;
  }
  link_.startRpc();
  amqp_queue_declare(link_.connection(), kAdminChannel, bytesOf(target.queue), passive, !exclusive,
                     exclusive, 0, passive ? amqp_empty_table : arguments);
  link_.check(amqp_get_rpc_reply(link_.connection()), kAdminChannel,
              "declare queue [" + target.queue + "]");
}

bool BrokerSession::ownsQueue(const Route& route) const {
  return route.target.dynamic && route.target.input;
}

void BrokerSession::ensureDeclared(Route& route) {
  link_.connect();
  if (route.declaredEpoch == link_.epoch()) return;
  // A put-only route to a dynamic queue declares nothing: the queue is the
  // exclusive one of the connection that reads it, and the broker answers
  // any declaration of it from here, a passive one too, by closing the
  // channel (RESOURCE_LOCKED). Puts are mandatory, so a message that finds
  // the queue gone comes back and its put or commit fails with 30.
  if (!route.target.dynamic || route.target.input) {
    try {
      declare(route, false);
    } catch (const BrokerError& error) {
      if (error.replyCode() != AMQP_PRECONDITION_FAILED) throw;
      takeAsDeclared(route);  // declared before with other arguments
    }
  }
  route.declaredEpoch = link_.epoch();
}

void BrokerSession::takeAsDeclared(const Route& route) {
  try {
    declare(route, true);
  } catch (const BrokerError& error) {
    if (error.replyCode() != AMQP_NOT_FOUND) throw;
    throw BrokerError(PYLRC_UNKNOWN_OBJECT, "Unknown queue [" + route.target.queue + "]");
  }
}

bool BrokerSession::queueExists(const RouteTarget& target) {
  link_.connect();
  Route route;
  route.target = target;
  try {
    declare(route, true);
  } catch (const BrokerError& error) {
    if (error.replyCode() == AMQP_NOT_FOUND) return false;
    // Another connection's exclusive queue: there, but not to be declared.
    if (error.replyCode() == AMQP_RESOURCE_LOCKED) return true;
    throw;
  }
  return true;
}

void BrokerSession::openRoute(uint32_t handle, const RouteTarget& target) {
  Route route;
  route.handle = handle;
  route.target = target;
  ensureDeclared(route);
  if (ownsQueue(route)) route.queueLost = lostQueues_.erase(target.queue) > 0;
  deletedOwnQueues_.erase(target.queue);
  routes_[handle] = std::move(route);
}

void BrokerSession::closeRoute(uint32_t handle) {
  auto found = routes_.find(handle);
  if (found == routes_.end()) return;
  if (link_.connected() && !found->second.consumerTag.empty()) cancelConsumer(found->second);
  const Route route = std::move(found->second);
  routes_.erase(found);
  if (route.queueLost) rememberBounded(lostQueues_, route.target.queue);
  if (!link_.connected()) return;
  for (const Delivery& delivery : route.held) giveBack(delivery);
  if (route.target.dynamic && route.target.input && route.declaredEpoch == link_.epoch()) {
    // Its messages go with it, those the open unit got included.
    std::erase_if(unitGets_, [&](const UnitGet& get) { return get.handle == handle; });
    link_.startRpc();
    amqp_queue_delete(link_.connection(), kAdminChannel, bytesOf(route.target.queue), 0, 0);
    link_.check(amqp_get_rpc_reply(link_.connection()), kAdminChannel,
                "delete queue [" + route.target.queue + "]");
    rememberBounded(deletedOwnQueues_, route.target.queue);
  }
}

void BrokerSession::giveBack(const Delivery& delivery) {
  if (!link_.connected()) return;
  // Now, not with the next wait: another reader may be waiting for it.
  requeue(delivery.channel, delivery.tag);
  link_.flushFrames();
}

Outcome BrokerSession::put(uint32_t handle, const PutMessage& message, bool inUnit) {
  Route& route = routeOf(handle);
  ensureDeclared(route);
  if (!message.replyTo.empty()) noteAskedSinceLoss(message);
  if (inUnit) {
    if (!unitActive_ && !holding_) {
      heldPut_.hold(route.target.queue, message);
      holding_ = true;
      return Outcome::Done;
    }
    publishHeldInUnit();
    link_.publishInUnit(route.target.queue, message);
    unitActive_ = true;
    return Outcome::Done;
  }
  return link_.publishConfirmed(readChannel_, route.target.queue, message) ? Outcome::Done
                                                                           : Outcome::NoQueue;
}

void BrokerSession::delivered(Delivery delivery, std::string_view consumerTag) {
  auto consumer = consumers_.find(consumerTag);
  auto route = consumer == consumers_.end() ? routes_.end() : routes_.find(consumer->second);
  if (route == routes_.end())
    giveBack(delivery);
  else
    route->second.held.push_back(std::move(delivery));
}

void BrokerSession::consumerCancelled(std::string_view consumerTag) {
  auto consumer = consumers_.find(consumerTag);
  if (consumer == consumers_.end()) return;
  if (auto route = routes_.find(consumer->second); route != routes_.end()) {
    route->second.cancelledByBroker = true;
    route->second.consumerTag.clear();
  }
  consumers_.erase(consumer);
}

void BrokerSession::returnedInUnit() { ++unitUndelivered_; }

void BrokerSession::startConsumer(uint32_t handle, Route& route, uint16_t prefetch) {
  const uint16_t channel = channelOf(route);
  if (!route.consumerTag.empty()) cancelConsumer(route);
  link_.setPrefetch(channel, prefetch, route.target.queue);
  const std::string tag =
      "pylmqsc5." + std::to_string(handle) + "." + std::to_string(++nextConsumer_);
  if (isShared(route)) {
    // Started for each waiting get without waiting for the broker's
    // answer; a refusal closes the channel and shows in the wait.
    amqp_basic_consume_t consume{};
    consume.queue = bytesOf(route.target.queue);
    consume.consumer_tag = bytesOf(tag);
    consume.nowait = 1;
    consume.arguments = amqp_empty_table;
    link_.sendMethod(channel, AMQP_BASIC_CONSUME_METHOD, &consume);
  } else {
    const bool exclusive = route.target.exclusiveInput && !route.target.dynamic;
    link_.startRpc();
    amqp_basic_consume(link_.connection(), channel, bytesOf(route.target.queue), bytesOf(tag), 0, 0,
                       exclusive, amqp_empty_table);
    link_.check(amqp_get_rpc_reply(link_.connection()), channel,
                "read queue [" + route.target.queue + "]");
  }
  route.consumerTag = tag;
  route.prefetch = prefetch;
  consumers_[tag] = handle;
}

void BrokerSession::cancelConsumer(Route& route) {
  const uint16_t channel = channelOf(route);
  const std::string tag = route.consumerTag;
  route.consumerTag.clear();
  // Waiting for the broker's answer: once it came, the queue sends the
  // consumer nothing more, so a message put afterwards goes to another
  // reader.
  link_.startRpc();
  amqp_basic_cancel(link_.connection(), channel, bytesOf(tag));
  link_.check(amqp_get_rpc_reply(link_.connection()), channel,
              "cancel a consumer of [" + route.target.queue + "]");
  link_.drainFrames();  // deliveries sent before the cancel are the route's
  // A delivery for the tag from now on goes back to the queue.
  consumers_.erase(tag);
}

bool BrokerSession::isShared(const Route& route) const {
  return !route.target.dynamic && !route.target.exclusiveInput;
}

void BrokerSession::ensureConsumer(uint32_t handle, Route& route) {
  // A queue others read has a consumer from a waiting get until a wait
  // runs out, a rollback or the route's close, with credit for
  // kSharedReadAhead messages more than the open unit got: one waits while
  // the unit holds its get, at most two between a commit and the next get,
  // which another reader could take. The broker sends no more while that
  // many are unacknowledged, and gets of an open unit are acknowledged at
  // commit.
  const uint16_t wanted =
      isShared(route)
          ? static_cast<uint16_t>(std::min<int>(route.unitGets + kSharedReadAhead, UINT16_MAX))
          : static_cast<uint16_t>(kHeldLimit);
  if (route.consumerTag.empty() || route.prefetch < wanted) startConsumer(handle, route, wanted);
}

bool BrokerSession::pullOne(Route& route) {
  const uint16_t channel = channelOf(route);
  // The connection's own queue has no priorities at the broker: what waits
  // in it comes into the exit, which hands out the highest first.
  bool pulled = false;
  for (;;) {
    link_.startRpc();
    const amqp_rpc_reply_t reply =
        amqp_basic_get(link_.connection(), channel, bytesOf(route.target.queue), 0);
    link_.check(reply, channel, "get from queue [" + route.target.queue + "]");
    if (reply.reply.id != AMQP_BASIC_GET_OK_METHOD) return pulled;
    const auto* ok = static_cast<const amqp_basic_get_ok_t*>(reply.reply.decoded);
    const uint64_t tag = ok->delivery_tag;
    const bool redelivered = ok->redelivered;
    const bool more = ok->message_count > 0;
    route.held.push_back(link_.readDelivery(channel, tag, redelivered));
    pulled = true;
    if (!ownsQueue(route) || !more || route.held.size() >= kHeldLimit) return true;
  }
}

bool BrokerSession::findHeld(Route& route, const Selection& selection,
                             std::deque<Delivery>::iterator& found) {
  int64_t now = 0;  // read at the first message with an expiry
  for (auto it = route.held.begin(); it != route.held.end();) {
    if (it->message.expiry > 0 && now == 0) now = osl::wallClockMillis();
    if (!hasExpired(it->message, now)) {
      ++it;
      continue;
    }
    // Expired while held: never delivered, settled like a get.
    const uint16_t channel = it->channel;
    const uint64_t tag = it->tag;
    it = route.held.erase(it);
    settle(route, channel, tag);
  }
  // The highest priority first; of equal ones, the first that came.
  found = route.held.end();
  for (auto it = route.held.begin(); it != route.held.end(); ++it) {
    if (matches(selection, it->message) &&
        (found == route.held.end() || it->message.priority > found->message.priority))
      found = it;
  }
  return found != route.held.end();
}

void BrokerSession::settle(Route& route, uint16_t channel, uint64_t tag) {
  if (route.target.transactional) {
    unitGets_.push_back({route.handle, channel, tag});
    ++route.unitGets;
    return;
  }
  acknowledge(channel, tag);
}

Outcome BrokerSession::get(uint32_t handle, const GetRequest& request, MessageHeader& found,
                           uint32_t& length) {
  Route& route = routeOf(handle);
  try {
    return takeNext(route, request, found, length);
  } catch (const BrokerError& error) {
    // The queue went while the route had no consumer: as when the broker
    // ends one, every get says so until the route is opened again.
    if (error.replyCode() != AMQP_NOT_FOUND) throw;
    route.cancelledByBroker = true;
    return Outcome::NoQueue;
  }
}

Outcome BrokerSession::takeNext(Route& route, const GetRequest& request, MessageHeader& found,
                                uint32_t& length) {
  const uint32_t handle = route.handle;
  ensureDeclared(route);
  if (route.queueLost && !selectsAskedAnswer(route, request.selection)) {
    route.queueLost = false;
    route.askedSinceLoss.clear();
    throw BrokerError(PYLRC_Q_DELETED,
                      "Queue deleted [" + route.target.queue +
                          "]: it went with the lost connection to the broker, and what it held "
                          "with it; requests that await an answer there are to be sent again");
  }
  bool lookedAgain = false;
  for (;;) {
    // A cancelled get takes nothing, whether it has waited yet or not.
    if (request.cancellable && osl::waitsCancelled()) return Outcome::Cancelled;
    link_.drainFrames();
    std::deque<Delivery>::iterator it;
    if (findHeld(route, request.selection, it)) {
      length = static_cast<uint32_t>(it->message.data.size());
      if (length > request.bufferSize) {
        // The header alone: the message stays first in line.
        found = it->message;
        found.expiry = expiryLeft(found);
        return Outcome::TooSmall;
      }
      // Handed out from where it is held, without moving it first.
      MessageRecord& taken = it->message;
      const uint16_t channel = it->channel;
      const uint64_t tag = it->tag;
      if (length) std::memcpy(request.buffer, taken.data.data(), length);
      if (taken.data.capacity() <= kKeptBodyBytes) link_.keepBody(std::move(taken.data));
      found = std::move(static_cast<MessageHeader&>(taken));
      route.held.erase(it);
      readChannel_ = channel;
      found.expiry = expiryLeft(found);
      // A shared queue's consumer stays for the reader's next get: starting
      // and cancelling one for every message costs the broker more than the
      // message. Its credit frees when the unit settles the get.
      settle(route, channel, tag);
      return Outcome::Done;
    }
    if (route.cancelledByBroker) return Outcome::NoQueue;
    if (route.held.size() >= kHeldLimit)
      throw BrokerError(PYLRC_RESOURCE_PROBLEM,
                        "More than " + std::to_string(kHeldLimit) +
                            " messages wait ahead of the one selected on queue [" +
                            route.target.queue + "]");
    if (!request.wait) {
      // A delivery that crossed the cancel is held and handed out.
      if (isShared(route) && !route.consumerTag.empty()) cancelConsumer(route);
      // A get without wait asks the queue itself: what a consumer has not
      // yet been sent is no less there.
      if (pullOne(route)) continue;
      if (lookedAgain) return Outcome::NoMessage;
      lookedAgain = true;  // deliveries that crossed the empty answer
      continue;
    }
    ensureConsumer(handle, route);
    if (request.deadline == std::chrono::steady_clock::time_point::max()) {
      link_.awaitDelivery(nullptr, request.cancellable);
    } else {
      const timeval left = timeLeft(request.deadline);
      if (left.tv_sec == 0 && left.tv_usec == 0) {
        // A shared queue's delivery that crossed the cancel is handed out.
        if (!isShared(route) || route.consumerTag.empty()) return Outcome::NoMessage;
        cancelConsumer(route);
        if (route.held.empty()) return Outcome::NoMessage;
        continue;
      }
      link_.awaitDelivery(&left, request.cancellable);
    }
  }
}

void BrokerSession::noteAskedSinceLoss(const PutMessage& request) {
  // Its answer comes to the queue as it is now, so a get selecting that
  // answer must not fail for the older loss; the answers to requests put
  // before it are still gone, and the first other get says so.
  const std::string_view asked(request.replyTo.data(),
                               std::min(request.replyTo.find('@'), request.replyTo.size()));
  for (auto& [handle, route] : routes_) {
    const std::string& queue = route.target.queue;
    if (!route.queueLost || std::string_view(queue).substr(0, queue.find('@')) != asked) continue;
    // The answer carries the request's message identifier as its
    // correlation identifier, or the request's own correlation identifier.
    for (const MessageId& id : {request.msgId, request.correlId}) {
      if (isZero(id)) continue;
      if (route.askedSinceLoss.size() >= kHeldLimit)
        route.askedSinceLoss.erase(route.askedSinceLoss.begin());
      route.askedSinceLoss.insert(id);
    }
  }
}

bool BrokerSession::selectsAskedAnswer(const Route& route, const Selection& selection) {
  switch (selection.by) {
    case Selection::By::CorrelId:
      return route.askedSinceLoss.count(selection.id) > 0;
    case Selection::By::Both:
      return route.askedSinceLoss.count(selection.correlId) > 0;
    default:
      return false;
  }
}

void BrokerSession::acknowledge(uint16_t channel, uint64_t tag) {
  amqp_basic_ack_t ack{};
  ack.delivery_tag = tag;
  link_.sendMethod(channel, AMQP_BASIC_ACK_METHOD, &ack);
}

void BrokerSession::requeue(uint16_t channel, uint64_t tag) {
  amqp_basic_nack_t nack{};
  nack.delivery_tag = tag;
  nack.requeue = 1;
  link_.sendMethod(channel, AMQP_BASIC_NACK_METHOD, &nack);
}

void BrokerSession::publishHeldInUnit() {
  if (!holding_) return;
  link_.publishInUnit(heldPut_.queue, heldPut_.message);
  holding_ = false;
  unitActive_ = true;
}

void BrokerSession::endUnit() {
  holding_ = false;
  if (heldPut_.body.capacity() > kKeptBodyBytes) heldPut_.body = {};
  unitActive_ = false;
  unitGets_.clear();
  for (auto& [handle, route] : routes_) route.unitGets = 0;
}

bool BrokerSession::forgetGetsOf(uint16_t channel) {
  return std::erase_if(unitGets_, [&](const UnitGet& get) { return get.channel == channel; }) > 0;
}

void BrokerSession::commit() {
  if (unitLost_) {
    unitLost_ = false;
    if (link_.connected()) rollback();
    throw BrokerError(PYLRC_TRANSPORT_UNAVAILABLE,
                      "The connection to the broker was lost during the unit of work; it was "
                      "backed out");
  }
  if (!link_.connected()) return;
  // The publishes first: the broker's word for them (a transaction's
  // commit, or one publish's confirm) comes before the gets go.
  unitUndelivered_ = 0;
  try {
    if (unitActive_) {
      link_.commitUnit();
      link_.drainFrames();
    } else if (holding_ &&
               !link_.publishConfirmed(readChannel_, heldPut_.queue, heldPut_.message)) {
      unitUndelivered_ = 1;
    }
  } catch (const BrokerError&) {
    // A commit the broker refused (a message larger than it takes, say)
    // backs the unit out, or each later commit would send it again and
    // fail the same way. A lost connection took the unit already.
    if (link_.connected()) rollback();
    throw;
  }
  const bool acknowledging = !unitGets_.empty();
  for (const UnitGet& get : unitGets_) acknowledge(get.channel, get.tag);
  endUnit();
  // The acknowledgements go now, those of the connection's own reply queue
  // too: a process that ended before its next call would otherwise see a
  // shared queue's messages delivered again, and one that waits longer
  // than the broker's consumer timeout has its reply channel closed and
  // the reply delivered again.
  if (acknowledging) link_.flushFrames();
  if (unitUndelivered_ > 0) {
    const int count = unitUndelivered_;
    unitUndelivered_ = 0;
    throw undelivered(count);
  }
}

void BrokerSession::rollback() {
  unitLost_ = false;
  if (link_.connected()) {
    // The consumers end first: one still running would be sent the
    // returned messages again.
    returnSharedDeliveries();
    for (const UnitGet& get : unitGets_) requeue(get.channel, get.tag);
    // Returns and ended consumers go now: an application may not call
    // again for a long time, and the broker gives those messages to others.
    link_.flushFrames();
    if (unitActive_) {
      link_.startRpc();
      amqp_tx_rollback(link_.connection(), kUnitChannel);
      link_.check(amqp_get_rpc_reply(link_.connection()), kUnitChannel, "roll back");
    }
  }
  endUnit();
}

void BrokerSession::returnSharedDeliveries() {
  // A shared queue's consumer would be sent the returned messages again,
  // and what it holds unread waits for no one: both go to the queue for
  // any reader.
  for (auto& [handle, route] : routes_) {
    if (!isShared(route) || channelOf(route) != kInputChannel) continue;
    if (!route.consumerTag.empty()) cancelConsumer(route);
    for (const Delivery& delivery : route.held) requeue(delivery.channel, delivery.tag);
    route.held.clear();
  }
}

bool BrokerSession::deleteQueue(const std::string& queue) {
  // Gone with its route already: asking the broker would only have it
  // refuse the unknown queue by closing the channel.
  if (deletedOwnQueues_.erase(queue) > 0) return false;
  link_.connect();
  link_.startRpc();
  amqp_queue_declare(link_.connection(), kAdminChannel, bytesOf(queue), 1, 0, 0, 0,
                     amqp_empty_table);
  try {
    link_.check(amqp_get_rpc_reply(link_.connection()), kAdminChannel,
                "find queue [" + queue + "]");
  } catch (const BrokerError& error) {
    if (error.returnCode() == PYLRC_UNKNOWN_OBJECT) return false;
    throw;
  }
  link_.startRpc();
  amqp_queue_delete(link_.connection(), kAdminChannel, bytesOf(queue), 0, 0);
  link_.check(amqp_get_rpc_reply(link_.connection()), kAdminChannel,
              "delete queue [" + queue + "]");
  return true;
}

}  // namespace mqsc
