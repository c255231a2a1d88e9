// The order of a file's messages: datagrams out of order, duplicates, a
// cancel, a datagram before its request, hostile datagrams, text mode.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "receiver_flow.h"
#include "shell_commit_hook.h"
#include "transfer_log_home.h"
#include "wub_transfer_record.h"

namespace wub_test {
namespace {

TEST_F(ReceiverFlow, DatagramsOutOfOrderGiveTheExactFileUnderItsNameAtTheEnd) {
  startDispatcher();
  TransferMessages t("T-ORDER", 1);
  const WUB_FileDescriptor fd = t.descriptor("order.dat");
  File f = file(4, 3, 200);
  // Compressed and plain records in one datagram.
  f.datagrams[2] = records(3, 2, 5000, true);
  f.datagrams[2].push_back({"plain tail", false});
  sendRequest(t.request(0, fd));
  sendDatagrams(t, fd, f, {1, 3, 4});
  // The kept datagrams wait; nothing appears under the target name yet.
  ASSERT_TRUE(received(t, 3));
  ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
    EXPECT_EQ(p.receiver(key(t))->transferRecord().lastCompletedMsgNumber, 1u);
  }));
  EXPECT_FALSE(std::filesystem::exists(path("order.dat")));
  sendDatagrams(t, fd, f, {2});
  expectCompletion(WUB_Success);
  ASSERT_TRUE(plugIn().waitForFinal(key(t)));
  EXPECT_EQ(plugIn().finalStatus(key(t))->status, WUB_FileTransferComplete);
  expectBytes(path("order.dat"), f.bytes());
  EXPECT_EQ(names(), std::vector<std::string>{"order.dat"});
}

// A file whose datagrams come in order keeps none, so it gets no
// transaction to keep them in; the first datagram ahead of its turn makes
// one, and the stored record names it before the datagram is kept there.
TEST_F(ReceiverFlow, OnlyAFileWithADatagramAheadOfItsTurnGetsATransactionToKeepIt) {
  startDispatcher();
  const auto storageOf = [](const std::vector<uint8_t>& stored) {
    WUB_TransferRecord record{};
    EXPECT_EQ(WUB_Success, WUB_DecodeTransferRecord(stored.data(), stored.size(), &record));
    return std::string(reinterpret_cast<const char*>(record.datagramStorageTID), 24);
  };
  const std::string none(24, '\0');
  TransferMessages inOrder("T-KEEPS-NONE", 1);
  const WUB_FileDescriptor plain = inOrder.descriptor("in_order.dat");
  const File whole = file(3, 2);
  sendRequest(inOrder.request(0, plain));
  sendDatagrams(inOrder, plain, whole, {1, 2});
  ASSERT_TRUE(received(inOrder, 2));
  EXPECT_EQ(storageOf(storedRecord(inOrder)), none);

  TransferMessages ahead("T-KEEPS-ONE", 1);
  const WUB_FileDescriptor early = ahead.descriptor("ahead.dat");
  const File parts = file(3, 2);
  sendRequest(ahead.request(0, early));
  sendDatagrams(ahead, early, parts, {1});
  ASSERT_TRUE(received(ahead, 1));
  EXPECT_EQ(storageOf(storedRecord(ahead)), none);
  sendDatagrams(ahead, early, parts, {3});
  ASSERT_TRUE(received(ahead, 2));
  const std::string storage = storageOf(storedRecord(ahead));
  ASSERT_NE(storage, none);
  WUB_Status kept = WUB_Incomplete;
  ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
    kept = p.queryTransactionData(reinterpret_cast<const uint8_t*>(storage.data()), 3);
  }));
  EXPECT_EQ(kept, WUB_Success);

  finish(inOrder, plain, whole, {3}, "in_order.dat");
  finish(ahead, early, parts, {2}, "ahead.dat");
}

TEST_F(ReceiverFlow, DuplicatesAreNotCounted) {
  startDispatcher();
  TransferMessages t("T-DUPLICATE", 1);
  const WUB_FileDescriptor fd = t.descriptor("dup.dat");
  const File f = file(4, 2);
  sendRequest(t.request(0, fd));
  // 4 announces the count; its copy is kept once, the copy of 1 is old.
  sendDatagrams(t, fd, f, {1, 4, 4, 1, 2});
  ASSERT_TRUE(handled(t, 6));
  ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
    EXPECT_EQ(p.receiver(key(t))->transferRecord().totalDataMessagesReceived, 3u);
  }));
  EXPECT_FALSE(plugIn().finalStatus(key(t)).has_value());
  finish(t, fd, f, {3}, "dup.dat");
}

TEST_F(ReceiverFlow, ACancelMarkerEndsTheFileWith88AndNoCompletionResponse) {
  startDispatcher();
  TransferMessages t("T-CANCEL", 1);
  const WUB_FileDescriptor fd = t.descriptor("cancel.dat");
  sendRequest(t.request(0, fd));
  sendDatagram(t.datagram(0, fd, 1, 0, records(1, 2)));
  sendDatagram(t.datagram(0, fd, 2, WUB_CANCELLED_DATAGRAMS, {}));
  ASSERT_TRUE(plugIn().waitForFinal(key(t)));
  EXPECT_EQ(plugIn().finalStatus(key(t))->status, WUB_RequestCancelled);
  WUB_ReceiveResponse r{};
  EXPECT_FALSE(response(&r, 10));
  // Neither the target nor the part written before the cancel stays.
  EXPECT_TRUE(names().empty());
}

TEST_F(ReceiverFlow, ADatagramBeforeItsRequestIsWrittenAndCompletedWhenTheRequestComes) {
  startDispatcher();
  TransferMessages t("T-EARLY", 1);
  const WUB_FileDescriptor fd = t.descriptor("early.dat");
  const File f = file(1, 3);
  sendDatagrams(t, fd, f, {1});
  ASSERT_TRUE(received(t, 1));
  ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
    EXPECT_EQ(p.receiver(key(t))->transferRecord().totalDataBytesWritten, 30u);
  }));
  EXPECT_FALSE(std::filesystem::exists(path("early.dat")));
  sendRequest(t.request(0, fd));
  expectCompletion(WUB_Success);
  expectBytes(path("early.dat"), f.bytes());
}

// A request that comes after every datagram of its file ends the file
// there: one answer, and the request's transaction, committed with it, is
// completed after its last commit and keeps nothing in the work queue.
TEST_F(ReceiverFlow, ARequestAfterAllItsDatagramsIsAnsweredOnceAndLeavesNothingStored) {
  startDispatcher();
  struct Case {
    const char* tid;
    uint32_t flags;
  } const cases[] = {{"T-LATE-REQUEST", 0}, {"T-LATE-APPEND", WUB_FD_APPEND}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    const std::string name = std::string(c.tid) + ".dat";
    TransferMessages t(c.tid, 1);
    const WUB_FileDescriptor fd = t.descriptor(name.c_str(), "", c.flags);
    const File f = file(2, 3);
    sendDatagrams(t, fd, f, {1, 2});
    ASSERT_TRUE(handled(t, 2));
    std::mutex mutex;
    // Each commit and completion of the plug-in from the request on, done.
    std::vector<std::pair<std::string, ShellCall>> calls;
    const auto note = [&](ShellCall call) {
      return [&, call](const unsigned char* tid, bool done) {
        std::lock_guard<std::mutex> lock(mutex);
        if (done) calls.emplace_back(std::string(reinterpret_cast<const char*>(tid), 24), call);
      };
    };
    ScopedShellHook commits(ShellCall::commit, note(ShellCall::commit));
    ScopedShellHook completions(ShellCall::complete, note(ShellCall::complete));
    sendRequest(t.request(0, fd));
    expectCompletion(WUB_Success);
    ASSERT_TRUE(plugIn().waitForFinal(key(t)));
    WUB_ReceiveResponse again{};
    EXPECT_FALSE(response(&again, 10));
    commits.reset();
    completions.reset();
    expectBytes(path(name), f.bytes());
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(calls.empty());
    // The request's transaction is the one the first commit took.
    const std::string request = calls.front().first;
    const auto completed =
        std::find(calls.begin(), calls.end(), std::make_pair(request, ShellCall::complete));
    ASSERT_NE(completed, calls.end());
    EXPECT_EQ(std::find(completed, calls.end(), std::make_pair(request, ShellCall::commit)),
              calls.end());
    WUB_Status stored = WUB_Success;
    ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
      stored = p.queryTransactionData(reinterpret_cast<const uint8_t*>(request.data()), 0);
    }));
    EXPECT_NE(stored, WUB_Success);
  }
}

TEST_F(ReceiverFlow, HostileDatagramsGiveAStatusAndAResponse) {
  startDispatcher();
  struct Case {
    const char* tid;
    std::function<void(std::string&)> spoil;
  };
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
    EXPECT_NE(r.status, WUB_Success) << c.tid;
    EXPECT_FALSE(std::filesystem::exists(path(name))) << c.tid;
  }
  EXPECT_TRUE(names().empty());
}

TEST_F(ReceiverFlow, TextModeWritesTheLinesAsSentAndCountsEachByteOnce) {
  startDispatcher();
  TransferMessages t("T-TEXT", 1);
  const WUB_FileDescriptor fd = t.descriptor("lines.txt", "", WUB_FD_TEXT_MODE);
  const std::vector<Record> lines = {{"first line\nsecond", false}, {" line\nthird line\n", true}};
  sendRequest(t.request(0, fd));
  sendDatagram(t.datagram(0, fd, 1, 1, lines));
  expectCompletion(WUB_Success);
  expectBytes(path("lines.txt"), joined(lines));
}

TEST_F(ReceiverFlow, ACompletedFileIsWrittenToTheTransferLog) {
  TransferLogHome home("RECEIVER");
  startDispatcher();
  TransferMessages t("T-LOG", 1);
  const WUB_FileDescriptor fd = t.descriptor("logged.dat");
  sendRequest(t.request(0, fd));
  finish(t, fd, file(1, 2), {1}, "logged.dat");
  stopDispatcher();
  const std::string expected =
      "Transfer Received: Status=WUB_Success Filename=logged.dat Path=" + outPath_ +
      " SourceBusSvc=SENDER Filesize=20\n";
  const std::string written = home.contents();
  ASSERT_GE(written.size(), expected.size());
  EXPECT_EQ(written.substr(written.size() - expected.size()), expected);
}

}  // namespace
}  // namespace wub_test
