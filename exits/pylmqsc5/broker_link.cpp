#include "broker_link.h"

#include <amqp_framing.h>
#include <amqp_tcp_socket.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "big_endian.h"
#include "broker_error.h"
#include "message_properties.h"
#include "oslayer/held_wait.h"
#include "oslayer/own_wait_cancel.h"
#include "oslayer/wait_cancel.h"
#include "pylxtra/pyl_error_codes.h"

namespace mqsc {
namespace {

// The channels above the exit's own: marks a decoding on any channel.
constexpr uint16_t kAnyChannel = 31;
constexpr int kFrameMax = 131072;
// An RPC that the broker does not answer ends the connection.
constexpr int kRpcTimeoutSeconds = 60;
// A get's wait that hears nothing for this long asks the broker whether it
// still answers.
constexpr int kQuietWaitSeconds = 60;
// The broker's own largest message (its default max_message_size).
constexpr uint64_t kMaxBodyBytes = 128u << 20;
constexpr size_t kPoolPage = 4096;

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

}  // namespace

amqp_bytes_t bytesOf(const std::string& text) {
  return amqp_bytes_t{text.size(), const_cast<char*>(text.data())};
}

timeval timeLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
      deadline - std::chrono::steady_clock::now());
  const int64_t us = std::max<int64_t>(0, left.count());
  return timeval{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
}

BrokerLink::BrokerLink(BrokerLinkEvents& events) : events_(events) {
  init_amqp_pool(&ownPool_, kPoolPage);
}

BrokerLink::~BrokerLink() {
  if (conn_) {
    writer_.flush();
    waits_.stopWatching();
    amqp_connection_close(conn_, AMQP_REPLY_SUCCESS);
    amqp_destroy_connection(conn_);
    conn_ = nullptr;
  }
  empty_amqp_pool(&ownPool_);
}

void BrokerLink::connect() {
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
  // Without the first the broker drops a deleted queue's consumers
  // silently, and their readers would wait for it for ever; without the
  // second a broker short of memory or disk stops reading unannounced,
  // and a waiting publish reads as a broker that hangs.
  std::array<amqp_table_entry_t, 2> capabilities{};
  const std::array<const char*, 2> names{"consumer_cancel_notify", "connection.blocked"};
  for (size_t i = 0; i < names.size(); ++i) {
    capabilities[i].key = amqp_cstring_bytes(names[i]);
    capabilities[i].value.kind = AMQP_FIELD_KIND_BOOLEAN;
    capabilities[i].value.value.boolean = 1;
  }
  amqp_table_entry_t property{};
  property.key = amqp_cstring_bytes("capabilities");
  property.value.kind = AMQP_FIELD_KIND_TABLE;
  property.value.value.table =
      amqp_table_t{static_cast<int>(capabilities.size()), capabilities.data()};
  const amqp_table_t properties{1, &property};
  const amqp_rpc_reply_t login = amqp_login_with_properties(
      conn_, settings_.vhost.c_str(), 0, kFrameMax, settings_.heartbeatSeconds, &properties,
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
  // A broker that allows fewer channels would close the connection at the
  // first one beyond, which reads as a lost connection to retry for ever.
  const int channelMax = amqp_get_channel_max(conn_);
  if (channelMax != 0 && channelMax < kInputChannel) {
    amqp_connection_close(conn_, AMQP_REPLY_SUCCESS);
    amqp_destroy_connection(conn_);
    conn_ = nullptr;
    throw BrokerError(PYLRC_TRANSPORT_FAILURE,
                      "The broker at " + settings_.describe() + " allows " +
                          std::to_string(channelMax) + " channels a connection (channel_max); " +
                          "the exit needs " + std::to_string(kInputChannel));
  }
  const timeval rpcLimit{kRpcTimeoutSeconds, 0};
  amqp_set_rpc_timeout(conn_, &rpcLimit);
  const auto frameMax = static_cast<size_t>(amqp_get_frame_max(conn_));
  writer_.attach(amqp_socket_get_sockfd(socket), frameMax);
  reader_.attach(amqp_socket_get_sockfd(socket), frameMax);
  kept_.clear();
  blocked_ = false;
  waits_.reset(amqp_socket_get_sockfd(socket));
  ++epoch_;
  openChannels();
}

void BrokerLink::openChannels() {
  openChannel(kUnitChannel);
  openChannel(kConfirmChannel);
  openChannel(kAdminChannel);
  openChannel(kReplyChannel);
  openChannel(kInputChannel);
}

void BrokerLink::openChannel(uint16_t channel) {
  channelPrefetch_[channel] = 0;
  startRpc();
  amqp_channel_open(conn_, channel);
  check(amqp_get_rpc_reply(conn_), channel, "open a channel");
  if (channel == kUnitChannel) {
    commitsSent_ = commitsDone_ = 0;
    amqp_tx_select(conn_, channel);
    check(amqp_get_rpc_reply(conn_), channel, "start transactions");
  } else if (confirmsPublishes(channel)) {
    amqp_confirm_select(conn_, channel);
    check(amqp_get_rpc_reply(conn_), channel, "start publisher confirms");
    Confirms& confirms = confirms_[channel];
    confirms.published = confirms.confirmed = confirms.refused = 0;
  }
}

void BrokerLink::check(amqp_rpc_reply_t reply, uint16_t channel, const std::string& what) {
  decodedOn(kAnyChannel);
  if (reply.reply_type == AMQP_RESPONSE_NORMAL) return;
  if (reply.reply_type == AMQP_RESPONSE_SERVER_EXCEPTION &&
      reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
    channelCloses(channel, *static_cast<const amqp_channel_close_t*>(reply.reply.decoded),
                  "The broker refused to " + what + ": ");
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

void BrokerLink::lost(const std::string& why) {
  waits_.stopWatching();
  if (conn_) amqp_destroy_connection(conn_);
  conn_ = nullptr;
  decoded_ = 0;
  writer_.attach(-1, 0);  // its descriptor may soon name another file
  reader_.attach(-1, 0);
  kept_.clear();
  blocked_ = false;
  events_.connectionLost();
  throw BrokerError(PYLRC_TRANSPORT_UNAVAILABLE,
                    "Connection to the broker at " + settings_.describe() + " lost: " + why);
}

void BrokerLink::cancelledWhileBlocked() {
  // What the broker has not read yet must not be read once the caller is
  // told it failed: a reset rather than a close drops it with the
  // connection (and the unit with it, as a lost connection does).
  const linger reset{1, 0};
  setsockopt(reader_.fd(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  try {
    lost("a cancel of waits ended the wait while the broker blocked the connection");
  } catch (const BrokerError& error) {
    throw BrokerError(PYLRC_WAIT_CANCELLED, error.what());
  }
}

void BrokerLink::awaitUnblocked(Await what) {
  // A blocked broker reads nothing until its alarm clears, so the wait has
  // no bound of its own; the process's cancel of waits ends it. A thread's
  // own cancel does not: it stops that thread's gets, while ending this
  // wait drops the connection and the unit other callers of it hold. The
  // slice lets rabbitmq-c send heartbeats meanwhile.
  const timeval slice{1, 0};
  const osl::BoundWaitCancel processCancelOnly(nullptr);
  const osl::HeldWait held("the memory or disk alarm of the broker at " + settings_.describe());
  while (blocked_) {
    if (osl::waitsCancelled()) cancelledWhileBlocked();
    if (pumpFrame(&slice, what, true)) return;
  }
}

template <class Done>
void BrokerLink::awaitAnswer(Done done, Await what, const char* unanswered) {
  // A broker that hangs with the connection open would hold the caller for
  // ever; TCP keepalives do not tell a live peer's kernel from the broker
  // itself.
  const auto bound = [] {
    return std::chrono::steady_clock::now() + std::chrono::seconds(kRpcTimeoutSeconds);
  };
  auto deadline = bound();
  while (!done()) {
    // The span the broker said it blocked the connection is not its hang.
    if (blocked_) {
      awaitUnblocked(what);
      if (!blocked_) deadline = bound();
      continue;
    }
    const timeval left = timeLeft(deadline);
    if ((left.tv_sec == 0 && left.tv_usec == 0) || !pumpFrame(&left, what)) lost(unanswered);
  }
}

void BrokerLink::waitForConfirm(uint16_t channel, uint64_t sequence) {
  const Confirms& confirms = confirms_[channel];
  awaitAnswer([&] { return confirms.confirmed >= sequence || confirms.refused >= sequence; },
              Await::Confirm, "the broker did not confirm the message");
  if (confirms.refused >= sequence)
    throw BrokerError(PYLRC_TRANSPORT_FAILURE, "The broker could not take the message");
}

void BrokerLink::sendMethod(uint16_t channel, amqp_method_number_t id, void* decoded) {
  if (!writer_.method(channel, id, decoded))
    throw BrokerError(PYLRC_TRANSPORT_FAILURE, "A name too long for the broker");
}

void BrokerLink::flushFrames(FrameWriter::Leave leave) {
  releaseDecoded();
  if (!writer_.flush(leave)) lost("while sending to it");
}

void BrokerLink::startRpc() {
  flushFrames();
  keepReadFrames();
}

void BrokerLink::decodedOn(uint16_t channel) {
  decoded_ |= channel < kAnyChannel ? uint32_t{1} << channel : uint32_t{1} << kAnyChannel;
}

void BrokerLink::releaseDecoded() {
  // rabbitmq-c decodes every frame into its channel's pool and frees
  // nothing until asked: a long-running connection would grow by each
  // message it reads. Nothing decoded is kept across a wait or a send.
  // Only the pools that took frames since are recycled: looking up every
  // channel's pool at each wait cost more than the frames. A frame that
  // rabbitmq-c still holds keeps its pool; it is marked again when read.
  if (ownDecoded_) {
    recycle_amqp_pool(&ownPool_);
    ownDecoded_ = false;
  }
  if (!conn_ || decoded_ == 0 || !amqp_release_buffers_ok(conn_)) return;
  if (decoded_ >> kAnyChannel) {
    amqp_maybe_release_buffers(conn_);
  } else {
    for (uint32_t left = decoded_; left != 0; left &= left - 1)
      amqp_maybe_release_buffers_on_channel(conn_, static_cast<uint16_t>(std::countr_zero(left)));
  }
  decoded_ = 0;
}

bool BrokerLink::readable(const timeval* timeout, Await what, bool cancellable) {
  // Waiting here first spares rabbitmq-c a read that finds nothing. With
  // heartbeats it waits itself: it sends them while it waits.
  if (settings_.heartbeatSeconds != 0 || !kept_.empty() || reader_.holdsFrame() ||
      amqp_frames_enqueued(conn_) || amqp_data_in_buffer(conn_))
    return true;
  // The exit reads the socket itself from here. A read that finds bytes
  // spares the wait's look (and the read after it); one that ends finds
  // the end in the read that follows. A socket the last read emptied,
  // with nothing marked since, is not read again; nor, where the waits do
  // not look, before their sleep, which finds bytes already there as the
  // read would (the read after it takes them). Interrupted, rabbitmq-c
  // waits on its own.
  const bool emptied = reader_.emptied();
  if (emptied && !waits_.nothingCame() && !waits_.looks()) {
    const bool instant = timeout && timeout->tv_sec == 0 && timeout->tv_usec == 0;
    return waits_.wait(reader_.fd(), timeout, what, !instant, cancellable);
  }
  if (!(emptied && waits_.nothingCame()) && fill() != FrameReader::Fill::Nothing) return true;
  return waits_.wait(reader_.fd(), timeout, what, true, cancellable);
}

bool BrokerLink::pumpFrame(const timeval* timeout, Await what, bool cancellable) {
  if (!timeout || timeout->tv_sec != 0 || timeout->tv_usec != 0)
    flushFrames();
  else
    releaseDecoded();
  if (!readable(timeout, what, cancellable)) return false;
  amqp_frame_t frame{};
  // Once the socket is readable a whole frame is mostly there: taken without
  // rabbitmq-c reading the clock for the timeout. With heartbeats it waits
  // itself, as it sends them while it waits.
  const bool bounded = timeout && (timeout->tv_sec != 0 || timeout->tv_usec != 0);
  int status = AMQP_STATUS_TIMEOUT;
  if (bounded && settings_.heartbeatSeconds == 0) {
    const timeval now{0, 0};
    status = readFrame(frame, &now);
  }
  if (status == AMQP_STATUS_TIMEOUT) status = readFrame(frame, timeout);
  if (status == AMQP_STATUS_TIMEOUT) return false;
  if (status != AMQP_STATUS_OK) lost(amqp_error_string2(status));
  handleFrame(frame);
  return true;
}

bool BrokerLink::awaitDelivery(const timeval* timeout, bool cancellable) {
  const timeval quiet{kQuietWaitSeconds, 0};
  const bool probing = settings_.heartbeatSeconds == 0 &&
                       (!timeout || timeout->tv_sec > kQuietWaitSeconds ||
                        (timeout->tv_sec == kQuietWaitSeconds && timeout->tv_usec > 0));
  if (!probing) return pumpFrame(timeout, Await::Delivery, cancellable);
  if (pumpFrame(&quiet, Await::Delivery, cancellable)) return true;
  // A cancelled wait ends now, not after the broker's answer.
  if (cancellable && osl::waitsCancelled()) return false;
  // Any RPC will do; this one changes nothing: the channel has no consumer.
  startRpc();
  amqp_basic_qos(conn_, kAdminChannel, 0, channelPrefetch_[kAdminChannel], 0);
  check(amqp_get_rpc_reply(conn_), kAdminChannel, "answer the check of a waiting get");
  return false;
}

bool BrokerLink::readsItself() const {
  return settings_.heartbeatSeconds == 0 &&
         (reader_.holds() || (!amqp_frames_enqueued(conn_) && !amqp_data_in_buffer(conn_)));
}

int BrokerLink::readFrame(amqp_frame_t& frame, const timeval* timeout) {
  if (!kept_.empty()) return takeKept(frame);
  if (!readsItself()) {
    const int status = amqp_simple_wait_frame_noblock(conn_, &frame, timeout);
    if (status == AMQP_STATUS_OK) decodedOn(frame.channel);
    return status;
  }
  for (;;) {
    RawFrame raw;
    const FrameReader::Next next = reader_.next(raw);
    if (next == FrameReader::Next::Frame) return decodeOwn(raw, frame);
    if (next == FrameReader::Next::Broken) return AMQP_STATUS_BAD_AMQP_DATA;
    const FrameReader::Fill got = fill();
    if (got == FrameReader::Fill::Read) continue;
    if (got == FrameReader::Fill::Ended) return AMQP_STATUS_CONNECTION_CLOSED;
    if (timeout && timeout->tv_sec == 0 && timeout->tv_usec == 0) return AMQP_STATUS_TIMEOUT;
    if (!waits_.wait(reader_.fd(), timeout, Await::Rest, true)) return AMQP_STATUS_TIMEOUT;
  }
}

FrameReader::Fill BrokerLink::fill() {
  waits_.takeMarks();
  return reader_.fill();
}

int BrokerLink::decodeOwn(const RawFrame& raw, amqp_frame_t& frame) {
  ownDecoded_ = true;
  return decodeFrame(raw, &ownPool_, frame);
}

void BrokerLink::keepReadFrames() {
  if (!reader_.holds()) return;
  std::chrono::steady_clock::time_point deadline{};
  bool waiting = false;
  while (reader_.holds()) {
    RawFrame raw;
    const FrameReader::Next next = reader_.next(raw);
    if (next == FrameReader::Next::Broken) lost(amqp_error_string2(AMQP_STATUS_BAD_AMQP_DATA));
    if (next == FrameReader::Next::Frame) {
      kept_.push_back(
          {raw.type, raw.channel, std::vector<uint8_t>(raw.payload, raw.payload + raw.size)});
      continue;
    }
    // The rest of a frame begun is on its way.
    const FrameReader::Fill got = fill();
    if (got == FrameReader::Fill::Ended) lost(amqp_error_string2(AMQP_STATUS_CONNECTION_CLOSED));
    if (got == FrameReader::Fill::Read) continue;
    if (!waiting) {
      deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRpcTimeoutSeconds);
      waiting = true;
    }
    const timeval left = timeLeft(deadline);
    if ((left.tv_sec == 0 && left.tv_usec == 0) ||
        !waits_.wait(reader_.fd(), &left, Await::Rest, true))
      lost("the broker did not send the rest of a frame");
  }
  // A channel (or the connection) the broker closed would leave the RPC
  // unanswered: what was read is handled now, the close with it, which
  // throws.
  const auto closes = [](const KeptFrame& kept) {
    if (kept.type != AMQP_FRAME_METHOD || kept.payload.size() < 4) return false;
    const uint32_t id = get32(kept.payload.data());
    return id == AMQP_CHANNEL_CLOSE_METHOD || id == AMQP_CONNECTION_CLOSE_METHOD;
  };
  if (std::any_of(kept_.begin(), kept_.end(), closes)) drainFrames();
}

int BrokerLink::takeKept(amqp_frame_t& frame) {
  keptTaken_ = std::move(kept_.front());
  kept_.pop_front();
  RawFrame raw;
  raw.type = keptTaken_.type;
  raw.channel = keptTaken_.channel;
  raw.payload = keptTaken_.payload.data();
  raw.size = keptTaken_.payload.size();
  return decodeOwn(raw, frame);
}

void BrokerLink::handleFrame(const amqp_frame_t& frame) {
  if (frame.frame_type != AMQP_FRAME_METHOD) return;  // heartbeats and strays
  const uint16_t channel = frame.channel;
  void* decoded = frame.payload.method.decoded;
  switch (frame.payload.method.id) {
    case AMQP_BASIC_DELIVER_METHOD:
      takeDelivery(channel, *static_cast<amqp_basic_deliver_t*>(decoded));
      break;
    case AMQP_BASIC_ACK_METHOD:
      if (confirmsPublishes(channel)) {
        uint64_t& confirmed = confirms_[channel].confirmed;
        confirmed = std::max(confirmed, static_cast<amqp_basic_ack_t*>(decoded)->delivery_tag);
      }
      break;
    case AMQP_BASIC_NACK_METHOD:
      if (confirmsPublishes(channel)) {
        uint64_t& refused = confirms_[channel].refused;
        refused = std::max(refused, static_cast<amqp_basic_nack_t*>(decoded)->delivery_tag);
      }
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
      events_.consumerCancelled(viewOf(cancel->consumer_tag));
      break;
    }
    case AMQP_CONNECTION_BLOCKED_METHOD:
      blocked_ = true;
      break;
    case AMQP_CONNECTION_UNBLOCKED_METHOD:
      blocked_ = false;
      break;
    case AMQP_CHANNEL_CLOSE_METHOD:
      channelCloses(channel, *static_cast<const amqp_channel_close_t*>(decoded),
                    "The broker closed a channel: ");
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

void BrokerLink::drainFrames() {
  const timeval now{0, 0};
  while (!kept_.empty() || reader_.holds() || amqp_frames_enqueued(conn_) ||
         amqp_data_in_buffer(conn_)) {
    if (!pumpFrame(&now, Await::Rest)) break;
  }
}

amqp_frame_t BrokerLink::nextContentFrame(uint16_t channel, uint8_t type) {
  // Mostly the frame came with the one before it and is taken at once; the
  // clock is read only for a frame still on its way.
  std::chrono::steady_clock::time_point deadline{};
  bool waiting = false;
  for (;;) {
    timeval left{0, 0};
    if (waiting) left = timeLeft(deadline);
    amqp_frame_t frame{};
    const int status = waiting && left.tv_sec == 0 && left.tv_usec == 0 ? AMQP_STATUS_TIMEOUT
                                                                        : readFrame(frame, &left);
    if (status == AMQP_STATUS_TIMEOUT && !waiting) {
      deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRpcTimeoutSeconds);
      waiting = true;
      continue;
    }
    if (status == AMQP_STATUS_TIMEOUT) lost("the broker did not send the rest of a message");
    if (status != AMQP_STATUS_OK) lost(amqp_error_string2(status));
    if (frame.channel == channel && frame.frame_type == type) return frame;
    if (frame.channel == channel || frame.frame_type == AMQP_FRAME_HEADER ||
        frame.frame_type == AMQP_FRAME_BODY)
      lost("while reading a delivery");
    // Another channel's method (or a heartbeat) between this message's
    // frames: handled now, as nothing decoded of it outlives the next wait.
    handleFrame(frame);
  }
}

template <class Take>
void BrokerLink::readBody(uint16_t channel, uint64_t size, Take take) {
  for (uint64_t left = size; left > 0;) {
    const amqp_bytes_t part = nextContentFrame(channel, AMQP_FRAME_BODY).payload.body_fragment;
    if (part.len > left) lost("a message came longer than announced");
    take(static_cast<const uint8_t*>(part.bytes), part.len);
    left -= part.len;
  }
}

Delivery BrokerLink::readDelivery(uint16_t channel, uint64_t tag, bool redelivered) {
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
  int64_t deliveryCount = 0;
  if (!takeProperties(header.payload.properties.raw, delivery.message, deliveryCount))
    lost(amqp_error_string2(AMQP_STATUS_BAD_AMQP_DATA));
  std::vector<uint8_t>& data = delivery.message.data;
  data = std::move(spareBody_);
  data.clear();
  data.reserve(size);
  readBody(channel, size, [&](const uint8_t* bytes, size_t length) {
    data.insert(data.end(), bytes, bytes + length);
  });
  // The queue's delivery count where it keeps one; at least 1 for a
  // message the broker delivered before.
  delivery.message.backoutCount = static_cast<int32_t>(
      std::min<int64_t>(INT32_MAX, std::max<int64_t>(deliveryCount, redelivered)));
  return delivery;
}

void BrokerLink::takeDelivery(uint16_t channel, const amqp_basic_deliver_t& deliver) {
  // Copied at once: a frame of another channel handled while the message
  // is read may release it. A short string: at most 255 bytes.
  std::array<char, UINT8_MAX> tag;
  const size_t tagLength = std::min(deliver.consumer_tag.len, tag.size());
  if (tagLength) std::memcpy(tag.data(), deliver.consumer_tag.bytes, tagLength);
  Delivery delivery = readDelivery(channel, deliver.delivery_tag, deliver.redelivered);
  events_.delivered(std::move(delivery), std::string_view(tag.data(), tagLength));
}

void BrokerLink::takeReturn(uint16_t channel) {
  // The message itself is not wanted: its frames are read past.
  const uint64_t size = nextContentFrame(channel, AMQP_FRAME_HEADER).payload.properties.body_size;
  if (size > kMaxBodyBytes) lost("it returned a message larger than it takes");
  readBody(channel, size, [](const uint8_t*, size_t) {});
  if (confirmsPublishes(channel))
    returned_ = true;
  else
    events_.returnedInUnit();
}

void BrokerLink::commitUnit() {
  // Sent with the unit's waiting frames, so the broker reads them in one
  // go; the answer is awaited like any frame.
  amqp_tx_commit_t commit{};
  sendMethod(kUnitChannel, AMQP_TX_COMMIT_METHOD, &commit);
  const uint64_t sent = ++commitsSent_;
  awaitAnswer([&] { return commitsDone_ >= sent; }, Await::Commit,
              "the broker did not answer the commit");
}

void BrokerLink::channelCloses(uint16_t channel, const amqp_channel_close_t& close,
                               const std::string& what) {
  const uint16_t code = close.reply_code;
  const std::string text = textOf(close.reply_text);
  amqp_channel_close_ok_t ok{};
  sendMethod(channel, AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
  flushFrames();
  ++channelsClosed_;
  // The broker returns what the channel held; its consumers are gone.
  events_.channelClosed(channel);
  openChannel(channel);
  throw BrokerError(codeOfRefusal(code), what + text, code);
}

void BrokerLink::publish(uint16_t channel, const std::string& queue, const PutMessage& message) {
  const amqp_bytes_t body{message.data.size(), const_cast<uint8_t*>(message.data.data())};
  if (!writer_.publish(channel, bytesOf(queue), true, message, body))
    throw BrokerError(PYLRC_TRANSPORT_FAILURE,
                      "The message's properties do not fit in a frame of the broker");
}

void BrokerLink::publishInUnit(const std::string& queue, const PutMessage& message) {
  publish(kUnitChannel, queue, message);
}

bool BrokerLink::publishConfirmed(uint16_t channel, const std::string& queue,
                                  const PutMessage& message) {
  returned_ = false;
  publish(channel, queue, message);
  Confirms& confirms = confirms_[channel];
  ++confirms.sentInAll;
  waitForConfirm(channel, ++confirms.published);
  return !returned_;
}

void BrokerLink::keepBody(std::vector<uint8_t>&& body) { spareBody_ = std::move(body); }

void BrokerLink::setPrefetch(uint16_t channel, uint16_t prefetch, const std::string& queue) {
  if (channelPrefetch_[channel] == prefetch) return;
  startRpc();
  amqp_basic_qos(conn_, channel, 0, prefetch, 0);
  check(amqp_get_rpc_reply(conn_), channel, "set the prefetch of [" + queue + "]");
  channelPrefetch_[channel] = prefetch;
}

}  // namespace mqsc
