// Restarts: a receiver rebuilt from its stored record, and the sender's
// restart request.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "receiver_flow.h"
#include "shell_commit_hook.h"
#include "transfer_record_stores.h"

namespace wub_test {
namespace {

TEST_F(ReceiverFlow, ARestartInsideDatagram7Record3SkipsRecords0To3AndGoesOnAtTheStoredPosition) {
  startDispatcher();
  // Record 3 of five, and the last record: the datagram is still to finish.
  for (int16_t lastWritten : {int16_t{3}, int16_t{4}}) {
    StoppedAt7 stop("RESTART-" + std::to_string(lastWritten));
    sendUpTo6(&stop);
    if (HasFatalFailure()) return;
    // The connector stopped after the checkpoint of datagram 7's record
    // and had written a little more before it died.
    const std::string written = joined(records(7, lastWritten + 1));
    const uint32_t more = static_cast<uint32_t>(written.size());
    WUB_TransferRecord& record = stop.record;
    record.restartRecordIndex = lastWritten;
    record.eofPosition += more;
    record.totalDataBytesWritten += more;
    record.totalInputBytesProcessed += more;
    record.totalDataBytesReceived += more;
    WUB_EncodeTransferRecord(record, stop.stored.data());
    write(stop.temporary, contents(stop.temporary) + written + "written after the checkpoint");
    restartFrom(stop.t, stop.stored);
    finish(stop.t, stop.fd, stop.f, {7, 8}, stop.name);
  }
}

// A receiver appending to a target, stopped after the request's record or
// a datagram's and rebuilt from it: the restart goes on behind what the
// target held and what came before the stop, and writes each byte once.
TEST_F(ReceiverFlow, AnAppendRestartedGoesOnBehindWhatTheTargetHeld) {
  startDispatcher();
  struct Case {
    uint32_t stoppedAfter;  // datagrams checkpointed before the stop
    const char* held;       // the target before the transfer; null: none
  };
  const Case cases[] = {
      {0, "held before;"}, {1, "held before;"}, {2, "held before;"}, {1, nullptr}};
  int run = 0;
  for (const Case& c : cases) {
    const std::string name = "held" + std::to_string(run) + ".dat";
    SCOPED_TRACE(name);
    if (c.held != nullptr) write(path(name), c.held);
    TransferMessages t(("T-APPEND-STOP-" + std::to_string(run++)).c_str(), 1);
    const WUB_FileDescriptor fd = t.descriptor(name.c_str(), "", WUB_FD_APPEND);
    const File f = file(3, 2);
    sendRequest(t.request(0, fd));
    ASSERT_TRUE(handled(t, 1));
    for (uint32_t n = 1; n <= c.stoppedAfter; ++n) {
      sendDatagrams(t, fd, f, {n});
      ASSERT_TRUE(received(t, n));
    }
    std::vector<uint8_t> stored;
    WUB_TransferRecord record{};
    ASSERT_TRUE(pollUntil([&] {
      stored = storedRecord(t);
      return WUB_DecodeTransferRecord(stored.data(), stored.size(), &record) == WUB_Success &&
             record.lastCompletedMsgNumber >= c.stoppedAfter;
    }));
    ASSERT_EQ(record.lastCompletedMsgNumber, c.stoppedAfter);
    restartFrom(t, stored);
    std::vector<uint32_t> rest;
    for (uint32_t n = c.stoppedAfter + 1; n <= 3; ++n) rest.push_back(n);
    sendDatagrams(t, fd, f, rest);
    expectCompletion(WUB_Success);
    EXPECT_EQ(contents(path(name)), std::string(c.held != nullptr ? c.held : "") + f.bytes());
  }
}

// An appended file's bytes go straight into its target, so none goes in
// before its request is here to store where they began: a stop then would
// leave them with no record, and the file's datagrams would append them
// again. The record stands once the request is taken, and a stop after
// that goes on from it.
TEST_F(ReceiverFlow, AnAppendsDatagramsBeforeItsRequestWaitForItAndAStopAfterItLosesNone) {
  startDispatcher();
  const std::vector<std::vector<uint32_t>> cases = {{1}, {2, 1}, {1, 2, 3}};
  int run = 0;
  for (const std::vector<uint32_t>& early : cases) {
    const std::string name = "early" + std::to_string(run) + ".dat";
    SCOPED_TRACE(name);
    write(path(name), "held before;");
    TransferMessages t(("T-APPEND-EARLY-" + std::to_string(run++)).c_str(), 1);
    const WUB_FileDescriptor fd = t.descriptor(name.c_str(), "", WUB_FD_APPEND);
    const File f = file(3, 2);
    sendDatagrams(t, fd, f, early);
    ASSERT_TRUE(received(t, static_cast<uint32_t>(early.size())));
    EXPECT_EQ(contents(path(name)), "held before;");
    sendRequest(t.request(0, fd));
    if (early.size() < 3) {
      ASSERT_TRUE(handled(t, static_cast<int>(early.size()) + 1));
      std::vector<uint8_t> stored;
      WUB_TransferRecord record{};
      ASSERT_TRUE(pollUntil([&] {
        stored = storedRecord(t);
        return WUB_DecodeTransferRecord(stored.data(), stored.size(), &record) == WUB_Success &&
               (record.serverFlags & WUB_SRV_REQUEST_RECEIVED);
      }));
      // The stop came right after the request's take.
      restartFrom(t, stored);
      std::vector<uint32_t> rest;
      for (uint32_t n = static_cast<uint32_t>(early.size()) + 1; n <= 3; ++n) rest.push_back(n);
      sendDatagrams(t, fd, f, rest);
    }
    expectCompletion(WUB_Success);
    EXPECT_EQ(contents(path(name)), "held before;" + f.bytes());
  }
}

// Every datagram of an append came before its request and was kept, then
// the connector stopped: the request that comes next is the only message
// left, so it ends the file from the kept datagrams.
TEST_F(ReceiverFlow, AnAppendsKeptDatagramsEndTheFileWhenItsRequestComesAfterARestart) {
  startDispatcher();
  const std::string name = "kept_restart.dat";
  write(path(name), "held before;");
  TransferMessages t("T-APPEND-KEPT-RESTART", 1);
  const WUB_FileDescriptor fd = t.descriptor(name.c_str(), "", WUB_FD_APPEND);
  const File f = file(3, 2);
  sendDatagrams(t, fd, f, {1, 2, 3});
  // The restart is rebuilt from what was stored before the request came.
  std::vector<uint8_t> stored;
  ASSERT_TRUE(pollUntil([&] {
    stored = storedRecord(t);
    WUB_TransferRecord record{};
    return WUB_DecodeTransferRecord(stored.data(), stored.size(), &record) == WUB_Success &&
           record.totalDataMessagesReceived == 3;
  }));
  restartFrom(t, stored);
  EXPECT_EQ(contents(path(name)), "held before;");
  sendRequest(t.request(0, fd));
  expectCompletion(WUB_Success);
  expectBytes(path(name), "held before;" + f.bytes());
}

// Before its request a file's record is stored under its datagram
// storage's TID; the request's first store moves it under the request's
// TID in one unit with the storage's own record taking its place, so a
// restart finds the file's record once, never the older one beside it. A
// new file and an append, stopped after the request's take.
TEST_F(ReceiverFlow, ARecordStoredBeforeTheRequestMovesUnderItInOneUnit) {
  startDispatcher();
  for (const bool append : {false, true}) {
    const std::string name = append ? "before_append.dat" : "before_new.dat";
    SCOPED_TRACE(name);
    const std::string held = append ? "held before;" : "";
    if (append) write(path(name), held);
    TransferMessages t(append ? "T-BEFORE-REQUEST-APPEND" : "T-BEFORE-REQUEST-NEW", 1);
    const WUB_FileDescriptor fd = t.descriptor(name.c_str(), "", append ? WUB_FD_APPEND : 0);
    const File f = file(3, 2);
    sendDatagrams(t, fd, f, {1});
    WUB_TransferRecord record{};
    ASSERT_TRUE(pollUntil([&] {
      const std::vector<uint8_t> early = storedRecord(t);
      return WUB_DecodeTransferRecord(early.data(), early.size(), &record) == WUB_Success &&
             record.totalDataMessagesReceived == 1;
    }));
    EXPECT_FALSE(record.serverFlags & WUB_SRV_REQUEST_RECEIVED);
    EXPECT_EQ(record.requestTID[0], 0);
    TogetherStores before;
    ASSERT_TRUE(
        plugIn().run([&](ReceiverTestPlugIn&) { before = transferRecordsStoredTogether(); }));
    sendRequest(t.request(0, fd));
    ASSERT_TRUE(handled(t, 2));
    std::vector<uint8_t> asked;
    std::vector<uint8_t> storage;
    TogetherStores after;
    ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
      const WUB_TransferRecord& now = p.receiver(key(t))->transferRecord();
      asked = keyZeroOf(p, now.requestTID);
      storage = keyZeroOf(p, now.datagramStorageTID);
      after = transferRecordsStoredTogether();
    }));
    ASSERT_EQ(WUB_DecodeTransferRecord(asked.data(), asked.size(), &record), WUB_Success);
    EXPECT_TRUE(record.serverFlags & WUB_SRV_REQUEST_RECEIVED);
    EXPECT_EQ(record.totalDataMessagesReceived, 1u);
    WUB_RecoveryHeader header{};
    ASSERT_EQ(storage.size(), sizeof header);
    std::memcpy(&header, storage.data(), sizeof header);
    EXPECT_EQ(header.recordType, WUB_RCVY_DATAGRAM_STORAGE);
    EXPECT_EQ(after.calls - before.calls, 1);
    EXPECT_EQ(after.transferRecords - before.transferRecords, 1);
    restartFrom(t, asked);
    sendDatagrams(t, fd, f, {2, 3});
    expectCompletion(WUB_Success);
    expectBytes(path(name), held + f.bytes());
  }
}

// A receiver rebuilt from a record stored before its request, at the start
// of its first datagram, touches nothing until a message of the file comes:
// a record that outlived its file leaves no empty temporary beside it. Its
// request and datagrams then write the file whole.
TEST_F(ReceiverFlow, ARecordStoredBeforeTheRequestOpensNothingUntilAMessageComes) {
  startDispatcher();
  const std::string name = "opened_later.dat";
  TransferMessages t("T-OPENED-LATER", 1);
  const WUB_FileDescriptor fd = t.descriptor(name.c_str());
  const File f = file(3, 2);
  sendDatagrams(t, fd, f, {1});
  std::vector<uint8_t> stored;
  std::string temporary;
  ASSERT_TRUE(pollUntil([&] {
    stored = storedRecord(t);
    WUB_TransferRecord record{};
    return WUB_DecodeTransferRecord(stored.data(), stored.size(), &record) == WUB_Success &&
           record.totalDataMessagesReceived == 1;
  }));
  ASSERT_TRUE(plugIn().run(
      [&](ReceiverTestPlugIn& p) { temporary = p.receiver(key(t))->temporaryFilename(); }));
  // As the record stood before the datagram's first record was written,
  // and the temporary gone since.
  WUB_TransferRecord record{};
  ASSERT_EQ(WUB_DecodeTransferRecord(stored.data(), stored.size(), &record), WUB_Success);
  record.totalDataMessagesReceived = 0;
  record.totalDataBytesReceived = 0;
  record.totalDataBytesWritten = 0;
  record.totalInputBytesProcessed = 0;
  record.eofPosition = 0;
  record.lastCompletedMsgNumber = 0;
  WUB_EncodeTransferRecord(record, stored.data());
  ASSERT_EQ(std::remove(temporary.c_str()), 0);
  restartFrom(t, stored);
  EXPECT_EQ(names(), std::vector<std::string>{});
  sendRequest(t.request(0, fd));
  sendDatagrams(t, fd, f, {1, 2, 3});
  expectCompletion(WUB_Success);
  expectBytes(path(name), f.bytes());
  EXPECT_EQ(names(), std::vector<std::string>{name});
}

// A datagram kept ahead of its turn while the file's count was not yet
// known, then a stop before the checkpoint that counted it: its copy comes
// again as a duplicate, and once the last datagram tells the count the
// kept ones are counted anew, so the file ends whole, each byte once; a new
// file and an append.
TEST_F(ReceiverFlow, AKeptDatagramWhoseCountAStopLostIsCountedOnceTheCountIsKnown) {
  startDispatcher();
  for (const bool append : {false, true}) {
    const std::string name = append ? "uncounted_append.dat" : "uncounted_new.dat";
    SCOPED_TRACE(name);
    const std::string held = append ? "held before;" : "";
    if (append) write(path(name), held);
    TransferMessages t(append ? "T-UNCOUNTED-KEPT-APPEND" : "T-UNCOUNTED-KEPT-NEW", 1);
    const WUB_FileDescriptor fd = t.descriptor(name.c_str(), "", append ? WUB_FD_APPEND : 0);
    const File f = file(4, 2);
    sendRequest(t.request(0, fd));
    sendDatagrams(t, fd, f, {2});
    ASSERT_TRUE(received(t, 1));
    // The record before the stop: datagram 2 kept and counted.
    std::vector<uint8_t> stored;
    ASSERT_TRUE(pollUntil([&] {
      stored = storedRecord(t);
      WUB_TransferRecord record{};
      return WUB_DecodeTransferRecord(stored.data(), stored.size(), &record) == WUB_Success &&
             record.totalDataMessagesReceived == 1;
    }));
    // Kept, and its count lost with the stop.
    sendDatagrams(t, fd, f, {3});
    ASSERT_TRUE(received(t, 2));
    restartFrom(t, stored);
    sendDatagrams(t, fd, f, {3, 1, 4});
    expectCompletion(WUB_Success);
    expectBytes(path(name), held + f.bytes());
  }
}

// The request of an append that came after its first datagram writes the
// kept ones that follow what is written, so the rest go the usual road and
// are not kept until the file's end; a stop after the request's take or
// after datagram 2 loses nothing and doubles nothing.
TEST_F(ReceiverFlow, AnAppendsRequestAfterItsFirstDatagramWritesItAndTheRestGoInTurn) {
  startDispatcher();
  enum class Stop { None, AfterRequest, AfterDatagram2 };
  int run = 0;
  for (const Stop stop : {Stop::None, Stop::AfterRequest, Stop::AfterDatagram2}) {
    const std::string name = "first_early" + std::to_string(run) + ".dat";
    SCOPED_TRACE(name);
    write(path(name), "held before;");
    TransferMessages t(("T-APPEND-FIRST-" + std::to_string(run++)).c_str(), 1);
    const WUB_FileDescriptor fd = t.descriptor(name.c_str(), "", WUB_FD_APPEND);
    const File f = file(4, 2);
    sendDatagrams(t, fd, f, {1});
    ASSERT_TRUE(received(t, 1));
    sendRequest(t.request(0, fd));
    ASSERT_TRUE(handled(t, 2));
    const auto storedWith = [&](uint32_t written, std::vector<uint8_t>* stored) {
      return pollUntil([&] {
        *stored = storedRecord(t);
        WUB_TransferRecord record{};
        return WUB_DecodeTransferRecord(stored->data(), stored->size(), &record) == WUB_Success &&
               (record.serverFlags & WUB_SRV_REQUEST_RECEIVED) &&
               record.lastCompletedMsgNumber == written;
      });
    };
    std::vector<uint8_t> stored;
    ASSERT_TRUE(storedWith(1, &stored));
    expectBytes(path(name), "held before;" + joined(f.datagrams[0]));
    if (stop == Stop::AfterRequest) restartFrom(t, stored);
    sendDatagrams(t, fd, f, {2});
    ASSERT_TRUE(storedWith(2, &stored));
    if (stop == Stop::AfterDatagram2) restartFrom(t, stored);
    // In turn: nothing was kept for the datagrams after the first.
    WUB_TransferRecord record{};
    ASSERT_EQ(WUB_Success, WUB_DecodeTransferRecord(stored.data(), stored.size(), &record));
    if (record.datagramStorageTID[0] != 0) {
      WUB_Status kept = WUB_Success;
      ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
        kept = p.queryTransactionData(record.datagramStorageTID, 2);
      }));
      EXPECT_EQ(kept, WUB_UserDataNotFound);
    }
    sendDatagrams(t, fd, f, {3, 4});
    expectCompletion(WUB_Success);
    expectBytes(path(name), "held before;" + f.bytes());
  }
}

// The only checkpoint of a datagram is the one after its last record: a
// stop after datagram 7 is written, before its checkpoint, leaves the record
// of datagram 6 and a file that holds 7 (whole or in part). The restart cuts
// the file back to the record's end and takes 7 again.
TEST_F(ReceiverFlow, AStopBeforeADatagramsCheckpointWritesItAgainFromTheRecordBefore) {
  startDispatcher();
  for (size_t kept : {size_t{0}, size_t{25}, size_t{50}}) {
    StoppedAt7 stop("UNCHECKED-" + std::to_string(kept));
    sendUpTo6(&stop);
    if (HasFatalFailure()) return;
    ASSERT_EQ(stop.record.restartRecordIndex, -1);
    write(stop.temporary, contents(stop.temporary) + joined(stop.f.datagrams[6]).substr(0, kept));
    restartFrom(stop.t, stop.stored);
    finish(stop.t, stop.fd, stop.f, {7, 8}, stop.name);
  }
}

// A datagram inside the file stores one checkpoint. The file's last one is
// checkpointed by the record stored before the rename (nothing is sent or
// renamed between its write and that record), and the completion stores
// the record once more: a stop before the rename's record takes the last
// datagram again from the checkpoint before it, as above.
TEST_F(ReceiverFlow, TheLastDatagramIsCheckpointedByTheRecordStoredBeforeTheRename) {
  startDispatcher();
  TransferMessages t("T-LAST-CHECKPOINT", 1);
  const WUB_FileDescriptor fd = t.descriptor("last.dat");
  // One record a datagram: no checkpoint between records.
  const File f = file(3, 1);
  sendRequest(t.request(0, fd));
  sendDatagrams(t, fd, f, {1});
  ASSERT_TRUE(received(t, 1));
  auto stores = [&] {
    int count = -1;
    EXPECT_TRUE(plugIn().run([&](ReceiverTestPlugIn&) { count = transferRecordStores(); }));
    return count;
  };
  const int first = stores();
  sendDatagrams(t, fd, f, {2});
  ASSERT_TRUE(received(t, 2));
  const int inside = stores();
  sendDatagrams(t, fd, f, {3});
  ASSERT_TRUE(plugIn().waitForFinal(key(t)));
  const int last = stores();
  EXPECT_EQ(inside - first, 1);
  EXPECT_EQ(last - inside, 2);
  expectCompletion(WUB_Success);
  expectBytes(path("last.dat"), f.bytes());
}

// The records stored once the file is whole (before its rename and after
// it) name its size and time, also when its temporary name is gone.
TEST_F(ReceiverFlow, RecordsStoredAfterTheLastDatagramKeepTheFilesSizeAndTime) {
  startDispatcher();
  TransferMessages t("T-PLACED-STATS", 1);
  const WUB_FileDescriptor fd = t.descriptor("stats.dat");
  const File f = file(2, 3);
  std::mutex mutex;
  std::vector<WUB_TransferRecord> whole;
  ScopedWrapHook<StoreSignature> stores(storeHook(), [&](unsigned long, const void* data,
                                                         unsigned int length) {
    WUB_TransferRecord r{};
    if (WUB_DecodeTransferRecord(static_cast<const uint8_t*>(data), length, &r) != WUB_Success ||
        std::memcmp(r.trans.tid, t.tid(), std::strlen("T-PLACED-STATS")) != 0 ||
        r.totalDataMessagesReceived < 2)
      return;
    std::lock_guard<std::mutex> lock(mutex);
    whole.push_back(r);
  });
  sendRequest(t.request(0, fd));
  sendDatagrams(t, fd, f, {1, 2});
  ASSERT_TRUE(plugIn().waitForFinal(key(t)));
  expectCompletion(WUB_Success);
  struct stat placed {};
  ASSERT_EQ(stat(path("stats.dat").c_str(), &placed), 0);
  std::lock_guard<std::mutex> lock(mutex);
  // The one that marks the rename and the completion's after it.
  ASSERT_GE(whole.size(), 2u);
  for (const WUB_TransferRecord& r : whole) {
    EXPECT_EQ(r.fileStats.filesize, f.bytes().size());
    EXPECT_EQ(r.fileStats.timestamp, static_cast<uint32_t>(placed.st_mtime));
  }
}

// A request's first record goes into the unit of work of the commit that
// takes the request: no store of its own, and it is there once the request
// is taken, so a stop before that commit leaves neither.
TEST_F(ReceiverFlow, ARequestsFirstRecordIsStoredByTheCommitThatTakesIt) {
  startDispatcher();
  TransferMessages t("T-FIRST-RECORD", 1);
  const WUB_FileDescriptor fd = t.descriptor("first.dat");
  const File f = file(2, 1);
  auto stores = [&] {
    int count = -1;
    EXPECT_TRUE(plugIn().run([&](ReceiverTestPlugIn&) { count = transferRecordStores(); }));
    return count;
  };
  const int before = stores();
  sendRequest(t.request(0, fd));
  ASSERT_TRUE(handled(t, 1));
  EXPECT_EQ(stores() - before, 0);
  const std::vector<uint8_t> stored = storedRecord(t);
  WUB_TransferRecord record{};
  ASSERT_EQ(WUB_Success, WUB_DecodeTransferRecord(stored.data(), stored.size(), &record));
  EXPECT_TRUE(record.serverFlags & WUB_SRV_REQUEST_RECEIVED);
  EXPECT_EQ(record.totalDataMessagesReceived, 0u);
  sendDatagrams(t, fd, f, {1, 2});
  ASSERT_TRUE(plugIn().waitForFinal(key(t)));
  expectCompletion(WUB_Success);
  expectBytes(path("first.dat"), f.bytes());
}

TEST_F(ReceiverFlow, ARestartedReceiverKeepsTheAnnouncedCountAndCountsTheKeptDatagrams) {
  startDispatcher();
  // With the last checkpoint, and with the one before it: the stop came
  // between keeping datagram 3 and its checkpoint.
  for (bool lastCheckpointLost : {false, true}) {
    const std::string name = lastCheckpointLost ? "recount.dat" : "kept.dat";
    TransferMessages t(lastCheckpointLost ? "T-RESTART-RECOUNT" : "T-RESTART-KEPT", 1);
    const WUB_FileDescriptor fd = t.descriptor(name.c_str());
    const File f = file(3, 2);
    sendRequest(t.request(0, fd));
    // 3 announces the count and waits in the datagram storage.
    sendDatagrams(t, fd, f, {1, 3});
    ASSERT_TRUE(received(t, 2));
    std::vector<uint8_t> stored = storedRecord(t);
    WUB_TransferRecord record{};
    ASSERT_EQ(WUB_Success, WUB_DecodeTransferRecord(stored.data(), stored.size(), &record));
    if (lastCheckpointLost) {
      record.totalDatagrams = 0;
      record.totalDataMessagesReceived = 1;
      WUB_EncodeTransferRecord(record, stored.data());
    }
    restartFrom(t, stored);
    // 3 was never completed when the checkpoint was lost, so it comes again.
    finish(t, fd, f, lastCheckpointLost ? std::vector<uint32_t>{3, 2} : std::vector<uint32_t>{2},
           name);
  }
}

// A stop after a kept datagram was replayed and removed, but before a
// checkpoint named it written: the restart finds the record short of it and
// no copy to replay. The file is asked for again, never completed without
// the datagram's bytes.
TEST_F(ReceiverFlow, AKeptDatagramGoneBeforeItsCheckpointAsksForTheWholeFileAgain) {
  startDispatcher();
  TransferMessages t("T-KEPT-GONE", 1);
  const WUB_FileDescriptor fd = t.descriptor("gone.dat");
  const File f = file(4, 3);
  sendRequest(t.request(0, fd));
  sendDatagrams(t, fd, f, {1, 3, 4});
  ASSERT_TRUE(received(t, 3));
  std::vector<uint8_t> stored = storedRecord(t);
  ASSERT_FALSE(stored.empty());
  WUB_Status removed = WUB_Incomplete;
  ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
    const WUB_TransferRecord& record = p.receiver(key(t))->transferRecord();
    removed = p.setTransactionData(record.datagramStorageTID, 3, nullptr, 0);
  }));
  ASSERT_EQ(removed, WUB_Success);
  restartFrom(t, stored);
  sendDatagrams(t, fd, f, {2});
  expectCompletion(WUB_ServerResendRequest);
  ASSERT_TRUE(plugIn().waitForFinal(key(t)));
  EXPECT_EQ(plugIn().finalStatus(key(t))->status, WUB_ServerResendRequest);
  // Neither the target nor the partial file is left.
  EXPECT_TRUE(names().empty());
}

// The connector stopped while it renamed the whole file into place: before
// the rename or after it. Restarted, it writes nothing again and answers
// the last datagram, which comes again, with the file in place.
TEST_F(ReceiverFlow, AStopDuringTheRenameLeavesTheWholeFileToAnswerUnderItsName) {
  startDispatcher();
  for (bool renamedBeforeTheStop : {false, true}) {
    SCOPED_TRACE(renamedBeforeTheStop ? "renamed" : "not yet renamed");
    const std::string name = renamedBeforeTheStop ? "placed.dat" : "placing.dat";
    TransferMessages t(renamedBeforeTheStop ? "T-STOP-PLACED" : "T-STOP-PLACING", 1);
    const WUB_FileDescriptor fd = t.descriptor(name.c_str());
    const File f = file(2, 2);
    sendRequest(t.request(0, fd));
    sendDatagrams(t, fd, f, {1});
    ASSERT_TRUE(received(t, 1));
    std::string temporary;
    ASSERT_TRUE(plugIn().run(
        [&](ReceiverTestPlugIn& p) { temporary = p.receiver(key(t))->temporaryFilename(); }));
    // The record stored as the rename began: the whole file written and
    // closed, not yet answered.
    std::vector<uint8_t> stored = storedRecord(t);
    markWrittenWhole(stored, f, WUB_SRV_ALL_DATAGRAMS | WUB_SRV_PLACING);
    write(renamedBeforeTheStop ? path(name) : temporary, f.bytes());
    if (renamedBeforeTheStop) std::filesystem::remove(temporary);
    restartFrom(t, stored);
    finish(t, fd, f, {2}, name);
    EXPECT_FALSE(std::filesystem::exists(temporary));
  }
}

TEST_F(ReceiverFlow, AReceiverRestoredFromAFailedRecordOpensNothingAndKeepsItsStatus) {
  startDispatcher();
  TransferMessages t("T-FAILED-RECORD", 1);
  const WUB_FileDescriptor fd = t.descriptor("failed.dat");
  sendRequest(t.request(0, fd));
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
  std::filesystem::remove(temporary);
  restartFrom(t, stored);
  WUB_Status status = WUB_Incomplete;
  ASSERT_TRUE(
      plugIn().run([&](ReceiverTestPlugIn& p) { status = p.receiver(key(t))->serverStatus(); }));
  EXPECT_EQ(status, WUB_FileIOError);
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
  ASSERT_TRUE(handled(t, 4));
  t.timestamp = 4343;
  sendRequest(t.request(0, t.descriptor("resent.dat", "", WUB_FD_RESTART)));
  WUB_ReceiveResponse r{};
  ASSERT_TRUE(response(&r));
  EXPECT_EQ(r.header.msgType, WUB_MSG_REQUEST_RESPONSE);
  EXPECT_EQ(r.header.requestTimestamp, 4343u);
  EXPECT_EQ(r.status, WUB_Success);
  EXPECT_EQ(r.restartDatagram, 2u);
  EXPECT_EQ(r.restartPosition, 40u);
  // The sender goes on from datagram 3; the completion answers its new request.
  sendDatagrams(t, fd, f, {3});
  ASSERT_TRUE(response(&r));
  EXPECT_EQ(r.header.msgType, WUB_MSG_COMPLETION_RESPONSE);
  EXPECT_EQ(r.header.requestTimestamp, 4343u);
  expectBytes(path("resent.dat"), f.bytes());
}

// Each sender's restart moves the file's record under its new request.
// What a kill leaves at each commit and completion on the way, before the
// call or after it, holds the record under the request before or the new
// one, and the connector restarted from it goes on with the sender's next
// restart.
TEST_F(ReceiverFlow, AKillWhileASenderRestartMovesTheRecordLeavesItForTheRestart) {
  startDispatcher();
  TransferMessages t("T-RESTART-MOVES", 1);
  const WUB_FileDescriptor fd = t.descriptor("moved.dat");
  const File f = file(3, 2);
  sendRequest(t.request(0, fd));
  sendDatagrams(t, fd, f, {1, 2});
  ASSERT_TRUE(received(t, 2));
  ASSERT_FALSE(storedCounting(t, 2).empty());
  ReceiverTestPlugIn& plugin = plugIn();
  const auto restartRequest = [&](uint32_t timestamp) {
    t.timestamp = timestamp;
    sendRequest(t.request(0, t.descriptor("moved.dat", "", WUB_FD_RESTART)));
    WUB_ReceiveResponse r{};
    ASSERT_TRUE(response(&r));
    EXPECT_EQ(r.status, WUB_Success);
    EXPECT_EQ(r.restartDatagram, 2u);
  };
  std::mutex mutex;
  std::array<uint8_t, 24> before{};
  std::vector<std::vector<uint8_t>> stops;  // at each call, before and after
  const auto note = [&](const unsigned char*, bool) {
    WUB_VelaFTServer* receiver = plugin.receiver(key(t));
    if (receiver == nullptr) return;
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<uint8_t> stored = keyZeroOf(plugin, receiver->transferRecord().requestTID);
    if (stored.empty()) stored = keyZeroOf(plugin, before.data());
    stops.push_back(std::move(stored));
  };
  {
    ScopedShellHook commits(ShellCall::commit, note);
    ScopedShellHook completions(ShellCall::complete, note);
    // The second restart moves the record from a request that was answered.
    for (uint32_t round = 0; round < 2; ++round) {
      ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn& p) {
        std::lock_guard<std::mutex> lock(mutex);
        std::memcpy(before.data(), p.receiver(key(t))->transferRecord().requestTID, 24);
      }));
      restartRequest(4600 + round);
      ASSERT_TRUE(handled(t, 4 + static_cast<int>(round)));
    }
  }
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_FALSE(stops.empty());
  for (size_t i = 0; i < stops.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(stops[i].empty());
    restartFrom(t, stops[i]);
    restartRequest(4700 + static_cast<uint32_t>(i));
  }
  sendDatagrams(t, fd, f, {3});
  expectCompletion(WUB_Success);
  expectBytes(path("moved.dat"), f.bytes());
}

// Datagrams lost with a stop: the count completes, but fewer bytes came
// than the last datagram says the sender sent. The file is asked for
// again, never placed short under its name.
TEST_F(ReceiverFlow, AFileShortOfTheSendersByteCountIsAskedForAgainAndNotPlaced) {
  startDispatcher();
  struct Case {
    const char* name;
    std::vector<Record> came;
    uint32_t sent;
  };
  const Case cases[] = {
      {"empty.dat", {}, 40},
      {"short.dat", records(1, 2), 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferMessages t((std::string("T-SHORT-") + c.name).c_str(), 1);
    const WUB_FileDescriptor fd = t.descriptor(c.name);
    sendRequest(t.request(0, fd));
    sendDatagram(t.datagram(0, fd, 1, 1, c.came, c.sent));
    expectCompletion(WUB_ServerResendRequest);
    ASSERT_TRUE(plugIn().waitForFinal(key(t)));
    EXPECT_EQ(plugIn().finalStatus(key(t))->status, WUB_ServerResendRequest);
    EXPECT_TRUE(names().empty());
  }
}

// A stop after the file's last datagram was written but before the file
// ended: the sender's restart is answered at the file's end, and its
// continuation, an empty datagram numbered after the last, ends the file.
TEST_F(ReceiverFlow, AFileWrittenWholeBeforeTheStopEndsWithTheSendersContinuation) {
  startDispatcher();
  TransferMessages t("T-WHOLE-UNENDED", 1);
  const WUB_FileDescriptor fd = t.descriptor("unended.dat");
  const File f = file(2, 2);
  sendRequest(t.request(0, fd));
  sendDatagrams(t, fd, f, {1});
  ASSERT_TRUE(received(t, 1));
  std::string temporary;
  ASSERT_TRUE(plugIn().run(
      [&](ReceiverTestPlugIn& p) { temporary = p.receiver(key(t))->temporaryFilename(); }));
  // Datagram 2 written and counted, the file not yet ended.
  std::vector<uint8_t> stored = storedRecord(t);
  markWrittenWhole(stored, f);
  const auto size = static_cast<uint32_t>(f.bytes().size());
  write(temporary, f.bytes());
  restartFrom(t, stored);
  t.timestamp = 4545;
  sendRequest(t.request(0, t.descriptor("unended.dat", "", WUB_FD_RESTART)));
  WUB_ReceiveResponse r{};
  ASSERT_TRUE(response(&r));
  EXPECT_EQ(r.header.msgType, WUB_MSG_REQUEST_RESPONSE);
  EXPECT_EQ(r.status, WUB_Success);
  EXPECT_EQ(r.restartDatagram, 2u);
  EXPECT_EQ(r.restartPosition, size);
  sendDatagram(t.datagram(0, fd, 3, 3, {}, size));
  expectCompletion(WUB_Success);
  expectBytes(path("unended.dat"), f.bytes());
}

}  // namespace
}  // namespace wub_test
