#include "broker_session.h"

#include <amqp_framing.h>
#include <amqp_tcp_socket.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "broker_error.h"
#include "message_properties.h"
#include "oslayer/clock.h"
#include "pylxtra/pyl_error_codes.h"

namespace mqsc {
namespace {

constexpr uint16_t kUnitChannel = 1;
constexpr uint16_t kConfirmChannel = 2;
constexpr uint16_t kAdminChannel = 3;
constexpr uint16_t kReplyChannel = 4;
// The channels above the exit's own: marks a decoding on any channel.
constexpr uint16_t kAnyChannel = 31;
constexpr int kFrameMax = 131072;
// A queue that one connection reads holds unselected messages in the exit;
// beyond this many the selection fails rather than grow without bound.
constexpr size_t kHeldLimit = 1000;
// An RPC that the broker does not answer ends the connection.
constexpr int kRpcTimeoutSeconds = 60;
// The broker's own largest message (its default max_message_size).
constexpr uint64_t kMaxBodyBytes = 128u << 20;
// The room of a body handed out is kept for the next up to this size.
constexpr size_t kKeptBodyBytes = size_t{1} << 20;

amqp_bytes_t bytesOf(const std::string& text) {
  return amqp_bytes_t{text.size(), const_cast<char*>(text.data())};
}

std::string_view viewOf(amqp_bytes_t bytes) {
  return bytes.bytes ? std::string_view(static_cast<const char*>(bytes.bytes), bytes.len)
                     : std::string_view();
}

std::string textOf(amqp_bytes_t bytes) { return std::string(viewOf(bytes)); }

// The return code of a refusal by the broker.
uint32_t codeOfRefusal(uint16_t replyCode) {
  switch (replyCode) {
    case 404:
      return PYLRC_UNKNOWN_OBJECT;  // NOT_FOUND
    case 403:
    case 405:
    case 530:
      return PYLRC_ACCESS_DENIED;  // refused, locked, not allowed
    default:
      return PYLRC_TRANSPORT_FAILURE;
  }
}

// Kernel keepalives find a dead peer while nothing is sent, without the
// heartbeats an idle application could not answer.
void keepAlive(int fd) {
  int on = 1, idle = 30, interval = 10, count = 3;
  setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool hasExpired(const MessageHeader& message, int64_t nowMillis) {
  return message.expiry > 0 && message.putMillis + int64_t{message.expiry} * 100 <= nowMillis;
}

// What is left of the message's life; the clock is read only for a
// message that has an expiry.
int32_t expiryLeft(const MessageHeader& message) {
  return message.expiry > 0 ? remainingExpiry(message, osl::wallClockMillis()) : -1;
}

bool matches(const Selection& selection, const MessageHeader& message) {
  switch (selection.by) {
    case Selection::By::Any:
      return true;
    case Selection::By::MsgId:
      return message.msgId == selection.id;
    case Selection::By::CorrelId:
      return message.correlId == selection.id;
  }
  return false;
}

timeval timeLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
      deadline - std::chrono::steady_clock::now());
  const int64_t us = std::max<int64_t>(0, left.count());
  return timeval{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
}

}  // namespace

BrokerSession::~BrokerSession() {
  if (!conn_) return;
  // Closing returns every unacknowledged message to its queue and drops
  // the exclusive queues; an open unit is rolled back by the broker.
  writer_.flush();
  amqp_connection_close(conn_, AMQP_REPLY_SUCCESS);
  amqp_destroy_connection(conn_);
  conn_ = nullptr;
}

void BrokerSession::connect() {
  if (conn_) return;
  settings_ = readBrokerSettings();
  conn_ = amqp_new_connection();
  amqp_socket_t* socket = conn_ ? amqp_tcp_socket_new(conn_) : nullptr;
  if (!socket) {
    wipe(settings_.password);
    if (conn_) amqp_destroy_connection(conn_);
    conn_ = nullptr;
    throw BrokerError(PYLRC_RESOURCE_PROBLEM, "Cannot make a broker connection");
  }
  timeval limit{settings_.connectSeconds, 0};
  const int status =
      amqp_socket_open_noblock(socket, settings_.host.c_str(), settings_.port, &limit);
  if (status != AMQP_STATUS_OK) {
    wipe(settings_.password);
    amqp_destroy_connection(conn_);
    conn_ = nullptr;
    throw BrokerError(
        PYLRC_TRANSPORT_UNAVAILABLE,
        "Cannot reach the broker at " + settings_.describe() + ": " + amqp_error_string2(status));
  }
  keepAlive(amqp_socket_get_sockfd(socket));
  const amqp_rpc_reply_t login =
      amqp_login(conn_, settings_.vhost.c_str(), 0, kFrameMax, settings_.heartbeatSeconds,
                 AMQP_SASL_METHOD_PLAIN, settings_.user.c_str(), settings_.password.c_str());
  wipe(settings_.password);
  if (login.reply_type != AMQP_RESPONSE_NORMAL) {
    uint32_t code = PYLRC_TRANSPORT_UNAVAILABLE;
    std::string text =
        "The connection to the broker at " + settings_.describe() + " ended during the login";
    if (login.reply_type == AMQP_RESPONSE_SERVER_EXCEPTION &&
        login.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
      const auto* close = static_cast<const amqp_connection_close_t*>(login.reply.decoded);
      code = codeOfRefusal(close->reply_code);
      text = "The broker at " + settings_.describe() +
             " refused the login: " + textOf(close->reply_text);
    } else if (login.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION) {
      text += std::string(": ") + amqp_error_string2(login.library_error);
    }
    amqp_destroy_connection(conn_);
    conn_ = nullptr;
    throw BrokerError(code, text);
  }
  decodedOn(kAnyChannel);
  const timeval rpcLimit{kRpcTimeoutSeconds, 0};
  amqp_set_rpc_timeout(conn_, &rpcLimit);
  writer_.attach(amqp_socket_get_sockfd(socket), static_cast<size_t>(amqp_get_frame_max(conn_)));
  ++epoch_;
  openChannels();
}

void BrokerSession::openChannels() {
  openChannel(kUnitChannel);
  openChannel(kConfirmChannel);
  openChannel(kAdminChannel);
  openChannel(kReplyChannel);
}

void BrokerSession::openChannel(uint16_t channel) {
  channelPrefetch_[channel] = 0;
  flushFrames();
  amqp_channel_open(conn_, channel);
  check(amqp_get_rpc_reply(conn_), channel, "open a channel");
  if (channel == kUnitChannel) {
    commitsSent_ = commitsDone_ = 0;
    amqp_tx_select(conn_, channel);
    check(amqp_get_rpc_reply(conn_), channel, "start transactions");
  } else if (channel == kConfirmChannel) {
    amqp_confirm_select(conn_, channel);
    check(amqp_get_rpc_reply(conn_), channel, "start publisher confirms");
    published_ = confirmed_ = refused_ = 0;
  }
}

void BrokerSession::check(amqp_rpc_reply_t reply, uint16_t channel, const std::string& what) {
  decodedOn(kAnyChannel);
  if (reply.reply_type == AMQP_RESPONSE_NORMAL) return;
  if (reply.reply_type == AMQP_RESPONSE_SERVER_EXCEPTION &&
      reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
    const auto* close = static_cast<const amqp_channel_close_t*>(reply.reply.decoded);
    const uint16_t code = close->reply_code;
    const std::string text = textOf(close->reply_text);
    amqp_channel_close_ok_t ok{};
    sendMethod(channel, AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
    flushFrames();
    channelClosed(channel, code, text);
    throw BrokerError(codeOfRefusal(code), "The broker refused to " + what + ": " + text, code);
  }
  if (reply.reply_type == AMQP_RESPONSE_SERVER_EXCEPTION &&
      reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
    const auto* close = static_cast<const amqp_connection_close_t*>(reply.reply.decoded);
    lost("the broker closed it (" + textOf(close->reply_text) + ")");
  }
  if (reply.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION)
    lost(std::string("while trying to ") + what + ": " + amqp_error_string2(reply.library_error));
  lost("while trying to " + what);
}

void BrokerSession::channelClosed(uint16_t channel, uint16_t, const std::string&) {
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
    unitGets_.clear();
    unitReturns_.clear();
  } else if (channel == kReplyChannel) {
    unitLost_ = unitLost_ || !unitReplyGets_.empty();
    unitReplyGets_.clear();
  }
  openChannel(channel);
}

void BrokerSession::lost(const std::string& why) {
  if (conn_) amqp_destroy_connection(conn_);
  conn_ = nullptr;
  decoded_ = 0;
  writer_.attach(-1, 0);  // its descriptor may soon name another file
  resetState();
  throw BrokerError(PYLRC_TRANSPORT_UNAVAILABLE,
                    "Connection to the broker at " + settings_.describe() + " lost: " + why);
}

void BrokerSession::resetState() {
  for (auto& [handle, route] : routes_) {
    route.held.clear();
    route.consumerTag.clear();
    route.cancelledByBroker = false;
    route.unitGets = 0;
  }
  consumers_.clear();
  unitLost_ = unitLost_ || unitActive_ || !unitReplyGets_.empty();
  unitActive_ = false;
  unitGets_.clear();
  unitReturns_.clear();
  unitReplyGets_.clear();
  unitUndelivered_ = 0;
}

BrokerSession::Route& BrokerSession::routeOf(uint32_t handle) {
  auto found = routes_.find(handle);
  if (found == routes_.end()) throw BrokerError(PYLRC_INVALID_ROUTE, "Route not open");
  return found->second;
}

uint16_t BrokerSession::channelOf(const Route& route) const {
  // A queue the connection itself created goes with the connection: its
  // gets need no transaction, as nothing of it can come back twice.
  if (route.target.dynamic && route.target.input) return kReplyChannel;
  return route.target.transactional ? kUnitChannel : kConfirmChannel;
}

void BrokerSession::declare(const Route& route, bool passive) {
  const RouteTarget& target = route.target;
  const bool exclusive = ownsQueue(route);
  amqp_table_entry_t entries[1]{};
  amqp_table_t arguments{0, entries};
  if (!exclusive && settings_.queueType == QueueType::Quorum) {
    entries[0].key = amqp_cstring_bytes("x-queue-type");
    entries[0].value.kind = AMQP_FIELD_KIND_UTF8;
    entries[0].value.value.bytes = amqp_cstring_bytes("quorum");
    arguments.num_entries = 1;
  } else if (!exclusive && settings_.maxPriority > 0) {
    // The connection's own queue gets none: its consumer takes every message
    // into the exit at once, so the broker would never order them, and a
    // priority queue costs the broker a sub-queue per level. The exit hands
    // out what it holds highest priority first.
    entries[0].key = amqp_cstring_bytes("x-max-priority");
    entries[0].value.kind = AMQP_FIELD_KIND_I32;
    entries[0].value.value.i32 = settings_.maxPriority;
    arguments.num_entries = 1;
  }
  flushFrames();
  amqp_queue_declare(conn_, kAdminChannel, bytesOf(target.queue), passive, !exclusive, exclusive, 0,
                     passive ? amqp_empty_table : arguments);
  check(amqp_get_rpc_reply(conn_), kAdminChannel, "declare queue [" + target.queue + "]");
}

bool BrokerSession::ownsQueue(const Route& route) const {
  return route.target.dynamic && route.target.input;
}

void BrokerSession::ensureDeclared(Route& route) {
  connect();
  if (route.declaredEpoch == epoch_) return;
  // A put-only route to a dynamic queue must find it: it belongs to the
  // connection that reads it.
  const bool passive = route.target.dynamic && !route.target.input;
  try {
    declare(route, passive);
  } catch (const BrokerError& error) {
    if (error.replyCode() == AMQP_NOT_FOUND)
      throw BrokerError(PYLRC_UNKNOWN_OBJECT, "Unknown queue [" + route.target.queue + "]");
    if (passive && error.replyCode() == AMQP_RESOURCE_LOCKED) {
      // The exclusive queue of the connection that reads it: it is there.
    } else if (!passive && error.replyCode() == AMQP_PRECONDITION_FAILED) {
      declare(route, true);  // declared before with other arguments: taken as it is
    } else {
      throw;
    }
  }
  route.declaredEpoch = epoch_;
}

void BrokerSession::openRoute(uint32_t handle, const RouteTarget& target) {
  Route route;
  route.handle = handle;
  route.target = target;
  ensureDeclared(route);
  routes_[handle] = std::move(route);
}

void BrokerSession::closeRoute(uint32_t handle) {
  auto found = routes_.find(handle);
  if (found == routes_.end()) return;
  if (conn_ && !found->second.consumerTag.empty()) cancelConsumer(found->second);
  const Route route = std::move(found->second);
  routes_.erase(found);
  if (!conn_) return;
  for (const Delivery& delivery : route.held) giveBack(delivery);
  if (route.target.dynamic && route.target.input && route.declaredEpoch == epoch_) {
    // Its messages go with it, those the open unit got included.
    std::erase_if(unitReplyGets_, [&](const ReplyGet& get) { return get.handle == handle; });
    flushFrames();
    amqp_queue_delete(conn_, kAdminChannel, bytesOf(route.target.queue), 0, 0);
    check(amqp_get_rpc_reply(conn_), kAdminChannel, "delete queue [" + route.target.queue + "]");
  }
}

void BrokerSession::giveBack(const Delivery& delivery) {
  if (!conn_) return;
  requeue(delivery.channel, delivery.tag);
  if (delivery.channel != kUnitChannel) return;
  // On the unit's channel the return waits for a commit: the open unit's,
  // or one of its own when no unit is open.
  if (unitActive_) {
    unitReturns_.push_back(delivery.tag);
    return;
  }
  flushFrames();
  amqp_tx_commit(conn_, kUnitChannel);
  check(amqp_get_rpc_reply(conn_), kUnitChannel, "return a message");
}

Outcome BrokerSession::put(uint32_t handle, const PutMessage& message, bool inUnit) {
  Route& route = routeOf(handle);
  ensureDeclared(route);
  const amqp_bytes_t body{message.data.size(), const_cast<uint8_t*>(message.data.data())};
  const uint16_t channel = inUnit ? kUnitChannel : kConfirmChannel;
  if (!inUnit) returned_ = false;
  if (!writer_.publish(channel, bytesOf(route.target.queue), true, message, body))
    throw BrokerError(PYLRC_TRANSPORT_FAILURE,
                      "The message's properties do not fit in a frame of the broker");
  if (inUnit) {
    unitActive_ = true;
    return Outcome::Done;
  }
  waitForConfirm(++published_);
  return returned_ ? Outcome::NoQueue : Outcome::Done;
}

void BrokerSession::waitForConfirm(uint64_t sequence) {
  while (confirmed_ < sequence && refused_ < sequence) pumpFrame(nullptr);
  if (refused_ >= sequence)
    throw BrokerError(PYLRC_TRANSPORT_FAILURE, "The broker could not take the message");
}

void BrokerSession::sendMethod(uint16_t channel, amqp_method_number_t id, void* decoded) {
  if (!writer_.method(channel, id, decoded))
    throw BrokerError(PYLRC_TRANSPORT_FAILURE, "A name too long for the broker");
}

void BrokerSession::flushFrames() {
  releaseDecoded();
  if (!writer_.flush()) lost("while sending to it");
}

void BrokerSession::decodedOn(uint16_t channel) {
  decoded_ |= channel < kAnyChannel ? uint32_t{1} << channel : uint32_t{1} << kAnyChannel;
}

void BrokerSession::releaseDecoded() {
  // rabbitmq-c decodes every frame into its channel's pool and frees
  // nothing until asked: a long-running connection would grow by each
  // message it reads. Nothing decoded is kept across a wait or a send.
  // Only the pools that took frames since are recycled: looking up every
  // channel's pool at each wait cost more than the frames. A frame that
  // rabbitmq-c still holds keeps its pool; it is marked again when read.
  if (!conn_ || decoded_ == 0 || !amqp_release_buffers_ok(conn_)) return;
  if (decoded_ >> kAnyChannel) {
    amqp_maybe_release_buffers(conn_);
  } else {
    for (uint32_t left = decoded_; left != 0; left &= left - 1)
      amqp_maybe_release_buffers_on_channel(conn_, static_cast<uint16_t>(std::countr_zero(left)));
  }
  decoded_ = 0;
}

bool BrokerSession::readable(const timeval* timeout) {
  // Waiting here first spares rabbitmq-c a read that finds nothing. With
  // heartbeats it waits itself: it sends them while it waits.
  if (settings_.heartbeatSeconds != 0 || amqp_frames_enqueued(conn_) || amqp_data_in_buffer(conn_))
    return true;
  pollfd in{amqp_get_sockfd(conn_), POLLIN, 0};
  const int millis =
      timeout ? static_cast<int>(std::min<int64_t>(
                    INT32_MAX, int64_t{timeout->tv_sec} * 1000 + (timeout->tv_usec + 999) / 1000))
              : -1;
  // Interrupted, rabbitmq-c waits on its own.
  return poll(&in, 1, millis) != 0;
}

bool BrokerSession::pumpFrame(const timeval* timeout) {
  if (!timeout || timeout->tv_sec != 0 || timeout->tv_usec != 0)
    flushFrames();
  else
    releaseDecoded();
  if (!readable(timeout)) return false;
  amqp_frame_t frame{};
  // Once the socket is readable a whole frame is mostly there: taken without
  // rabbitmq-c reading the clock for the timeout. With heartbeats it waits
  // itself, as it sends them while it waits.
  const bool bounded = timeout && (timeout->tv_sec != 0 || timeout->tv_usec != 0);
  int status = AMQP_STATUS_TIMEOUT;
  if (bounded && settings_.heartbeatSeconds == 0) {
    const timeval now{0, 0};
    status = amqp_simple_wait_frame_noblock(conn_, &frame, &now);
  }
  if (status == AMQP_STATUS_TIMEOUT)
    status = amqp_simple_wait_frame_noblock(conn_, &frame, timeout);
  if (status == AMQP_STATUS_TIMEOUT) return false;
  if (status != AMQP_STATUS_OK) lost(amqp_error_string2(status));
  decodedOn(frame.channel);
  handleFrame(frame);
  return true;
}

void BrokerSession::handleFrame(const amqp_frame_t& frame) {
  if (frame.frame_type != AMQP_FRAME_METHOD) return;  // heartbeats and strays
  const uint16_t channel = frame.channel;
  void* decoded = frame.payload.method.decoded;
  switch (frame.payload.method.id) {
    case AMQP_BASIC_DELIVER_METHOD:
      takeDelivery(channel, *static_cast<amqp_basic_deliver_t*>(decoded));
      break;
    case AMQP_BASIC_ACK_METHOD:
      if (channel == kConfirmChannel) {
        const auto* ack = static_cast<amqp_basic_ack_t*>(decoded);
        confirmed_ = ack->multiple ? std::max(confirmed_, ack->delivery_tag)
                                   : std::max(confirmed_, ack->delivery_tag);
      }
      break;
    case AMQP_BASIC_NACK_METHOD:
      if (channel == kConfirmChannel)
        refused_ = std::max(refused_, static_cast<amqp_basic_nack_t*>(decoded)->delivery_tag);
      break;
    case AMQP_BASIC_RETURN_METHOD:
      takeReturn(channel);
      break;
    case AMQP_TX_COMMIT_OK_METHOD:
      if (channel == kUnitChannel) ++commitsDone_;
      break;
    case AMQP_BASIC_CANCEL_METHOD: {
      // The broker ends a consumer when its queue is deleted.
      const auto* cancel = static_cast<amqp_basic_cancel_t*>(decoded);
      auto consumer = consumers_.find(viewOf(cancel->consumer_tag));
      if (consumer != consumers_.end()) {
        if (auto route = routes_.find(consumer->second); route != routes_.end()) {
          route->second.cancelledByBroker = true;
          route->second.consumerTag.clear();
        }
        consumers_.erase(consumer);
      }
      break;
    }
    case AMQP_CHANNEL_CLOSE_METHOD: {
      const auto* close = static_cast<amqp_channel_close_t*>(decoded);
      const uint16_t code = close->reply_code;
      const std::string text = textOf(close->reply_text);
      amqp_channel_close_ok_t ok{};
      sendMethod(channel, AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
      flushFrames();
      channelClosed(channel, code, text);
      throw BrokerError(codeOfRefusal(code), "The broker closed a channel: " + text, code);
    }
    case AMQP_CONNECTION_CLOSE_METHOD: {
      const auto* close = static_cast<amqp_connection_close_t*>(decoded);
      const std::string text = textOf(close->reply_text);
      amqp_connection_close_ok_t ok{};
      sendMethod(0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
      writer_.flush();
      lost("the broker closed it (" + text + ")");
    }
    default:
      break;
  }
}

void BrokerSession::drainFrames() {
  const timeval now{0, 0};
  while (amqp_frames_enqueued(conn_) || amqp_data_in_buffer(conn_)) {
    if (!pumpFrame(&now)) break;
  }
}

amqp_frame_t BrokerSession::nextContentFrame(uint16_t channel, uint8_t type) {
  // Mostly the frame came with the one before it and is taken at once; the
  // clock is read only for a frame still on its way.
  std::chrono::steady_clock::time_point deadline{};
  bool waiting = false;
  for (;;) {
    timeval left{0, 0};
    if (waiting) left = timeLeft(deadline);
    amqp_frame_t frame{};
    const int status = waiting && left.tv_sec == 0 && left.tv_usec == 0
                           ? AMQP_STATUS_TIMEOUT
                           : amqp_simple_wait_frame_noblock(conn_, &frame, &left);
    if (status == AMQP_STATUS_TIMEOUT && !waiting) {
      deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRpcTimeoutSeconds);
      waiting = true;
      continue;
    }
    if (status == AMQP_STATUS_TIMEOUT) lost("the broker did not send the rest of a message");
    if (status != AMQP_STATUS_OK) lost(amqp_error_string2(status));
    decodedOn(frame.channel);
    if (frame.channel == channel && frame.frame_type == type) return frame;
    if (frame.channel == channel || frame.frame_type == AMQP_FRAME_HEADER ||
        frame.frame_type == AMQP_FRAME_BODY)
      lost("while reading a delivery");
    // Another channel's method (or a heartbeat) between this message's
    // frames: handled now, as nothing decoded of it outlives the next wait.
    handleFrame(frame);
  }
}

Delivery BrokerSession::readDelivery(uint16_t channel, uint64_t tag, bool redelivered) {
  Delivery delivery;
  delivery.channel = channel;
  delivery.tag = tag;
  // The frames are read here rather than by amqp_read_message, which copies
  // the properties into a pool of the message's own and the body once more.
  const amqp_frame_t header = nextContentFrame(channel, AMQP_FRAME_HEADER);
  const uint64_t size = header.payload.properties.body_size;
  if (size > kMaxBodyBytes)
    lost("it announced a message of " + std::to_string(size) + " bytes, more than " +
         std::to_string(kMaxBodyBytes));
  // Taken at once: a frame of another channel handled later may release it.
  const int64_t deliveryCount = takeProperties(
      *static_cast<const amqp_basic_properties_t*>(header.payload.properties.decoded),
      delivery.message);
  std::vector<uint8_t>& data = delivery.message.data;
  data = std::move(spareBody_);
  data.clear();
  data.reserve(size);
  while (data.size() < size) {
    const amqp_bytes_t part = nextContentFrame(channel, AMQP_FRAME_BODY).payload.body_fragment;
    if (part.len > size - data.size()) lost("a message came longer than announced");
    const auto* bytes = static_cast<const uint8_t*>(part.bytes);
    data.insert(data.end(), bytes, bytes + part.len);
  }
  // The queue's delivery count where it keeps one; at least 1 for a
  // message the broker delivered before.
  delivery.message.backoutCount = static_cast<int32_t>(
      std::min<int64_t>(INT32_MAX, std::max<int64_t>(deliveryCount, redelivered)));
  return delivery;
}

void BrokerSession::takeDelivery(uint16_t channel, const amqp_basic_deliver_t& deliver) {
  // Copied at once: a frame of another channel handled while the message
  // is read may release it. A short string: at most 255 bytes.
  std::array<char, UINT8_MAX> tag;
  const size_t tagLength = std::min(deliver.consumer_tag.len, tag.size());
  if (tagLength) std::memcpy(tag.data(), deliver.consumer_tag.bytes, tagLength);
  Delivery delivery = readDelivery(channel, deliver.delivery_tag, deliver.redelivered);
  auto consumer = consumers_.find(std::string_view(tag.data(), tagLength));
  auto route = consumer == consumers_.end() ? routes_.end() : routes_.find(consumer->second);
  if (route == routes_.end())
    giveBack(delivery);
  else
    route->second.held.push_back(std::move(delivery));
}

void BrokerSession::takeReturn(uint16_t channel) {
  amqp_message_t message{};
  const amqp_rpc_reply_t read = amqp_read_message(conn_, channel, &message, 0);
  amqp_destroy_message(&message);
  decodedOn(channel);
  if (read.reply_type != AMQP_RESPONSE_NORMAL) lost("while reading a returned message");
  if (channel == kConfirmChannel) {
    returned_ = true;
  } else {
    ++unitUndelivered_;
  }
}

void BrokerSession::startConsumer(uint32_t handle, Route& route, uint16_t prefetch) {
  const uint16_t channel = channelOf(route);
  if (!route.consumerTag.empty()) cancelConsumer(route);
  if (channelPrefetch_[channel] != prefetch) {
    flushFrames();
    amqp_basic_qos(conn_, channel, 0, prefetch, 0);
    check(amqp_get_rpc_reply(conn_), channel, "set the prefetch of [" + route.target.queue + "]");
    channelPrefetch_[channel] = prefetch;
  }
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
    sendMethod(channel, AMQP_BASIC_CONSUME_METHOD, &consume);
  } else {
    const bool exclusive = route.target.exclusiveInput && !route.target.dynamic;
    flushFrames();
    amqp_basic_consume(conn_, channel, bytesOf(route.target.queue), bytesOf(tag), 0, 0, exclusive,
                       amqp_empty_table);
    check(amqp_get_rpc_reply(conn_), channel, "read queue [" + route.target.queue + "]");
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
  flushFrames();
  amqp_basic_cancel(conn_, channel, bytesOf(tag));
  check(amqp_get_rpc_reply(conn_), channel, "cancel a consumer of [" + route.target.queue + "]");
  drainFrames();  // deliveries sent before the cancel are the route's
  // A delivery for the tag from now on goes back to the queue.
  consumers_.erase(tag);
}

bool BrokerSession::isShared(const Route& route) const {
  return !route.target.dynamic && !route.target.exclusiveInput;
}

void BrokerSession::ensureConsumer(uint32_t handle, Route& route) {
  // A queue others read has a consumer from a waiting get until a wait
  // runs out, a rollback or the route's close, with credit for one message
  // more than the open unit got: at most one waits in this process that
  // another reader could take. The broker sends no more while that many
  // are unacknowledged, and gets of an open unit are acknowledged at
  // commit.
  const uint16_t wanted = isShared(route)
                              ? static_cast<uint16_t>(std::min<int>(route.unitGets + 1, UINT16_MAX))
                              : static_cast<uint16_t>(kHeldLimit);
  if (route.consumerTag.empty() || route.prefetch < wanted) startConsumer(handle, route, wanted);
}

bool BrokerSession::pullOne(Route& route) {
  const uint16_t channel = channelOf(route);
  // The connection's own queue has no priorities at the broker: what waits
  // in it comes into the exit, which hands out the highest first.
  bool pulled = false;
  for (;;) {
    flushFrames();
    const amqp_rpc_reply_t reply = amqp_basic_get(conn_, channel, bytesOf(route.target.queue), 0);
    check(reply, channel, "get from queue [" + route.target.queue + "]");
    if (reply.reply.id != AMQP_BASIC_GET_OK_METHOD) return pulled;
    const auto* ok = static_cast<const amqp_basic_get_ok_t*>(reply.reply.decoded);
    const uint64_t tag = ok->delivery_tag;
    const bool redelivered = ok->redelivered;
    const bool more = ok->message_count > 0;
    route.held.push_back(readDelivery(channel, tag, redelivered));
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
  if (channel == kReplyChannel && route.target.transactional) {
    // Acknowledged at commit, returned at rollback.
    unitReplyGets_.push_back({route.handle, tag});
    ++route.unitGets;
    return;
  }
  acknowledge(channel, tag);
  if (channel == kUnitChannel) {
    unitGets_.push_back(tag);
    ++route.unitGets;
    unitActive_ = true;
  }
}

Outcome BrokerSession::get(uint32_t handle, const GetRequest& request, MessageHeader& found,
                           uint32_t& length) {
  Route& route = routeOf(handle);
  ensureDeclared(route);
  bool lookedAgain = false;
  for (;;) {
    drainFrames();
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
      if (taken.data.capacity() <= kKeptBodyBytes) spareBody_ = std::move(taken.data);
      found = std::move(static_cast<MessageHeader&>(taken));
      route.held.erase(it);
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
      pumpFrame(nullptr);
    } else {
      const timeval left = timeLeft(request.deadline);
      if (left.tv_sec == 0 && left.tv_usec == 0) {
        // A shared queue's delivery that crossed the cancel is handed out.
        if (!isShared(route) || route.consumerTag.empty()) return Outcome::NoMessage;
        cancelConsumer(route);
        if (route.held.empty()) return Outcome::NoMessage;
        continue;
      }
      pumpFrame(&left);
    }
  }
}

void BrokerSession::acknowledge(uint16_t channel, uint64_t tag) {
  amqp_basic_ack_t ack{};
  ack.delivery_tag = tag;
  sendMethod(channel, AMQP_BASIC_ACK_METHOD, &ack);
}

void BrokerSession::requeue(uint16_t channel, uint64_t tag) {
  amqp_basic_nack_t nack{};
  nack.delivery_tag = tag;
  nack.requeue = 1;
  sendMethod(channel, AMQP_BASIC_NACK_METHOD, &nack);
}

void BrokerSession::endUnit() {
  unitActive_ = false;
  unitGets_.clear();
  unitReturns_.clear();
  unitReplyGets_.clear();
  for (auto& [handle, route] : routes_) route.unitGets = 0;
}

void BrokerSession::commit() {
  if (unitLost_) {
    unitLost_ = false;
    if (conn_) rollback();
    throw BrokerError(PYLRC_TRANSPORT_UNAVAILABLE,
                      "The connection to the broker was lost during the unit of work; it was "
                      "backed out");
  }
  if (!conn_) return;
  if (!unitActive_) {
    // Only gets of the connection's own queues: nothing to wait for.
    for (const ReplyGet& get : unitReplyGets_) acknowledge(kReplyChannel, get.tag);
    endUnit();
    return;
  }
  unitUndelivered_ = 0;
  commitUnit();
  for (const ReplyGet& get : unitReplyGets_) acknowledge(kReplyChannel, get.tag);
  endUnit();
  drainFrames();
  if (unitUndelivered_ > 0) {
    const int count = unitUndelivered_;
    unitUndelivered_ = 0;
    throw BrokerError(PYLRC_Q_DELETED, "Committed, but " + std::to_string(count) +
                                           " message(s) of the unit found no queue");
  }
}

void BrokerSession::commitUnit() {
  // Sent with the unit's waiting frames, so the broker reads them in one
  // go; the answer is awaited like any frame.
  amqp_tx_commit_t commit{};
  sendMethod(kUnitChannel, AMQP_TX_COMMIT_METHOD, &commit);
  const uint64_t sent = ++commitsSent_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRpcTimeoutSeconds);
  while (commitsDone_ < sent) {
    const timeval left = timeLeft(deadline);
    if ((left.tv_sec == 0 && left.tv_usec == 0) || !pumpFrame(&left))
      lost("the broker did not answer the commit");
  }
}

void BrokerSession::rollback() {
  unitLost_ = false;
  if (conn_) {
    for (const ReplyGet& get : unitReplyGets_) requeue(kReplyChannel, get.tag);
    returnSharedDeliveries();
    // Returns and ended consumers go now: an application may not call
    // again for a long time, and the broker gives those messages to others.
    flushFrames();
  }
  if (!conn_ || (!unitActive_ && unitReturns_.empty())) {
    endUnit();
    return;
  }
  if (unitActive_) {
    flushFrames();
    amqp_tx_rollback(conn_, kUnitChannel);
    check(amqp_get_rpc_reply(conn_), kUnitChannel, "roll back");
  }
  // The broker keeps rolled-back gets unacknowledged on the channel: they
  // go back to their queues now, with the held ones given back.
  const bool returning = !unitGets_.empty() || !unitReturns_.empty();
  for (const auto* tags : {&unitGets_, &unitReturns_})
    for (uint64_t tag : *tags) requeue(kUnitChannel, tag);
  if (returning) {
    flushFrames();
    amqp_tx_commit(conn_, kUnitChannel);
    check(amqp_get_rpc_reply(conn_), kUnitChannel, "return the unit's messages");
  }
  endUnit();
}

void BrokerSession::returnSharedDeliveries() {
  // A shared queue's consumer would be sent the returned messages again,
  // and what it holds unread waits for no one: both go to the queue for
  // any reader.
  for (auto& [handle, route] : routes_) {
    if (!isShared(route) || channelOf(route) != kUnitChannel) continue;
    if (!route.consumerTag.empty()) cancelConsumer(route);
    for (const Delivery& delivery : route.held) unitReturns_.push_back(delivery.tag);
    route.held.clear();
  }
}

bool BrokerSession::deleteQueue(const std::string& queue) {
  connect();
  flushFrames();
  amqp_queue_declare(conn_, kAdminChannel, bytesOf(queue), 1, 0, 0, 0, amqp_empty_table);
  try {
    check(amqp_get_rpc_reply(conn_), kAdminChannel, "find queue [" + queue + "]");
  } catch (const BrokerError& error) {
    if (error.returnCode() == PYLRC_UNKNOWN_OBJECT) return false;
    throw;
  }
  flushFrames();
  amqp_queue_delete(conn_, kAdminChannel, bytesOf(queue), 0, 0);
  check(amqp_get_rpc_reply(conn_), kAdminChannel, "delete queue [" + queue + "]");
  return true;
}

}  // namespace mqsc
