// The receiver driven through a real dispatcher: file requests and data
// datagrams from a far sender, the output files in the receiving folder,
// and the responses the sender reads.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "receiver_fixture.h"
#include "wub_base.h"

namespace wub_test {
namespace {

// Each test starts a dispatcher, sends messages built by TransferMessages, and then looks at the
// responses, the receiving folder and the receiver's own transfer record. The receiver belongs to
// the plug-in's thread, so its record is read inside plugIn().run(), which falls between two
// dispatches. The test waits with received() or handled() before it looks at a half-finished file,
// because otherwise the messages might not have been processed yet.
class ReceiverFlow : public ReceiverTest {
 protected:
  static void SetUpTestSuite() {
    // The static local makes pluginInit run once per process, even if the suite is set up again;
    // later set-ups only check the status that was kept.
    static const WUB_Status initialised = WUB_Base::pluginInit();
    ASSERT_EQ(initialised, WUB_Success);
  }

  // count records of size bytes, each different, for datagram n.
  static std::vector<Record> records(uint32_t n, int count, size_t size = 10,
                                     bool compress = false) {
    std::vector<Record> out;
    for (int i = 0; i < count; ++i) {
      // The fill letter depends on both datagram and record, so swapped or repeated records change
      // the file's bytes. Datagram 1, record 0 gives 7 % 26, the letter h.
      std::string data(size, static_cast<char>('a' + (n * 7 + i) % 26));
      // snprintf ends its text with a NUL inside the record, and the next line replaces that with
      // a dash. For n 1, i 0 and size 10 the record becomes "01.00-hhhh". The size must be at
      // least 1, and 6 or more keeps the whole label.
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
    // Datagram numbers start at 1 while the vector starts at 0, so datagram n is found at index n
    // - 1.
    for (uint32_t n = 1; n <= datagrams; ++n) f.datagrams.push_back(records(n, perDatagram, size));
    return f;
  }
  // Sends the datagrams of f in the given order; a number may be repeated or left out, but each
  // must lie between 1 and the file's datagram count. Only the last datagram carries the total and
  // the others carry 0, so the receiver can't learn from them how many to expect until the last
  // one arrives.
  void sendDatagrams(TransferMessages& t, const WUB_FileDescriptor& fd, const File& f,
                     const std::vector<uint32_t>& order, uint16_t fileNumber = 0) {
    const uint32_t total = static_cast<uint32_t>(f.datagrams.size());
    for (uint32_t n : order) {
      sendDatagram(t.datagram(fileNumber, fd, n, n == total ? total : 0, f.datagrams[n - 1]));
    }
  }
  // Must match the key under which the plug-in files its receivers: the 24 bytes of the TID, a
  // colon and the file number, so file 0 ends in ":0".
  std::string key(const TransferMessages& t, uint16_t fileNumber = 0) {
    return ReceiverTestPlugIn::key(t.tid(), fileNumber);
  }
  // Waits until the file's receiver counted count datagrams.
  bool received(const TransferMessages& t, uint32_t count) {
    return pollUntil([&] {
      uint32_t seen = 0;
      plugIn().run([&](ReceiverTestPlugIn& p) {
        // The plug-in erases a receiver when its file gets a final status, and seen then stays 0.
        // This wait therefore suits only files that are still unfinished.
        if (WUB_VelaFTServer* r = p.receiver(key(t))) {
          seen = r->transferRecord().totalDataMessagesReceived;
        }
      });
      return seen >= count;
    });
  }
  // Waits until the plug-in took count messages of the transfer.
  bool handled(const TransferMessages& t, int count) {
    // Requests count here as well as datagrams. The plug-in raises the count before it processes
    // the message, so a test that needs the result must follow up with plugIn().run(), which waits
    // for that dispatch to end.
    return pollUntil([&] { return plugIn().messages(key(t)) >= count; });
  }
  // The bytes of a file, compared without printing them.
  static void expectBytes(const std::string& file, const std::string& expected) {
    const std::string got = contents(file);
    EXPECT_EQ(got.size(), expected.size()) << file;
    EXPECT_TRUE(got == expected) << file;
  }
  // The next response must be the completion of a file with status.
  void expectCompletion(int32_t status) {
    WUB_ReceiveResponse r{};
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its next
    // line.
    ASSERT_TRUE(response(&r));
    EXPECT_EQ(r.header.msgType, WUB_MSG_COMPLETION_RESPONSE);
    EXPECT_EQ(r.status, status);
    EXPECT_STREQ(r.targetBE, "RECEIVER");
  }
};

TEST_F(ReceiverFlow, DatagramsOutOfOrderGiveTheExactFileUnderItsNameAtTheEnd) {
  startDispatcher();
  TransferMessages t("T-ORDER", 1);
  const WUB_FileDescriptor fd = t.descriptor("order.dat");
  // Datagrams 1, 2 and 4 keep three records of 200 bytes. Datagram 3 is replaced below by two
  // compressed records of 5000 bytes and a plain one of 10, so the whole file has 1800 + 10010 =
  // 11810 bytes.
  File f = file(4, 3, 200);
  // Compressed and plain records in one datagram.
  f.datagrams[2] = records(3, 2, 5000, true);
  f.datagrams[2].push_back({"plain tail", false});
  sendRequest(t.request(0, fd));
  sendDatagrams(t, fd, f, {1, 3, 4});
  // The kept datagrams wait; nothing appears under the target name yet.
  ASSERT_TRUE(received(t, 3));
  ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
    // Three datagrams have been counted, but the completed number stops at 1 because 2 is missing.
    // Once 2 arrives, 3 and 4 can follow it without being sent again.
    EXPECT_EQ(p.receiver(key(t))->transferRecord().lastCompletedMsgNumber, 1u);
  }));
  EXPECT_FALSE(std::filesystem::exists(path("order.dat")));
  sendDatagrams(t, fd, f, {2});
  expectCompletion(WUB_Success);
  ASSERT_TRUE(plugIn().waitForFinal(key(t)));
  EXPECT_EQ(plugIn().finalStatus(key(t))->status, WUB_FileTransferComplete);
  expectBytes(path("order.dat"), f.bytes());
  // The target is the only name left, so the temporary file is gone as well.
  EXPECT_EQ(names(), std::vector<std::string>{"order.dat"});
}

TEST_F(ReceiverFlow, DuplicatesAreNotCounted) {
  startDispatcher();
  TransferMessages t("T-DUPLICATE", 1);
  const WUB_FileDescriptor fd = t.descriptor("dup.dat");
  const File f = file(4, 2);
  sendRequest(t.request(0, fd));
  // 4 announces the count; its copy is kept once, the copy of 1 is old.
  sendDatagrams(t, fd, f, {1, 4, 4, 1, 2});
  // One request and five datagrams make six messages. Waiting for the received count of 3 would
  // not do, since a copy might be wrongly counted after that point.
  ASSERT_TRUE(handled(t, 6));
  ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
    // Datagrams 1, 4 and 2 count once each. Were a copy counted too, the number could reach the
    // announced 4 while datagram 3 is still missing.
    EXPECT_EQ(p.receiver(key(t))->transferRecord().totalDataMessagesReceived, 3u);
  }));
  EXPECT_FALSE(plugIn().finalStatus(key(t)).has_value());
  sendDatagrams(t, fd, f, {3});
  expectCompletion(WUB_Success);
  expectBytes(path("dup.dat"), f.bytes());
}

TEST_F(ReceiverFlow, ACancelMarkerEndsTheFileWith88AndNoCompletionResponse) {
  startDispatcher();
  TransferMessages t("T-CANCEL", 1);
  const WUB_FileDescriptor fd = t.descriptor("cancel.dat");
  sendRequest(t.request(0, fd));
  sendDatagram(t.datagram(0, fd, 1, 0, records(1, 2)));
  // The cancel marker travels in the field that otherwise holds the datagram count, and this
  // datagram has no records.
  sendDatagram(t.datagram(0, fd, 2, WUB_CANCELLED_DATAGRAMS, {}));
  // The final status is kept only after the receiver has been destroyed, so the check for a
  // missing response below comes after the receiver's work is over.
  ASSERT_TRUE(plugIn().waitForFinal(key(t)));
  EXPECT_EQ(plugIn().finalStatus(key(t))->status, WUB_RequestCancelled);
  WUB_ReceiveResponse r{};
  EXPECT_FALSE(response(&r, 10));
  // Neither the target nor the part written before the cancel stays.
  EXPECT_TRUE(names().empty());
}

TEST_F(ReceiverFlow, ARestartInsideDatagram7Record3SkipsRecords0To3AndGoesOnAtTheStoredPosition) {
  startDispatcher();
  TransferMessages t("T-RESTART", 1);
  const WUB_FileDescriptor fd = t.descriptor("restart.dat");
  // Five records of 10 bytes make 50 bytes a datagram, so six datagrams end at position 300 and
  // the whole file has 400 bytes.
  const File f = file(8, 5);
  sendRequest(t.request(0, fd));
  sendDatagrams(t, fd, f, {1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(received(t, 6));
  std::vector<uint8_t> stored;
  std::string temporary;
  ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
    WUB_VelaFTServer* receiver = p.receiver(key(t));
    ASSERT_NE(receiver, nullptr);
    temporary = receiver->temporaryFilename();
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t length = 0;
    ASSERT_EQ(WUB_Success,
              p.getTransactionData(receiver->transferRecord().requestTID, 0, &buffer, &length));
    // The bytes are copied out because buffer is freed when this lambda returns. A failed ASSERT
    // in here ends only the lambda, and run() still reports true.
    stored.assign(buffer.get(), buffer.get() + length);
  }));
  WUB_TransferRecord record{};
  ASSERT_EQ(WUB_Success, WUB_DecodeTransferRecord(stored.data(), stored.size(), &record));
  ASSERT_EQ(record.lastCompletedMsgNumber, 6u);
  ASSERT_EQ(record.eofPosition, 300u);
  // The connector stopped after the checkpoint of datagram 7's record 3 and
  // had written a little more before it died.
  const std::string firstFour = joined(records(7, 4));
  // The index names the last record already written, counted from 0. Index 3 means four records of
  // 10 bytes, hence the 40 added to the position and each byte count: 300 becomes 340, and record
  // 4 is the next to write.
  record.restartRecordIndex = 3;
  record.eofPosition += 40;
  record.totalDataBytesWritten += 40;
  record.totalInputBytesProcessed += 40;
  record.totalDataBytesReceived += 40;
  WUB_EncodeTransferRecord(record, stored.data());
  ASSERT_FALSE(temporary.empty());
  // The file now holds the 340 bytes of the checkpoint plus 28 bytes beyond it. The restarted
  // receiver has to write from 340; appending at the file's end would leave the extra bytes in the
  // middle of the result.
  write(temporary, contents(temporary) + firstFour + "written after the checkpoint");
  WUB_Status restarted = WUB_Incomplete;
  ASSERT_TRUE(
      plugIn().run([&](ReceiverTestPlugIn& p) { restarted = p.restartReceiver(key(t), stored); }));
  EXPECT_EQ(restarted, WUB_Success);
  // Datagram 7 is sent whole again. Its first four records must be skipped and only the fifth
  // written, at 340 to 350; datagram 8 then fills 350 to 400.
  sendDatagrams(t, fd, f, {7, 8});
  expectCompletion(WUB_Success);
  expectBytes(path("restart.dat"), f.bytes());
}

TEST_F(ReceiverFlow, AnExistingTargetWithoutOverwriteGives103AndIsNotTouched) {
  startDispatcher();
  write(path("exists.dat"), "kept as it was");
  struct Case {
    const char* tid;
    uint32_t flags;
  };
  // The peer's append bit does not open an existing file either.
  for (const Case& c : {Case{"T-EXISTS", 0}, Case{"T-EXISTS-APPEND", WUB_FD_APPEND}}) {
    // Each case needs its own TID, because the plug-in tells files apart by TID and file number.
    TransferMessages t(c.tid, 1);
    const WUB_FileDescriptor fd = t.descriptor("exists.dat", "", c.flags);
    sendRequest(t.request(0, fd));
    sendDatagram(t.datagram(0, fd, 1, 1, records(1, 2)));
    expectCompletion(WUB_OutputFileExists);
    EXPECT_EQ(contents(path("exists.dat")), "kept as it was") << c.tid;
  }
  EXPECT_EQ(names(), std::vector<std::string>{"exists.dat"});
}

TEST_F(ReceiverFlow, OverwriteReplacesTheTargetOnlyWhenTheNewFileIsWhole) {
  startDispatcher({{"OverwriteFiles", "Y"}});
  write(path("replace.dat"), "old contents");
  TransferMessages t("T-OVERWRITE", 1);
  const WUB_FileDescriptor fd = t.descriptor("replace.dat");
  const File f = file(2, 2);
  sendRequest(t.request(0, fd));
  sendDatagrams(t, fd, f, {1});
  ASSERT_TRUE(received(t, 1));
  // With the first of two datagrams received, the target still has its old contents, so the new
  // data is being gathered elsewhere.
  EXPECT_EQ(contents(path("replace.dat")), "old contents");
  sendDatagrams(t, fd, f, {2});
  expectCompletion(WUB_Success);
  expectBytes(path("replace.dat"), f.bytes());
  EXPECT_EQ(names(), std::vector<std::string>{"replace.dat"});
}

TEST_F(ReceiverFlow, ADeleteRequestRemovesTheTargetAndAnswersType2With95) {
  startDispatcher();
  write(path("gone.dat"), "to be deleted");
  TransferMessages t("T-DELETE", 1);
  sendRequest(t.request(0, t.descriptor("gone.dat", "", WUB_FD_DELETE)));
  WUB_ReceiveResponse r{};
  ASSERT_TRUE(response(&r));
  EXPECT_EQ(r.header.msgType, WUB_MSG_REQUEST_RESPONSE);
  EXPECT_EQ(r.status, WUB_OutputFileDeleted);
  EXPECT_FALSE(std::filesystem::exists(path("gone.dat")));
  ASSERT_TRUE(plugIn().waitForFinal(key(t)));
  // The file's final status is plain completion; that the target was deleted is told only in the
  // response.
  EXPECT_EQ(plugIn().finalStatus(key(t))->status, WUB_FileTransferComplete);
  // A missing target is answered with the error of its query.
  TransferMessages again("T-DELETE-AGAIN", 1);
  sendRequest(again.request(0, again.descriptor("gone.dat", "", WUB_FD_DELETE)));
  ASSERT_TRUE(response(&r));
  EXPECT_EQ(r.header.msgType, WUB_MSG_REQUEST_RESPONSE);
  EXPECT_EQ(r.status, WUB_FileNotFound);
}

TEST_F(ReceiverFlow, PathsOutOfTheReceivingFolderAreRefused) {
  std::string pattern = "/tmp/wubrcv-outside-XXXXXX";
  // mkdtemp fills in the X characters of pattern in place, so pattern must be a writable string.
  const std::string outside = mkdtemp(pattern.data());
  startDispatcher({{"RelativePaths", "Y"}});
  // The link lies inside the receiving folder but leads out of it, so a check of the path's text
  // alone would let it pass.
  ASSERT_EQ(0, symlink(outside.c_str(), path("link").c_str()));
  struct Case {
    const char* tid;
    std::string filename;
    std::string targetPath;
    WUB_Status status;
  };
  const Case cases[] = {
      {"T-PATH-QUALIFIED", "a.dat", receivePath_ + "/sub", WUB_InvalidRelativeReceivePath},
      {"T-PATH-PARENT", "b.dat", "../" + std::filesystem::path(outside).filename().string(),
       WUB_InvalidRelativeReceivePath},
      {"T-PATH-LINK", "c.dat", "link", WUB_NoAccess},
      {"T-PATH-LINK-FILE", "link", "", WUB_NoAccess},
      {"T-PATH-NAME", "../d.dat", "", WUB_PathSpecNotAccepted},
  };
  for (const Case& c : cases) {
    TransferMessages t(c.tid, 1);
    const WUB_FileDescriptor fd = t.descriptor(c.filename.c_str(), c.targetPath.c_str());
    sendRequest(t.request(0, fd));
    sendDatagram(t.datagram(0, fd, 1, 1, records(1, 1)));
    expectCompletion(c.status);
  }
  EXPECT_TRUE(std::filesystem::is_empty(outside));
  // Only the link made by the test remains, so the refused requests left no file, temporary file
  // or folder behind.
  EXPECT_EQ(names(), std::vector<std::string>{"link"});
  std::filesystem::remove_all(outside);
}

TEST_F(ReceiverFlow, ADatagramBeforeItsRequestIsWrittenAndCompletedWhenTheRequestComes) {
  startDispatcher();
  TransferMessages t("T-EARLY", 1);
  const WUB_FileDescriptor fd = t.descriptor("early.dat");
  const File f = file(1, 3);
  sendDatagrams(t, fd, f, {1});
  ASSERT_TRUE(received(t, 1));
  ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
    // Three records of 10 bytes are already written although no request has come. The target name
    // must still be absent, even though this single datagram is the whole file.
    EXPECT_EQ(p.receiver(key(t))->transferRecord().totalDataBytesWritten, 30u);
  }));
  EXPECT_FALSE(std::filesystem::exists(path("early.dat")));
  sendRequest(t.request(0, fd));
  expectCompletion(WUB_Success);
  expectBytes(path("early.dat"), f.bytes());
}

TEST_F(ReceiverFlow, HostileDatagramsGiveAStatusAndAResponse) {
  startDispatcher();
  struct Case {
    const char* tid;
    std::function<void(std::string&)> spoil;
  };
  // Position of the first record, directly after the data descriptor; the zlib case counts its
  // offset from here.
  const size_t firstRecord = WUB_DATA_DESCRIPTOR_OFFSET + WUB_DATA_DESCRIPTOR_SIZE;
  const Case cases[] = {
      // A record whose data runs past the message.
      {"T-HOSTILE-LENGTH", [&](std::string& m) { m.resize(m.size() - 3); }},
      // More records announced than the message holds.
      {"T-HOSTILE-COUNT", [&](std::string& m) { m[WUB_DATA_DESCRIPTOR_OFFSET + 14] = '5'; }},
      // Compressed data that does not expand.
      {"T-HOSTILE-ZLIB", [&](std::string& m) { m[firstRecord + 40 + 4] ^= 0x55; }},
  };
  for (const Case& c : cases) {
    TransferMessages t(c.tid, 1);
    const std::string name = std::string(c.tid) + ".dat";
    const WUB_FileDescriptor fd = t.descriptor(name.c_str());
    sendRequest(t.request(0, fd));
    std::string datagram = t.datagram(0, fd, 1, 1, records(1, 1, 3000, true));
    c.spoil(datagram);
    sendDatagram(datagram);
    WUB_ReceiveResponse r{};
    ASSERT_TRUE(response(&r)) << c.tid;
    EXPECT_EQ(r.header.msgType, WUB_MSG_COMPLETION_RESPONSE);
    // The test fixes only that the status is an error, not which one, as each kind of damage may
    // be reported differently.
    EXPECT_NE(r.status, WUB_Success) << c.tid;
    EXPECT_FALSE(std::filesystem::exists(path(name))) << c.tid;
  }
  EXPECT_TRUE(names().empty());
}

TEST_F(ReceiverFlow, ASenderRestartIsAnsweredWithThePositionAndTheLastWholeDatagram) {
  startDispatcher();
  TransferMessages t("T-SENDER-RESTART", 1);
  const WUB_FileDescriptor fd = t.descriptor("resent.dat");
  const File f = file(3, 2);
  sendRequest(t.request(0, fd));
  sendDatagrams(t, fd, f, {1, 2});
  ASSERT_TRUE(received(t, 2));
  // The same request again is only committed.
  sendRequest(t.request(0, fd));
  // The first request, two datagrams and the repeated request make four messages.
  ASSERT_TRUE(handled(t, 4));
  // The new timestamp tells the responses apart. The next response read must carry 4343, which
  // also shows that the repeated request before it was not answered.
  t.timestamp = 4343;
  sendRequest(t.request(0, t.descriptor("resent.dat", "", WUB_FD_RESTART)));
  WUB_ReceiveResponse r{};
  ASSERT_TRUE(response(&r));
  EXPECT_EQ(r.header.msgType, WUB_MSG_REQUEST_RESPONSE);
  EXPECT_EQ(r.header.requestTimestamp, 4343u);
  EXPECT_EQ(r.status, WUB_Success);
  EXPECT_EQ(r.restartDatagram, 2u);
  // Two datagrams of two 10-byte records each end at position 40.
  EXPECT_EQ(r.restartPosition, 40u);
  // The sender goes on from datagram 3; the completion answers its new request.
  sendDatagrams(t, fd, f, {3});
  ASSERT_TRUE(response(&r));
  EXPECT_EQ(r.header.msgType, WUB_MSG_COMPLETION_RESPONSE);
  EXPECT_EQ(r.header.requestTimestamp, 4343u);
  expectBytes(path("resent.dat"), f.bytes());
}

TEST_F(ReceiverFlow, ALoadBalanceRequestIsAnsweredWithType5AndEndsTheFile) {
  startDispatcher();
  TransferMessages t("T-BALANCE", 1);
  sendRequest(t.request(0, t.descriptor("probe.dat", "", WUB_FD_LOAD_BALANCE)));
  WUB_ReceiveResponse r{};
  ASSERT_TRUE(response(&r));
  EXPECT_EQ(r.header.msgType, WUB_MSG_LOAD_BALANCE_RESPONSE);
  ASSERT_TRUE(plugIn().waitForFinal(key(t)));
  EXPECT_EQ(plugIn().finalStatus(key(t))->status, WUB_FileTransferComplete);
  EXPECT_TRUE(names().empty());
}

TEST_F(ReceiverFlow, AReceiverRestoredFromAFailedRecordOpensNothingAndKeepsItsStatus) {
  startDispatcher();
  TransferMessages t("T-FAILED-RECORD", 1);
  const WUB_FileDescriptor fd = t.descriptor("failed.dat");
  sendRequest(t.request(0, fd));
  // Only the first of two datagrams is sent, so the receiver stays open and its record can be
  // taken.
  sendDatagrams(t, fd, file(2, 1), {1});
  ASSERT_TRUE(received(t, 1));
  std::vector<uint8_t> stored(WUB_TRANSFER_RECORD_SIZE);
  std::string temporary;
  ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
    WUB_TransferRecord record = p.receiver(key(t))->transferRecord();
    temporary = p.receiver(key(t))->temporaryFilename();
    record.transferStatus = WUB_FileIOError;
    WUB_EncodeTransferRecord(record, stored.data());
  }));
  // With the old temporary file removed, anything found in the folder at the end would have been
  // created by the restored receiver.
  std::filesystem::remove(temporary);
  // Both start as WUB_Incomplete, a value neither check expects, so a result that was never set
  // can't pass.
  WUB_Status restarted = WUB_Incomplete;
  WUB_Status status = WUB_Incomplete;
  ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
    restarted = p.restartReceiver(key(t), stored);
    status = p.receiver(key(t))->serverStatus();
  }));
  // The restart itself succeeds because the record could be read; the stored failure shows up in
  // serverStatus() instead.
  EXPECT_EQ(restarted, WUB_Success);
  EXPECT_EQ(status, WUB_FileIOError);
  EXPECT_TRUE(names().empty());
}

}  // namespace
}  // namespace wub_test
