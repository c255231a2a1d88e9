// The connection under a broker session: the socket and login, the five
// channels, the frame pump with its decoding pools (frames the exit reads
// itself while rabbitmq-c holds nothing read), the publisher confirms and
// the unit's commit answers. It knows nothing of routes or units; what
// the broker sends that concerns them (deliveries, cancelled consumers,
// returned publishes, a closed channel, the connection's end) it hands up
// through BrokerLinkEvents.
//
// Channel 1 is transactional and carries the publishes of units of work;
// channel 3 declares and deletes queues, so a refused declaration never
// ends a unit of work; channel 4 reads the connection's own (dynamic)
// queues and channel 5 every other queue read in units, which acknowledge
// their gets once their publishes are committed. Channels 2, 4 and 5 are in
// confirm mode: a confirmed publish (outside units, and a unit's single
// publish) goes on the channel the session last read from, 2 before it
// read any, so the broker handles a request's or a response's frames on
// one channel.
#pragma once

#include <amqp.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "broker_settings.h"
#include "frame_reader.h"
#include "frame_writer.h"
#include "input_wait.h"
#include "message_record.h"

namespace mqsc {

inline constexpr uint16_t kUnitChannel = 1;
inline constexpr uint16_t kConfirmChannel = 2;
inline constexpr uint16_t kAdminChannel = 3;
inline constexpr uint16_t kReplyChannel = 4;
inline constexpr uint16_t kInputChannel = 5;

// Whether the broker confirms the channel's publishes.
constexpr bool confirmsPublishes(uint16_t channel) {
  return channel == kConfirmChannel || channel == kReplyChannel || channel == kInputChannel;
}

// A message the broker delivered and the exit holds unacknowledged.
struct Delivery {
  uint16_t channel = 0;
  uint64_t tag = 0;
  MessageRecord message;  // its backoutCount already worked out
};

// What the link hands up to the session over it.
class BrokerLinkEvents {
 public:
  // A delivery to a consumer (by its tag, valid during the call).
  virtual void delivered(Delivery delivery, std::string_view consumerTag) = 0;
  // The broker ended a consumer (its queue was deleted).
  virtual void consumerCancelled(std::string_view consumerTag) = 0;
  // A publish of the open unit came back unrouted.
  virtual void returnedInUnit() = 0;
  // The broker closed the channel, returning what it held; the link opens
  // it again after this.
  virtual void channelClosed(uint16_t channel) = 0;
  // The connection is gone; a BrokerError follows.
  virtual void connectionLost() = 0;

 protected:
  ~BrokerLinkEvents() = default;
};

class BrokerLink {
 public:
  explicit BrokerLink(BrokerLinkEvents& events);
  // Closing returns every unacknowledged message to its queue and drops the
  // exclusive queues; an open unit is rolled back by the broker.
  ~BrokerLink();
  BrokerLink(const BrokerLink&) = delete;
  BrokerLink& operator=(const BrokerLink&) = delete;

  // Connects when there is no connection. Throws BrokerError: 47 when the
  // broker cannot be reached, 28 when it refuses the login, 66 for missing
  // settings.
  void connect();
  bool connected() const { return conn_ != nullptr; }
  // Counts connections: what was declared in an earlier one is gone.
  uint64_t epoch() const { return epoch_; }
  // Channels the broker closed since the link was made, each opened again:
  // every refusal costs the broker's close and a reopen.
  uint64_t channelsClosed() const { return channelsClosed_; }
  const BrokerSettings& settings() const { return settings_; }
  // For the session's RPCs; startRpc() first, check() the reply after.
  amqp_connection_state_t connection() const { return conn_; }
  // Sends what waits and keeps what the exit read and did not yet handle:
  // rabbitmq-c reads the socket from here.
  void startRpc();

  // Checks an RPC's reply: a channel the broker closed is opened again and
  // a lost connection is torn down; both throw.
  void check(amqp_rpc_reply_t reply, uint16_t channel, const std::string& what);
  // Tears the connection down and throws BrokerError 47.
  [[noreturn]] void lost(const std::string& why);

  // Queues a frame that needs no answer; flushFrames() sends what waits.
  void sendMethod(uint16_t channel, amqp_method_number_t id, void* decoded);
  void flushFrames(FrameWriter::Leave leave = FrameWriter::Leave::Now);
  // Reads and handles one frame, waiting for `what`; false when none came
  // in time (null: no limit) or, `cancellable`, the process's cancel of
  // waits ended the wait.
  bool pumpFrame(const timeval* timeout, Await what, bool cancellable = false);
  // pumpFrame for a get's delivery. Without heartbeats a broker that hangs
  // keeps the connection open and sends nothing: after a quiet minute the
  // wait asks it for an answer, and one that does not come in time ends the
  // connection with 47.
  bool awaitDelivery(const timeval* timeout, bool cancellable);
  // Handles the frames already read or waiting on the socket.
  void drainFrames();
  // The message whose method (get-ok or deliver) was just read.
  Delivery readDelivery(uint16_t channel, uint64_t tag, bool redelivered);
  // Keeps the room of a body handed out for the next delivery's.
  void keepBody(std::vector<uint8_t>&& body);

  // Publishes into the open unit, visible at its commit.
  void publishInUnit(const std::string& queue, const PutMessage& message);
  // Publishes on `channel` (one that confirmsPublishes) and waits for the
  // broker's confirm; false when the message came back unrouted.
  bool publishConfirmed(uint16_t channel, const std::string& queue, const PutMessage& message);
  // Confirmed publishes sent on the channel since the link was made.
  uint64_t confirmedPublishes(uint16_t channel) const {
    return channel < confirms_.size() ? confirms_[channel].sentInAll : 0;
  }
  // Commits the unit's transaction; a channel the broker closes throws.
  void commitUnit();
  // Sets the channel's prefetch when it has another.
  void setPrefetch(uint16_t channel, uint16_t prefetch, const std::string& queue);

 private:
  void openChannels();
  void openChannel(uint16_t channel);
  // Answers the broker's close of the channel, opens it again and throws
  // BrokerError with `what` and the broker's text.
  [[noreturn]] void channelCloses(uint16_t channel, const amqp_channel_close_t& close,
                                  const std::string& what);
  void publish(uint16_t channel, const std::string& queue, const PutMessage& message);
  void waitForConfirm(uint16_t channel, uint64_t sequence);
  // Handles frames while the broker blocks the connection, returning once
  // one came or it is unblocked. The process's cancel of waits tears the
  // connection down and throws BrokerError 73; a thread's own cancel
  // leaves it waiting.
  void awaitUnblocked(Await what);
  [[noreturn]] void cancelledWhileBlocked();
  // Handles frames until done(); the connection is torn down (47, with
  // `unanswered`) when the broker does not answer in time.
  template <class Done>
  void awaitAnswer(Done done, Await what, const char* unanswered);
  // Frees what rabbitmq-c decoded; nothing it decoded may be used after.
  void releaseDecoded();
  // A frame of the channel was decoded (kAnyChannel: an RPC, whose
  // waiting may have decoded frames of any channel).
  void decodedOn(uint16_t channel);
  // false when nothing came in time (null: no limit).
  bool readable(const timeval* timeout, Await what, bool cancellable);
  // The next frame: one kept across an RPC, one rabbitmq-c holds, or one
  // the exit reads itself. An AMQP_STATUS_ value.
  int readFrame(amqp_frame_t& frame, const timeval* timeout);
  // rabbitmq-c reads nothing that is not its own: while it holds nothing
  // read, the exit reads the socket itself (not with heartbeats, which
  // rabbitmq-c sends while it waits).
  bool readsItself() const;
  int decodeOwn(const RawFrame& raw, amqp_frame_t& frame);
  // The reader's fill, the marks of what came taken first.
  FrameReader::Fill fill();
  // Whole frames the exit read and not yet handled, kept before rabbitmq-c
  // reads the socket; the rest of a frame begun is read first.
  void keepReadFrames();
  int takeKept(amqp_frame_t& frame);
  void handleFrame(const amqp_frame_t& frame);
  // The next frame of the type on the channel, a message's content; frames
  // of other channels that come first are handled.
  amqp_frame_t nextContentFrame(uint16_t channel, uint8_t type);
  // Reads a message's body frames of `size` bytes, handing each part to
  // `take`.
  template <class Take>
  void readBody(uint16_t channel, uint64_t size, Take take);
  void takeDelivery(uint16_t channel, const amqp_basic_deliver_t& deliver);
  void takeReturn(uint16_t channel);

  BrokerLinkEvents& events_;
  BrokerSettings settings_;
  amqp_connection_state_t conn_ = nullptr;
  FrameWriter writer_;
  FrameReader reader_;
  InputWait waits_;
  // What the exit decodes of the frames it reads itself, and whether it
  // holds any.
  amqp_pool_t ownPool_{};
  bool ownDecoded_ = false;
  struct KeptFrame {
    uint8_t type = 0;
    uint16_t channel = 0;
    std::vector<uint8_t> payload;
  };
  std::deque<KeptFrame> kept_;
  KeptFrame keptTaken_;  // the last one handed out, valid until the next
  uint64_t epoch_ = 0;
  // The channels whose pools hold decoded frames: bit n for channel n, the
  // top bit for any channel.
  uint32_t decoded_ = 0;
  std::map<uint16_t, uint16_t> channelPrefetch_;
  // The room of the last body handed out, for the next delivery's.
  std::vector<uint8_t> spareBody_;

  // The unit's commits on channel 1 since it opened.
  uint64_t commitsSent_ = 0;
  uint64_t commitsDone_ = 0;
  // Publisher confirms of each channel in confirm mode; the sequence
  // numbers start again when the channel is opened again.
  struct Confirms {
    uint64_t published = 0;
    uint64_t confirmed = 0;
    uint64_t refused = 0;  // highest sequence nacked
    uint64_t sentInAll = 0;
  };
  std::array<Confirms, kInputChannel + 1> confirms_{};
  bool returned_ = false;  // the last confirmed publish came back unrouted
  uint64_t channelsClosed_ = 0;
  // The broker said it stops reading the connection (short of memory or
  // disk) and has not said since that it reads again.
  bool blocked_ = false;
};

amqp_bytes_t bytesOf(const std::string& text);

// What is left before the deadline, never negative.
timeval timeLeft(std::chrono::steady_clock::time_point deadline);

}  // namespace mqsc
