// The receiver's tests through a real dispatcher: the fixture with the
// far sender's helpers for whole files of datagrams.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "receiver_fixture.h"
#include "wub_base.h"
#include "wub_transfer_record.h"

namespace wub_test {

class ReceiverFlow : public ReceiverTest {
 protected:
  static void SetUpTestSuite() {
    static const WUB_Status initialised = WUB_Base::pluginInit();
    ASSERT_EQ(initialised, WUB_Success);
  }

  // count records of size bytes, each different, for datagram n.
  static std::vector<Record> records(uint32_t n, int count, size_t size = 10,
                                     bool compress = false) {
    std::vector<Record> out;
    for (int i = 0; i < count; ++i) {
      std::string data(size, static_cast<char>('a' + (n * 7 + i) % 26));
      std::snprintf(data.data(), size, "%02u.%02d", n, i);
      data[std::strlen(data.c_str())] = '-';
      out.push_back({data, compress});
    }
    return out;
  }
  static std::string joined(const std::vector<Record>& records) {
    std::string all;
    for (const Record& r : records) all += r.data;
    return all;
  }
  // A whole file in datagrams of records, and its bytes.
  struct File {
    std::vector<std::vector<Record>> datagrams;
    std::string bytes() const {
      std::string all;
      for (const auto& d : datagrams) all += joined(d);
      return all;
    }
  };
  static File file(uint32_t datagrams, int perDatagram, size_t size = 10) {
    File f;
    for (uint32_t n = 1; n <= datagrams; ++n) f.datagrams.push_back(records(n, perDatagram, size));
    return f;
  }
  void sendDatagrams(TransferMessages& t, const WUB_FileDescriptor& fd, const File& f,
                     const std::vector<uint32_t>& order, uint16_t fileNumber = 0) {
    const uint32_t total = static_cast<uint32_t>(f.datagrams.size());
    const auto bytes = static_cast<uint32_t>(f.bytes().size());
    for (uint32_t n : order) {
      sendDatagram(t.datagram(fileNumber, fd, n, n == total ? total : 0, f.datagrams[n - 1],
                              n == total ? bytes : 0));
    }
  }
  std::string key(const TransferMessages& t, uint16_t fileNumber = 0) {
    return ReceiverTestPlugIn::key(t.tid(), fileNumber);
  }
  // Waits until the file's receiver counted count datagrams.
  bool received(const TransferMessages& t, uint32_t count) {
    return pollUntil([&] {
      uint32_t seen = 0;
      plugIn().run([&](ReceiverTestPlugIn& p) {
        if (WUB_VelaFTServer* r = p.receiver(key(t))) {
          seen = r->transferRecord().totalDataMessagesReceived;
        }
      });
      return seen >= count;
    });
  }
  // Waits until the plug-in took count messages of the transfer.
  bool handled(const TransferMessages& t, int count) {
    return pollUntil([&] { return plugIn().messages(key(t)) >= count; });
  }
  // The bytes of a file, compared without printing them.
  static void expectBytes(const std::string& file, const std::string& expected) {
    const std::string got = contents(file);
    EXPECT_EQ(got.size(), expected.size()) << file;
    EXPECT_TRUE(got == expected) << file;
  }
  // The transfer record the file's receiver stored last: under its
  // request's TID, or before the request came under its datagram
  // storage's.
  std::vector<uint8_t> storedRecord(const TransferMessages& t) {
    std::vector<uint8_t> stored;
    plugIn().run([&](ReceiverTestPlugIn& p) {
      WUB_VelaFTServer* receiver = p.receiver(key(t));
      if (receiver == nullptr) return;
      const WUB_TransferRecord& record = receiver->transferRecord();
      stored =
          keyZeroOf(p, record.requestTID[0] != 0 ? record.requestTID : record.datagramStorageTID);
    });
    return stored;
  }
  // The stored record once it counts count datagrams (empty when it never
  // came to).
  std::vector<uint8_t> storedCounting(const TransferMessages& t, uint32_t count) {
    std::vector<uint8_t> stored;
    const bool counts = pollUntil([&] {
      stored = storedRecord(t);
      WUB_TransferRecord record{};
      return WUB_DecodeTransferRecord(stored.data(), stored.size(), &record) == WUB_Success &&
             record.totalDataMessagesReceived == count;
    });
    if (!counts) stored.clear();
    return stored;
  }
  // What the transaction holds under key 0 (empty: nothing).
  static std::vector<uint8_t> keyZeroOf(ReceiverTestPlugIn& p, const uint8_t* tid) {
    std::vector<uint8_t> stored;
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t length = 0;
    if (tid[0] != 0 && p.getTransactionData(tid, 0, &buffer, &length) == WUB_Success)
      stored.assign(buffer.get(), buffer.get() + length);
    return stored;
  }
  // What a connector stopped inside datagram 7 of a file of eight
  // datagrams of five records leaves: the transfer record stored after
  // datagram 6 and the receiver's temporary file. The file is "<tag>.dat",
  // its transaction "T-<tag>".
  struct StoppedAt7 {
    explicit StoppedAt7(const std::string& tag)
        : tid("T-" + tag),
          name(tag + ".dat"),
          t(tid.c_str(), 1),
          fd(t.descriptor(name.c_str())),
          f(file(8, 5)) {}
    std::string tid;
    std::string name;
    TransferMessages t;
    WUB_FileDescriptor fd;
    File f;
    std::vector<uint8_t> stored;
    WUB_TransferRecord record{};
    std::string temporary;
  };
  void sendUpTo6(StoppedAt7* stop) {
    sendRequest(stop->t.request(0, stop->fd));
    // One at a time: the dispatcher's threads may take two datagrams out of
    // order, and one kept ahead of its turn is written only once the file's
    // every datagram is in, so 6 would never be written before 7 and 8.
    for (uint32_t n = 1; n <= 6; ++n) {
      sendDatagrams(stop->t, stop->fd, stop->f, {n});
      ASSERT_TRUE(received(stop->t, n));
    }
    // Counted is not yet checkpointed: the record is stored after the count.
    ASSERT_TRUE(pollUntil([&] {
      stop->stored = storedRecord(stop->t);
      return WUB_DecodeTransferRecord(stop->stored.data(), stop->stored.size(), &stop->record) ==
                 WUB_Success &&
             stop->record.lastCompletedMsgNumber >= 6u;
    }));
    ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
      stop->temporary = p.receiver(key(stop->t))->temporaryFilename();
    }));
    ASSERT_EQ(stop->record.lastCompletedMsgNumber, 6u);
    ASSERT_EQ(stop->record.eofPosition, 300u);
    ASSERT_FALSE(stop->temporary.empty());
  }
  // A stored record as it stands once every datagram of f is written and
  // counted, the file not yet ended; flags are added to its serverFlags.
  static void markWrittenWhole(std::vector<uint8_t>& stored, const File& f, uint32_t flags = 0) {
    WUB_TransferRecord record{};
    ASSERT_EQ(WUB_Success, WUB_DecodeTransferRecord(stored.data(), stored.size(), &record));
    const auto size = static_cast<uint32_t>(f.bytes().size());
    const auto datagrams = static_cast<uint32_t>(f.datagrams.size());
    record.serverFlags |= flags;
    record.lastCompletedMsgNumber = record.totalDatagrams = record.totalDataMessagesReceived =
        datagrams;
    record.restartRecordIndex = -1;
    record.eofPosition = record.totalDataBytesWritten = size;
    record.totalInputBytesProcessed = record.totalDataBytesReceived = size;
    WUB_EncodeTransferRecord(record, stored.data());
  }
  // Rebuilds the file's receiver from a stored record, as a restarted
  // connector does.
  void restartFrom(const TransferMessages& t, const std::vector<uint8_t>& stored) {
    WUB_Status restarted = WUB_Incomplete;
    ASSERT_TRUE(plugIn().run(
        [&](ReceiverTestPlugIn& p) { restarted = p.restartReceiver(key(t), stored); }));
    EXPECT_EQ(restarted, WUB_Success);
  }
  // The last datagrams of a file: it completes and holds exactly its bytes.
  void finish(TransferMessages& t, const WUB_FileDescriptor& fd, const File& f,
              const std::vector<uint32_t>& order, const std::string& name) {
    sendDatagrams(t, fd, f, order);
    expectCompletion(WUB_Success);
    expectBytes(path(name), f.bytes());
  }
  // The next response must be the completion of a file with status.
  void expectCompletion(int32_t status) {
    WUB_ReceiveResponse r{};
    ASSERT_TRUE(response(&r));
    EXPECT_EQ(r.header.msgType, WUB_MSG_COMPLETION_RESPONSE);
    EXPECT_EQ(r.status, status);
    EXPECT_STREQ(r.targetBE, "RECEIVER");
  }
};

}  // namespace wub_test
