// The exit's own frame reading over a socket pair: frames however the
// socket splits them, and what is not a frame.
#include "frame_reader.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "big_endian.h"

namespace {

using mqsc::FrameReader;
using mqsc::RawFrame;

constexpr size_t kFrameMax = 4096;

std::string frameBytes(uint8_t type, uint16_t channel, const std::string& payload,
                       uint8_t end = 0xCE) {
  std::string frame(7, '\0');
  auto* head = reinterpret_cast<uint8_t*>(frame.data());
  head[0] = type;
  mqsc::put16(head + 1, channel);
  mqsc::put32(head + 3, static_cast<uint32_t>(payload.size()));
  return frame + payload + static_cast<char>(end);
}

class FrameReading : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0);
    reader_.attach(fds_[0], kFrameMax);
  }
  void TearDown() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  void send(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Every whole frame there is, filling as long as the socket has bytes.
  std::vector<std::string> frames() {
    std::vector<std::string> got;
    for (;;) {
      RawFrame frame;
      const FrameReader::Next next = reader_.next(frame);
      if (next == FrameReader::Next::Frame) {
        got.push_back(std::to_string(frame.type) + "/" + std::to_string(frame.channel) + ":" +
                      std::string(reinterpret_cast<const char*>(frame.payload), frame.size));
        continue;
      }
      EXPECT_EQ(next, FrameReader::Next::Partial);
      if (reader_.fill() != FrameReader::Fill::Read) return got;
    }
  }
  int fds_[2] = {-1, -1};
  FrameReader reader_;
};

TEST_F(FrameReading, FramesComeWholeHoweverTheSocketSplitsThem) {
  const std::string large(kFrameMax - 8, 'x');  // the largest frame allowed
  const std::string stream = frameBytes(1, 4, "deliver") + frameBytes(2, 4, "header") +
                             frameBytes(3, 4, large) + frameBytes(8, 0, "") +
                             frameBytes(1, 2, "ack");
  const std::vector<std::string> expected = {"1/4:deliver", "2/4:header", "3/4:" + large,
                                             "8/0:", "1/2:ack"};
  for (size_t piece : {size_t{1}, size_t{6}, size_t{7}, size_t{8}, size_t{1000}, stream.size()}) {
    std::vector<std::string> got;
    for (size_t at = 0; at < stream.size(); at += piece) {
      send(stream.substr(at, piece));
      for (std::string& frame : frames()) got.push_back(std::move(frame));
    }
    EXPECT_EQ(got, expected) << "pieces of " << piece;
    EXPECT_FALSE(reader_.holds());
  }
}

TEST_F(FrameReading, WhatIsNotAFrameIsBroken) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"larger than the connection's frames", frameBytes(3, 1, std::string(kFrameMax - 7, 'x'))},
      {"without its end octet", frameBytes(1, 1, "method", 0x00)},
  };
  for (const Case& c : cases) {
    reader_.attach(fds_[0], kFrameMax);
    send(c.bytes);
    ASSERT_EQ(reader_.fill(), FrameReader::Fill::Read) << c.what;
    RawFrame frame;
    EXPECT_TRUE(reader_.holdsFrame()) << c.what;
    EXPECT_EQ(reader_.next(frame), FrameReader::Next::Broken) << c.what;
    char rest[8192];
    while (recv(fds_[0], rest, sizeof rest, MSG_DONTWAIT) > 0) {
    }
  }
}

TEST_F(FrameReading, AnEmptySocketGivesNothingAndAClosedOneItsEnd) {
  EXPECT_EQ(reader_.fill(), FrameReader::Fill::Nothing);
  send(frameBytes(1, 1, "par"));
  close(fds_[1]);
  fds_[1] = -1;
  EXPECT_EQ(frames(), std::vector<std::string>{"1/1:par"});
  EXPECT_EQ(reader_.fill(), FrameReader::Fill::Ended);
}

TEST_F(FrameReading, AFillSaysWhetherItLeftTheSocketEmpty) {
  EXPECT_FALSE(reader_.emptied()) << "nothing read yet: nobody knows";
  EXPECT_EQ(reader_.fill(), FrameReader::Fill::Nothing);
  EXPECT_TRUE(reader_.emptied());
  // Less than its room: all the socket held. Its room or more: maybe not.
  send(frameBytes(1, 1, "short"));
  EXPECT_EQ(reader_.fill(), FrameReader::Fill::Read);
  EXPECT_TRUE(reader_.emptied());
  EXPECT_EQ(frames(), std::vector<std::string>{"1/1:short"});
  const std::string big = frameBytes(3, 1, std::string(kFrameMax - 8, 'b'));
  send(big + big);
  EXPECT_EQ(reader_.fill(), FrameReader::Fill::Read);
  EXPECT_FALSE(reader_.emptied());
  reader_.attach(fds_[0], kFrameMax);
  EXPECT_FALSE(reader_.emptied()) << "a new connection's";
}

}  // namespace
