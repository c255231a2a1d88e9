// The exit's frame writing over a loopback TCP connection, as to a broker:
// frames that leave at once, and frames the kernel holds for the next send.
#include "frame_writer.h"

#include <amqp.h>
#include <amqp_framing.h>
#include <gtest/gtest.h>
#include <linux/tcp.h>  // tcp_info with its segment counts
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "vela_test/poll_within.h"

namespace {

using mqsc::FrameWriter;
using Leave = FrameWriter::Leave;

constexpr size_t kWriterFrameMax = 4096;
constexpr int kAckFrameBytes = 8 + 13;  // head and end, class, method, tag, flag

class FrameWriting : public ::testing::Test {
 protected:
  void SetUp() override {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    sender_ = socket(AF_INET, SOCK_STREAM, 0);
    // As rabbitmq-c sets it: a send that is not held goes out at once.
    const int on = 1;
    ASSERT_EQ(setsockopt(sender_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on), 0);
    ASSERT_EQ(connect(sender_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    peer_ = accept(listener, nullptr, nullptr);
    close(listener);
    ASSERT_GE(peer_, 0);
    writer_.attach(sender_, kWriterFrameMax);
  }
  void TearDown() override {
    if (sender_ >= 0) close(sender_);
    if (peer_ >= 0) close(peer_);
  }
  void queueAck(uint64_t tag) {
    amqp_basic_ack_t ack{};
    ack.delivery_tag = tag;
    ASSERT_TRUE(writer_.method(1, AMQP_BASIC_ACK_METHOD, &ack));
  }
  // Segments of data the sender's kernel sent.
  uint32_t segmentsSent() const {
    tcp_info info{};
    socklen_t length = sizeof info;
    EXPECT_EQ(getsockopt(sender_, IPPROTO_TCP, TCP_INFO, &info, &length), 0);
    return info.tcpi_data_segs_out;
  }
  int bytesAtPeer() const {
    int waiting = 0;
    EXPECT_EQ(ioctl(peer_, FIONREAD, &waiting), 0);
    return waiting;
  }
  int sender_ = -1;
  int peer_ = -1;
  FrameWriter writer_;
};

TEST_F(FrameWriting, FramesThatLeaveNowGoInASegmentOfTheirOwn) {
  const uint32_t before = segmentsSent();
  queueAck(1);
  ASSERT_TRUE(writer_.flush(Leave::Now));
  queueAck(2);
  ASSERT_TRUE(writer_.flush(Leave::Now));
  EXPECT_EQ(segmentsSent() - before, 2u);
  EXPECT_TRUE(vela_test::within(std::chrono::seconds(10),
                                [&] { return bytesAtPeer() == 2 * kAckFrameBytes; }));
}

TEST_F(FrameWriting, FramesHeldForTheNextSendGoWithItInOneSegment) {
  const uint32_t before = segmentsSent();
  queueAck(1);
  ASSERT_TRUE(writer_.flush(Leave::WithNextSend));
  queueAck(2);
  ASSERT_TRUE(writer_.flush(Leave::Now));
  EXPECT_EQ(segmentsSent() - before, 1u);
  EXPECT_TRUE(vela_test::within(std::chrono::seconds(10),
                                [&] { return bytesAtPeer() == 2 * kAckFrameBytes; }));
}

// An application that makes no further call still has them sent: the
// kernel's cork ceiling, some 200 ms.
TEST_F(FrameWriting, FramesHeldForTheNextSendLeaveOnTheirOwnWhenNoneComes) {
  queueAck(1);
  ASSERT_TRUE(writer_.flush(Leave::WithNextSend));
  EXPECT_TRUE(
      vela_test::within(std::chrono::seconds(10), [&] { return bytesAtPeer() == kAckFrameBytes; }));
}

// A process that closes its connection loses none of them.
TEST_F(FrameWriting, FramesHeldForTheNextSendLeaveBeforeTheSocketCloses) {
  queueAck(1);
  ASSERT_TRUE(writer_.flush(Leave::WithNextSend));
  close(sender_);
  sender_ = -1;
  char got[64];
  EXPECT_EQ(read(peer_, got, sizeof got), kAckFrameBytes);
}

}  // namespace
