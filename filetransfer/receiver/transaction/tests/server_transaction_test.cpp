// The transactional server inside a real dispatcher: a far sender's files
// of one transaction, all or none in transactional mode, the sender's error
// notice, the load-balance probe, expiry and the restart entry points.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fstream>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ftserver/tests/folder_sync_counts.h"
#include "ftserver/tests/shell_commit_hook.h"
#include "ftserver/tests/transfer_messages.h"
#include "ftserver/tests/transfer_record_stores.h"
#include "msgtofile/tests/output_syncs.h"
#include "server_fixture.h"
#include "transfer_log_home.h"
#include "vela_test/far_server.h"
#include "vela_test/trace_capture.h"
#include "wub_ft_server.h"
#include "wub_given_up_sets.h"
#include "wub_recovery.h"
#include "wub_server_transaction.h"
#include "wub_transaction_record.h"
#include "wub_transfer_record.h"
#include "wub_xml.h"
#include "yixfw320/yix_work_queue_recovery.h"

namespace wub_test {
namespace {

constexpr uint32_t kTransactional = 0x80000000;

class ServerTransactionTest : public ServerTest<TransactionTestPlugIn> {
 protected:
  void start(Pairs more = {}, bool sends = false) {
    more.emplace_back("ReceivePath", outPath_);
    startDispatcher(more, sends);
    ASSERT_EQ(plugIn().setupStatus(), WUB_Success);
  }
  // File number n of the transaction: its request, then its one datagram.
  void sendFile(TransferMessages& set, uint16_t n, const char* name, const std::string& data) {
    const WUB_FileDescriptor fd = set.descriptor(name);
    sendRequest(set.request(n, fd));
    sendDatagram(set.datagram(n, fd, 1, 1, {{data}}));
  }
  size_t transactions() { return WUB_ServerTransaction::transactionCount(&plugIn()); }
  // Once file n of the set has its receiver: the set's stored record's TID
  // first in tids, then the file's; false before.
  bool storedTIDs(TransferMessages& set, uint16_t n, std::vector<std::vector<uint8_t>>* tids) {
    bool found = false;
    plugIn().run([&](ServerTestPlugIn& p) {
      const WUB_ServerTransaction* t =
          WUB_ServerTransaction::locateTransaction(&p, "SENDER", set.tid());
      const WUB_VelaFTServer* server = t != nullptr ? t->locateServer(n) : nullptr;
      if (server == nullptr) return;
      if (tids->empty())
        tids->emplace_back(t->record().transactionTID, t->record().transactionTID + 24);
      tids->emplace_back(server->requestTID(), server->requestTID() + 24);
      found = true;
    });
    return found;
  }
  // Whether tid is the datagram that ended file n of the set, on the
  // plug-in's thread: its receiver says so while the set goes on, else its
  // record stored under fileTid.
  static bool endedBy(ServerTestPlugIn& p, TransferMessages& set, uint16_t n,
                      const std::vector<uint8_t>& fileTid, const unsigned char* tid) {
    const WUB_ServerTransaction* t =
        WUB_ServerTransaction::locateTransaction(&p, "SENDER", set.tid());
    const WUB_VelaFTServer* server = t != nullptr ? t->locateServer(n) : nullptr;
    WUB_TransferRecord stored{};
    const std::vector<uint8_t> file = storedRecord(p, fileTid.data());
    const WUB_TransferRecord* record = &stored;
    if (server != nullptr)
      record = &server->transferRecord();
    else if (WUB_DecodeTransferRecord(file.data(), file.size(), &stored) != WUB_Success)
      return false;
    return record->transferStatus == WUB_FileTransferComplete &&
           std::memcmp(record->datagramTID, tid, sizeof record->datagramTID) == 0;
  }
  // The record stored under tid, read on the plug-in's thread.
  static std::vector<uint8_t> storedRecord(ServerTestPlugIn& p, const uint8_t* tid) {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t length = 0;
    if (p.getTransactionData(tid, 0, &bytes, &length) != WUB_Success) return {};
    return std::vector<uint8_t>(bytes.get(), bytes.get() + length);
  }
  // The record stored under tid made as it was, its transaction made anew
  // when it is gone. A completed transaction takes no data, and its records
  // go with the dispatcher's purge, which may still be on its way: it is
  // made anew once they are gone.
  static void restore(ServerTestPlugIn& p, std::vector<uint8_t> tid,
                      const std::vector<uint8_t>& record) {
    const auto store = [&] {
      return p.setTransactionData(tid.data(), 0, record.data(),
                                  static_cast<uint32_t>(record.size()));
    };
    if (!storedRecord(p, tid.data()).empty() && store() == WUB_Success) return;
    ASSERT_TRUE(pollUntil([&] { return storedRecord(p, tid.data()).empty(); }));
    ASSERT_EQ(p.createOutboundTID(tid.data()), WUB_Success);
    ASSERT_EQ(store(), WUB_Success);
  }
  void recordsAtFirstFilesEnd(TransferMessages& set, const WUB_FileDescriptor& first,
                              const std::string& data, ShellCall stopAt, bool after,
                              std::vector<std::vector<uint8_t>>* tids,
                              std::vector<std::vector<uint8_t>>* records);
  // Once the set's first file is stored whole: the set's and that file's
  // TIDs and records, as a stop would leave them.
  bool firstFileStored(TransferMessages& set, std::vector<std::vector<uint8_t>>* tids,
                       std::vector<std::vector<uint8_t>>* records) {
    if (!pollUntil([&] { return storedTIDs(set, 0, tids); })) return false;
    return pollUntil([&] {
      records->clear();
      bool final = false;
      plugIn().run([&](ServerTestPlugIn& p) {
        for (const std::vector<uint8_t>& tid : *tids)
          records->push_back(storedRecord(p, tid.data()));
        WUB_TransferRecord file{};
        final = WUB_DecodeTransferRecord(records->back().data(), records->back().size(), &file) ==
                    WUB_Success &&
                file.transferStatus == WUB_FileTransferComplete;
      });
      return final;
    });
  }
  // The set and its first file rebuilt from those records, as a restarted
  // connector does, on the plug-in's thread (its id into *receiver).
  void restartSet(const std::vector<std::vector<uint8_t>>& tids,
                  const std::vector<std::vector<uint8_t>>& records, std::thread::id* receiver) {
    std::vector<WUB_Status> restarted;
    ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
      *receiver = std::this_thread::get_id();
      WUB_ServerTransaction::releaseTransactions(&p);
      for (size_t i = 0; i < tids.size(); ++i) restore(p, tids[i], records[i]);
      restarted.push_back(WUB_ServerTransaction::createRestartTransaction(
          &p, records.front().data(), records.front().size()));
      restarted.push_back(
          WUB_ServerTransaction::createRestartServer(&p, records[1].data(), records[1].size()));
      WUB_ServerTransaction::endRestoredSets(&p);
    }));
    EXPECT_EQ(restarted, std::vector<WUB_Status>(2, WUB_Success));
  }
  // No further results notification reaches the far server reader within
  // the wait (ms).
  void expectNoNotification(HPYL reader, int waitMs) {
    vela_test::FarRequest again;
    PYLSYNC sync = yix_test::localSync();
    EXPECT_FALSE(vela_test::takeFarRequest(reader, sync, &again, waitMs)) << again.data;
  }
  // The next results notification the far server reader gets: the set a
  // success, each file's return code in file order (empty codes: any), and
  // each file's name when names are given.
  // Takes the next results notification the far server reader gets and
  // reads it into xml.
  void takeNotification(HPYL reader, WUB_XML* xml, vela_test::FarRequest* notified) {
    PYLSYNC sync = yix_test::localSync();
    bool taken = false;
    for (int poll = 0; poll < 100 && !taken; ++poll)
      taken = vela_test::takeFarRequest(reader, sync, notified, 100);
    ASSERT_TRUE(taken);
    pylCommit(reader, &sync);
    ASSERT_EQ(WUB_XML::initializeXML(), WUB_Success);
    ASSERT_EQ(
        xml->parseMessage(notified->data.data(), static_cast<uint32_t>(notified->data.size())),
        WUB_Success)
        << notified->data;
  }
  void expectNotification(HPYL reader, const std::vector<std::string>& codes,
                          const std::vector<std::string>& names = {}) {
    vela_test::FarRequest notified;
    WUB_XML xml;
    ASSERT_NO_FATAL_FAILURE(takeNotification(reader, &xml, &notified));
    if (codes.empty()) return;
    const char* overall = nullptr;
    uint32_t overallLength = 0;
    // The set fails with its first file that did not come whole.
    const auto failed = std::find_if(codes.begin(), codes.end(), [](const std::string& code) {
      return code != "WUB_FileTransferComplete";
    });
    ASSERT_EQ(xml.getStringValue("Results.Status", &overall, &overallLength), WUB_Success);
    EXPECT_EQ(std::string(overall, overallLength), failed == codes.end() ? "Success" : "Failed")
        << notified.data;
    ASSERT_EQ(xml.getStringValue("Results.ReturnCode", &overall, &overallLength), WUB_Success);
    EXPECT_EQ(std::string(overall, overallLength), failed == codes.end() ? "WUB_Success" : *failed)
        << notified.data;
    ASSERT_EQ(xml.getArrayLength("Results.Filelist.File"), codes.size()) << notified.data;
    for (uint32_t i = 0; i < codes.size(); ++i) {
      ASSERT_EQ(xml.getArrayPosition("Results.Filelist.File", i), WUB_Success);
      const char* value = nullptr;
      uint32_t length = 0;
      ASSERT_EQ(xml.getArrayElementValue("ReturnCode", &value, &length), WUB_Success);
      EXPECT_EQ(std::string(value, length), codes[i]) << notified.data;
      if (names.empty()) continue;
      ASSERT_EQ(xml.getArrayElementValue("Filename", &value, &length), WUB_Success);
      EXPECT_EQ(std::string(value, length), names[i]) << notified.data;
    }
  }
  // The responses of the far sender until none comes, by message type.
  std::vector<WUB_ReceiveResponse> responses(TransferMessages& set, size_t count) {
    std::vector<WUB_ReceiveResponse> got;
    std::string bytes;
    while (got.size() < count && answer(&bytes)) {
      WUB_Hdr hdr{};
      WUB_ReceiveResponse response{};
      if (set.readResponse(bytes, &hdr, &response)) {
        response.header = hdr;
        got.push_back(response);
      }
    }
    return got;
  }
};

// The second of three targets exists: the set fails and leaves only what
// existed. No file of it is answered, logged or listed as a success: the
// first file's answer waits for the set and comes before the last one,
// which ends the request.
TEST_F(ServerTransactionTest, ASetWithAFailingFileLeavesNothingAndNamesNoFileASuccess) {
  TransferLogHome home("RECEIVER");
  start();
  write(path("b.dat"), "existed before");
  TransferMessages set("TRANSACTION-THREE-FILES1", 3);
  set.requestFlags = kTransactional;
  sendFile(set, 0, "a.dat", "first file");
  sendFile(set, 1, "b.dat", "second file");
  sendFile(set, 2, "c.dat", "third file");
  const std::vector<WUB_ReceiveResponse> got = responses(set, 3);
  // Each answer names its file in its error value.
  std::vector<std::pair<std::string, int32_t>> answers;
  for (const WUB_ReceiveResponse& r : got) {
    std::string named;
    for (const char* name : {"a.dat", "b.dat", "c.dat"})
      if (std::string(r.errorValue).find(name) != std::string::npos) named = name;
    answers.emplace_back(named, r.status);
  }
  EXPECT_EQ(answers,
            (std::vector<std::pair<std::string, int32_t>>{{"b.dat", WUB_OutputFileExists},
                                                          {"a.dat", WUB_OutputFileDeleted},
                                                          {"c.dat", WUB_OutputFileDeleted}}));
  ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
  EXPECT_EQ(names(), std::vector<std::string>{"b.dat"});
  EXPECT_EQ(contents(path("b.dat")), "existed before");
  stopDispatcher();
  const std::string logged = home.contents();
  EXPECT_EQ(logged.find("Status=WUB_Success"), std::string::npos) << logged;
  for (const char* name : {"a.dat", "c.dat"})
    EXPECT_NE(logged.find(std::string("Status=WUB_OutputFileDeleted Filename=") + name),
              std::string::npos)
        << logged;
}

TEST_F(ServerTransactionTest, ASuccessfulSetAppearsOnlyAtItsEnd) {
  start();
  TransferMessages set("SET-ALL-GOOD-0001", 2);
  set.requestFlags = kTransactional;
  sendFile(set, 0, "a.dat", "first file");
  ASSERT_TRUE(dispatched(2));
  EXPECT_FALSE(std::filesystem::exists(path("a.dat")));
  EXPECT_EQ(transactions(), 1u);
  sendFile(set, 1, "b.dat", "second file");
  // The set is in place when the far sender holds the last completion.
  ASSERT_EQ(responses(set, 2).size(), 2u);
  EXPECT_EQ(names(), (std::vector<std::string>{"a.dat", "b.dat"}));
  EXPECT_EQ(contents(path("a.dat")), "first file");
  EXPECT_EQ(contents(path("b.dat")), "second file");
  EXPECT_TRUE(pollUntil([&] { return transactions() == 0; }));
}

// The files of a set are marked as being placed in one store, then renamed
// together and their folder synced once after the last rename, before any
// answer; the files that waited for the set are answered, and their
// checkpoints stored in one more store. Each file that waited kept its
// last checkpoint with the set's record that counted it for the commit
// that took its last datagram, to go in that commit's unit, and until then
// no take of its messages waited for the disk. Files placed one by one each
// do all of it for themselves, their last checkpoint kept with the set's
// record for the commit that takes their last datagram.
TEST_F(ServerTransactionTest, ASetIsMarkedInOneStoreAndItsFolderSyncedOnce) {
  start();
  struct Case {
    const char* tid;
    uint32_t flags;
    int storesTogether;
    int recordsTogether;
    int keptForCommit;  // stores, each of one transfer record
    int folderSyncs;
    int takesLeavingTheirFlush;
  };
  // Three files: the two that waited counted with their datagrams' takes,
  // three placing marks, then the two that waited answered. The takes of the three requests and of
  // the datagrams of the two that waited leave their flush to the unit of the placing marks, and
  // the answers of the two that waited to the answer that ends the set; that answer, the datagram
  // that ends the set, and every take and answer outside transactional mode wait for the disk.
  const Case cases[] = {{"SET-FOLDER-SYNC-1", kTransactional, 2, 3 + 2, 2, 1, 3 + 2 + 2},
                        {"SET-FOLDER-SYNC-2", 0, 0, 0, 3, 3, 0}};
  struct Counts {
    TogetherStores together;
    TogetherStores keptForCommit;
    int syncs = 0;
    int leavingTheirFlush = 0;
  };
  auto counts = [&] {
    Counts now;
    EXPECT_TRUE(plugIn().run([&](ServerTestPlugIn&) {
      now.together = transferRecordsStoredTogether();
      now.keptForCommit = transferRecordsKeptForCommit();
      now.syncs = folderSyncs();
      now.leavingTheirFlush = commitsLeavingTheirFlush();
    }));
    return now;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    const std::string prefix(c.tid + std::strlen(c.tid) - 1);
    auto name = [&](uint16_t n) { return "f" + prefix + "_" + std::to_string(n) + ".dat"; };
    TransferMessages set(c.tid, 3);
    set.requestFlags = c.flags;
    const Counts before = counts();
    for (uint16_t n = 0; n < 3; ++n) sendFile(set, n, name(n).c_str(), "file " + std::to_string(n));
    ASSERT_EQ(responses(set, 3).size(), 3u);
    const Counts after = counts();
    EXPECT_EQ(after.together.calls - before.together.calls, c.storesTogether);
    EXPECT_EQ(after.together.transferRecords - before.together.transferRecords, c.recordsTogether);
    EXPECT_EQ(after.keptForCommit.calls - before.keptForCommit.calls, c.keptForCommit);
    EXPECT_EQ(after.keptForCommit.transferRecords - before.keptForCommit.transferRecords,
              c.keptForCommit);
    EXPECT_EQ(after.syncs - before.syncs, c.folderSyncs);
    EXPECT_EQ(after.leavingTheirFlush - before.leavingTheirFlush, c.takesLeavingTheirFlush);
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    for (uint16_t n = 0; n < 3; ++n)
      EXPECT_EQ(contents(path(name(n))), "file " + std::to_string(n));
  }
}

// A file of a set that goes on is only marked to be answered with the set
// once its last datagram is written, with nothing sent or renamed between:
// the record that keeps the mark is that datagram's checkpoint too, stored
// in one unit with the set's record that counts the file and the take of
// the datagram.
TEST_F(ServerTransactionTest, TheLastDatagramOfAFileThatWaitsForItsSetStoresOneRecord) {
  start();
  TransferMessages set("SET-CHECKPOINT-01", 2);
  set.requestFlags = kTransactional;
  const WUB_FileDescriptor fd = set.descriptor("a.dat");
  sendRequest(set.request(0, fd));
  ASSERT_TRUE(dispatched(1));
  auto stores = [&] {
    int count = -1;
    EXPECT_TRUE(plugIn().run([&](ServerTestPlugIn&) { count = transferRecordStores(); }));
    return count;
  };
  auto together = [&] {
    TogetherStores count;
    EXPECT_TRUE(plugIn().run([&](ServerTestPlugIn&) { count = transferRecordsKeptForCommit(); }));
    return count;
  };
  const int before = stores();
  const TogetherStores togetherBefore = together();
  sendDatagram(set.datagram(0, fd, 1, 1, {{"first file"}}));
  ASSERT_TRUE(dispatched(2));
  EXPECT_EQ(stores() - before, 0);
  EXPECT_EQ(together().calls - togetherBefore.calls, 1);
  EXPECT_EQ(together().transferRecords - togetherBefore.transferRecords, 1);
  EXPECT_FALSE(std::filesystem::exists(path("a.dat")));
  sendFile(set, 1, "b.dat", "second file");
  ASSERT_EQ(responses(set, 2).size(), 2u);
  EXPECT_EQ(names(), (std::vector<std::string>{"a.dat", "b.dat"}));
  EXPECT_EQ(contents(path("a.dat")), "first file");
}

// The files of a set that wait for its end keep their record and name
// packed: a set of many files holds little more than its file count times
// a small size until it ends, and ends as any other.
TEST_F(ServerTransactionTest, TheFilesThatWaitForTheirSetKeepLittle) {
  start();
  TransferMessages set("SET-KEPT-SMALL-01", 3);
  set.requestFlags = kTransactional;
  sendFile(set, 0, "a.dat", "first file");
  sendFile(set, 1, "b.dat", "second file");
  ASSERT_TRUE(dispatched(4));
  std::vector<size_t> kept;
  ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
    const WUB_ServerTransaction* t =
        WUB_ServerTransaction::locateTransaction(&p, "SENDER", set.tid());
    for (uint16_t n = 0; t != nullptr && n < 2; ++n)
      if (const WUB_VelaFTServer* server = t->locateServer(n)) kept.push_back(server->keptBytes());
  }));
  ASSERT_EQ(kept.size(), 2u);
  for (size_t bytes : kept) EXPECT_LE(bytes, 2048u);
  sendFile(set, 2, "c.dat", "third file");
  const std::vector<WUB_ReceiveResponse> got = responses(set, 3);
  ASSERT_EQ(got.size(), 3u);
  for (const WUB_ReceiveResponse& r : got) EXPECT_EQ(r.status, WUB_Success) << r.errorValue;
  EXPECT_EQ(names(), (std::vector<std::string>{"a.dat", "b.dat", "c.dat"}));
  EXPECT_EQ(contents(path("b.dat")), "second file");
  EXPECT_TRUE(pollUntil([&] { return transactions() == 0; }));
}

// A set keeps every finished file's receiver until its end, so what each
// holds counts once per file: a closed output keeps no file or path object
// while it waits, and the set's end still places or removes every file.
TEST_F(ServerTransactionTest, TheFilesThatWaitForTheirSetHoldNoFileObjects) {
  struct Case {
    const char* tid;
    bool lastFails;
  };
  constexpr uint16_t kFiles = 8;
  start();
  for (const Case& c : {Case{"SET-NO-OBJECTS-01", false}, Case{"SET-NO-OBJECTS-02", true}}) {
    SCOPED_TRACE(c.tid);
    const int before = plugIn().dispatched();
    const std::string last = "f" + std::to_string(kFiles - 1) + ".dat";
    if (c.lastFails) write(path(last), "existed before");
    TransferMessages set(c.tid, kFiles);
    set.requestFlags = kTransactional;
    std::vector<std::string> written;
    for (uint16_t n = 0; n + 1 < kFiles; ++n) {
      written.push_back("f" + std::to_string(n) + ".dat");
      sendFile(set, n, written.back().c_str(), "file " + std::to_string(n));
    }
    ASSERT_TRUE(dispatched(before + 2 * (kFiles - 1)));
    size_t kept = 0;
    size_t waiting = 0;
    ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
      const WUB_ServerTransaction* t =
          WUB_ServerTransaction::locateTransaction(&p, "SENDER", set.tid());
      for (uint16_t n = 0; t != nullptr && n + 1 < kFiles; ++n)
        if (const WUB_VelaFTServer* server = t->locateServer(n)) {
          ++waiting;
          kept += server->keptBytes();
        }
    }));
    ASSERT_EQ(waiting, kFiles - 1u);
    // The object itself and its packed record and names, nothing more: the
    // folder, its confinement root and the temporary name in it (the TID
    // and the file's index after the folder).
    const size_t folderNames = 3 * (path("").size() + 64);
    EXPECT_LE(kept, waiting * (sizeof(WUB_VelaFTServer) + 256 + folderNames));
    sendFile(set, kFiles - 1, last.c_str(), "last file");
    const std::vector<WUB_ReceiveResponse> got = responses(set, kFiles);
    ASSERT_EQ(got.size(), size_t{kFiles});
    for (const WUB_ReceiveResponse& r : got)
      EXPECT_EQ(r.status, c.lastFails ? (std::string(r.errorValue).find(last) != std::string::npos
                                             ? WUB_OutputFileExists
                                             : WUB_OutputFileDeleted)
                                      : WUB_Success)
          << r.errorValue;
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    if (c.lastFails) {
      EXPECT_EQ(names(), std::vector<std::string>{last});
      EXPECT_EQ(contents(path(last)), "existed before");
      std::filesystem::remove(path(last));
    } else {
      written.push_back(last);
      std::sort(written.begin(), written.end());
      EXPECT_EQ(names(), written);
      EXPECT_EQ(contents(path("f3.dat")), "file 3");
      for (const std::string& name : written) std::filesystem::remove(path(name));
    }
  }
}

// The results notification of a set lists each file once, in file order,
// with what it names and its status, its names escaped.
TEST_F(ServerTransactionTest, TheResultsNotificationListsEachFileOfTheSet) {
  start({{"ReceiverNotifyResults", "WUBRNOTIFYSVC"}}, true);
  const HPYL reader = vela_test::startFarServer("WUBRNOTIFIED");
  ASSERT_NE(reader, 0u);
  write(path("b<&>.dat"), "existed before");
  TransferMessages set("SET-NOTIFIED-0001", 3);
  sendFile(set, 0, "a \"one\".dat", "first file");
  sendFile(set, 1, "b<&>.dat", "second file");
  sendFile(set, 2, "c.dat", "third");
  ASSERT_EQ(responses(set, 3).size(), 3u);
  PYLSYNC sync = yix_test::localSync();
  vela_test::FarRequest got;
  bool taken = false;
  for (int poll = 0; poll < 100 && !taken; ++poll)
    taken = vela_test::takeFarRequest(reader, sync, &got, 100);
  ASSERT_TRUE(taken);
  pylCommit(reader, &sync);
  HPYL closing = reader;
  pylTerminate(&closing);
  WUB_XML xml;
  ASSERT_EQ(WUB_XML::initializeXML(), WUB_Success);
  ASSERT_EQ(xml.parseMessage(got.data.data(), static_cast<uint32_t>(got.data.size())), WUB_Success)
      << got.data;
  ASSERT_EQ(xml.getArrayLength("Results.Filelist.File"), 3u) << got.data;
  const std::pair<const char*, const char*> files[] = {
      {"a \"one\".dat", "WUB_FileTransferComplete"},
      {"b<&>.dat", "WUB_OutputFileExists"},
      {"c.dat", "WUB_FileTransferComplete"}};
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(xml.getArrayPosition("Results.Filelist.File", i), WUB_Success);
    const char* value = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(xml.getArrayElementValue("Filename", &value, &length), WUB_Success);
    EXPECT_EQ(std::string(value, length), files[i].first);
    ASSERT_EQ(xml.getArrayElementValue("ReturnCode", &value, &length), WUB_Success);
    EXPECT_EQ(std::string(value, length), files[i].second);
  }
  EXPECT_NE(got.data.find("<Filename>b&lt;&amp;&gt;.dat</Filename>"), std::string::npos)
      << got.data;
}

// A results notification the work queue refuses is not lost with the set:
// the set's record stays stored, and the connector restarted from it tells
// of the set once. The transaction made for the refused notification leaves
// the work queue (kept, each refusal would leave one more there for good).
TEST_F(ServerTransactionTest, ASetWhoseNotificationWasRefusedIsToldOfAfterTheRestart) {
  start({{"ReceiverNotifyResults", "WUBRNOTIFYSVC"}}, true);
  const HPYL reader = vela_test::startFarServer("WUBRNOTIFIED");
  ASSERT_NE(reader, 0u);
  TransferMessages set("SET-REFUSED-0001", 2);
  const WUB_FileDescriptor first = set.descriptor("a.dat");
  sendRequest(set.request(0, first));
  std::vector<std::vector<uint8_t>> tids;
  ASSERT_TRUE(pollUntil([&] { return storedTIDs(set, 0, &tids); }));
  const std::vector<uint8_t> setTid = tids.front();
  std::mutex mutex;
  std::vector<std::vector<uint8_t>> completed;
  ScopedShellHook hook(ShellCall::complete, [&](const unsigned char* tid, bool done) {
    std::lock_guard<std::mutex> lock(mutex);
    if (done) completed.emplace_back(tid, tid + 24);
  });
  std::vector<std::vector<uint8_t>> refused;
  {
    ScopedRequestRefusal refusal(1);
    sendDatagram(set.datagram(0, first, 1, 1, {{"first file"}}));
    sendFile(set, 1, "b.dat", "second file");
    const std::vector<WUB_ReceiveResponse> got = responses(set, 2);
    ASSERT_EQ(got.size(), 2u);
    for (const WUB_ReceiveResponse& r : got) EXPECT_EQ(r.status, WUB_Success) << r.errorValue;
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    EXPECT_EQ(refusal.refused(), 1);
    refused = refusal.refusedTIDs();
  }
  ASSERT_EQ(refused.size(), 1u);
  hook.reset();
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(std::count(completed.begin(), completed.end(), setTid), 0);
    EXPECT_EQ(std::count(completed.begin(), completed.end(), refused.front()), 1);
  }
  std::vector<WUB_Status> restarted;
  ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
    WUB_ServerTransaction::releaseTransactions(&p);
    const std::vector<uint8_t> record = storedRecord(p, setTid.data());
    restarted.push_back(
        WUB_ServerTransaction::createRestartTransaction(&p, record.data(), record.size()));
    WUB_ServerTransaction::endRestoredSets(&p);
  }));
  EXPECT_EQ(restarted, std::vector<WUB_Status>{WUB_Success});
  // Outside transactional mode each file's record went at its end: the
  // set's count alone knows of them.
  expectNotification(reader, {"WUB_RecoveryRecNotFound", "WUB_RecoveryRecNotFound"});
  ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
  EXPECT_EQ(contents(path("a.dat")), "first file");
  EXPECT_EQ(contents(path("b.dat")), "second file");
  std::string extra;
  EXPECT_FALSE(answer(&extra, 5));
  expectNoNotification(reader, 100);
  HPYL closing = reader;
  pylTerminate(&closing);
}

// A datagram storage no transfer record names, with its record and a kept
// datagram (a stop between a receiver's completion of its request and of
// its storage leaves one), is ended by the restart; the storage a restored
// receiver names stays, and its kept datagram ends the file when the rest
// comes.
// The recovery's restart over list with the receivers' handlers only.
WUB_Status receiversRestart(ServerTestPlugIn& p, XactDescTag* list, int32_t count) {
  WUB_Recovery* recovery = p.recovery();
  const WUB_Recovery::RestartHandlers before = recovery->handlers();
  recovery->setHandlers(
      {nullptr,
       [](WUB_PluginBase* plugin, const uint8_t* record, uint32_t length) {
         return WUB_ServerTransaction::createRestartTransaction(plugin, record, length);
       },
       [](WUB_PluginBase* plugin, const uint8_t* record, uint32_t length) {
         return WUB_ServerTransaction::createRestartServer(plugin, record, length);
       },
       &WUB_ServerTransaction::endRestoredSets});
  recovery->storeRestartList(count, list);
  const WUB_Status status = recovery->processRestarts(false);
  recovery->storeRestartList(0, nullptr);
  recovery->setHandlers(before);
  return status;
}

TEST_F(ServerTransactionTest, ARestartEndsTheDatagramStorageNoTransferNames) {
  start();
  TransferMessages set("SET-STORAGE-LEFT-001", 1);
  const WUB_FileDescriptor fd = set.descriptor("kept.dat");
  sendRequest(set.request(0, fd));
  sendDatagram(set.datagram(0, fd, 2, 0, {{"second;"}}));
  std::vector<std::vector<uint8_t>> tids;
  ASSERT_TRUE(pollUntil([&] {
    bool kept = false;
    plugIn().run([&](ServerTestPlugIn& p) {
      const WUB_ServerTransaction* t =
          WUB_ServerTransaction::locateTransaction(&p, "SENDER", set.tid());
      const WUB_VelaFTServer* server = t != nullptr ? t->locateServer(0) : nullptr;
      if (server == nullptr) return;
      const uint8_t* storage = server->transferRecord().datagramStorageTID;
      kept = storage[0] != 0 && p.queryTransactionData(storage, 2) == WUB_Success;
      if (kept)
        tids = {{t->record().transactionTID, t->record().transactionTID + 24},
                {storage, storage + 24},
                {server->requestTID(), server->requestTID() + 24}};
    });
    return kept;
  }));
  std::mutex mutex;
  std::vector<std::vector<uint8_t>> completed;
  ScopedShellHook hook(ShellCall::complete, [&](const unsigned char* tid, bool done) {
    std::lock_guard<std::mutex> lock(mutex);
    if (done) completed.emplace_back(tid, tid + 24);
  });
  std::vector<uint8_t> orphan(24);
  XactDescTag list[4] = {};
  ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
    ASSERT_EQ(p.createOutboundTID(orphan.data()), WUB_Success);
    ASSERT_EQ(p.recovery()->checkpointDatagramStorage(orphan.data()), WUB_Success);
    ASSERT_EQ(p.setTransactionData(orphan.data(), 2, "kept", 4), WUB_Success);
    WUB_ServerTransaction::releaseTransactions(&p);
    // The set, both storages, then the receiver that names its storage.
    const std::vector<uint8_t>* order[] = {&tids[0], &tids[1], &orphan, &tids[2]};
    for (size_t i = 0; i < std::size(list); ++i) {
      std::memcpy(list[i].TID, order[i]->data(), sizeof list[i].TID);
      list[i].Direction = i == 3 ? WUB_RESTART_INBOUND : WUB_RESTART_OUTBOUND;
      list[i].Status = i == 3 ? 6 : 0;
    }
    EXPECT_EQ(receiversRestart(p, list, static_cast<int32_t>(std::size(list))), WUB_Success);
  }));
  hook.reset();
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(std::count(completed.begin(), completed.end(), orphan), 1);
    EXPECT_EQ(std::count(completed.begin(), completed.end(), tids[1]), 0);
  }
  ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
    EXPECT_NE(p.queryTransactionData(tids[1].data(), 2), WUB_UserDataNotFound);
  }));
  sendDatagram(set.datagram(0, fd, 1, 0, {{"first;"}}));
  sendDatagram(set.datagram(0, fd, 3, 3, {{"third"}}));
  const std::vector<WUB_ReceiveResponse> got = responses(set, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].status, WUB_Success) << got[0].errorValue;
  EXPECT_EQ(contents(path("kept.dat")), "first;second;third");
  ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
}

// What a kill leaves around the commit that takes the last datagram of a
// file of a set, just before it or just after it: the stored records of the
// set and of its files then. The connector restarted from them ends the set
// whole, answers each file once as a success and tells of the set once,
// whether the file was the set's last or the set went on.
TEST_F(ServerTransactionTest, ASetKilledAroundTheCommitOfAFilesLastDatagramEndsWhole) {
  start({{"ReceiverNotifyResults", "WUBRNOTIFYSVC"}}, true);
  const HPYL reader = vela_test::startFarServer("WUBRNOTIFIED");
  ASSERT_NE(reader, 0u);
  struct Case {
    const char* tid;
    uint16_t stopFile;
    bool afterCommit;  // else before it: the datagram is still to take
    bool comesAgain;   // the datagram still to take comes again, else the set expires
  };
  // The set that expires comes last: its clock stays ahead.
  const Case cases[] = {{"SET-KILLED-FIRST-B", 0, false, true},
                        {"SET-KILLED-FIRST-A", 0, true, false},
                        {"SET-KILLED-LAST-B1", 1, false, true},
                        {"SET-KILLED-LAST-A1", 1, true, false},
                        {"SET-KILLED-LAST-N1", 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    const std::string tag(c.tid + std::strlen("SET-KILLED-"));
    auto name = [&](uint16_t n) { return tag + "_" + std::to_string(n) + ".dat"; };
    auto data = [](uint16_t n) { return "file " + std::to_string(n); };
    TransferMessages set(c.tid, 2);
    set.requestFlags = kTransactional;
    std::vector<WUB_FileDescriptor> fds;
    for (uint16_t n = 0; n < 2; ++n) fds.push_back(set.descriptor(name(n).c_str()));
    // The stored records' TIDs: the set's, then each file's up to the stop.
    std::vector<std::vector<uint8_t>> tids;
    for (uint16_t n = 0; n <= c.stopFile; ++n) {
      sendRequest(set.request(n, fds[n]));
      ASSERT_TRUE(pollUntil([&] { return storedTIDs(set, n, &tids); }));
      if (n < c.stopFile) sendDatagram(set.datagram(n, fds[n], 1, 1, {{data(n)}}));
    }
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> records;
    std::vector<uint8_t> datagramTID;
    ServerTestPlugIn& plugin = plugIn();
    ScopedCommitHook hook([&](const unsigned char* tid, bool committed) {
      std::lock_guard<std::mutex> lock(mutex);
      if (committed != c.afterCommit || !records.empty() ||
          !endedBy(plugin, set, c.stopFile, tids.back(), tid))
        return;
      datagramTID.assign(tid, tid + 24);
      for (const std::vector<uint8_t>& stored : tids)
        records.push_back(storedRecord(plugin, stored.data()));
    });
    sendDatagram(set.datagram(c.stopFile, fds[c.stopFile], 1, 1, {{data(c.stopFile)}}));
    ASSERT_TRUE(pollUntil([&] {
      std::lock_guard<std::mutex> lock(mutex);
      return !records.empty();
    }));
    hook.reset();
    // Before its commit the datagram's transaction is among those the
    // restart finds unfinished. A file its set goes on after has its final
    // record stored by that commit: before it, its stored record is the one
    // before.
    WUB_TransferRecord stopped{};
    ASSERT_EQ(WUB_DecodeTransferRecord(records.back().data(), records.back().size(), &stopped),
              WUB_Success);
    const bool setGoesOn = c.stopFile + 1 < 2;
    EXPECT_EQ(stopped.transferStatus == WUB_FileTransferComplete, c.afterCommit || !setGoesOn);
    XactDescTag unfinished{};
    std::memcpy(unfinished.TID, datagramTID.data(), sizeof unfinished.TID);
    unfinished.Direction = WUB_RESTART_INBOUND;
    unfinished.Status = 1;
    // This connector goes on past the stop; what a killed one does not do
    // is undone: the records go back as they were, and the notice of a set
    // its last file ended is not counted.
    ASSERT_TRUE(plugIn().run([](ServerTestPlugIn&) {}));
    if (c.stopFile == 1) expectNotification(reader, {});
    std::vector<WUB_Status> restarted;
    ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
      WUB_ServerTransaction::releaseTransactions(&p);
      for (size_t i = 0; i < tids.size(); ++i) restore(p, tids[i], records[i]);
      if (!c.afterCommit) p.recovery()->storeRestartList(1, &unfinished);
      restarted.push_back(WUB_ServerTransaction::createRestartTransaction(
          &p, records.front().data(), records.front().size()));
      for (size_t i = 1; i < records.size(); ++i)
        restarted.push_back(
            WUB_ServerTransaction::createRestartServer(&p, records[i].data(), records[i].size()));
      WUB_ServerTransaction::endRestoredSets(&p);
      p.recovery()->storeRestartList(0, nullptr);
    }));
    EXPECT_EQ(restarted, std::vector<WUB_Status>(records.size(), WUB_Success));
    if (c.comesAgain)
      sendDatagram(set.datagram(c.stopFile, fds[c.stopFile], 1, 1, {{data(c.stopFile)}}));
    else if (!c.afterCommit)
      clockAhead() += 2 * 24 * 3600;
    if (c.stopFile == 0) sendFile(set, 1, name(1).c_str(), data(1));
    const std::vector<WUB_ReceiveResponse> got = responses(set, 2);
    ASSERT_EQ(got.size(), 2u);
    for (const WUB_ReceiveResponse& r : got) EXPECT_EQ(r.status, WUB_Success) << r.errorValue;
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    for (uint16_t n = 0; n < 2; ++n) EXPECT_EQ(contents(path(name(n))), data(n));
    // The set has ended: whatever it sent is there by now.
    std::string extra;
    EXPECT_FALSE(answer(&extra, 5));
    expectNotification(reader, {"WUB_FileTransferComplete", "WUB_FileTransferComplete"});
    expectNoNotification(reader, 100);
  }
  HPYL closing = reader;
  pylTerminate(&closing);
}

// What a kill leaves around the removal of a placed set's records, after
// its results notification: just before, the records of the set and of its
// files; just after, none. The connector restarted from them tells of the
// set again as it ended, a success, or not at all: never as a set whose
// file records are gone, a failure, while its files stand in place.
TEST_F(ServerTransactionTest, ASetKilledAroundTheRemovalOfItsRecordsIsNeverToldOfAsFailed) {
  start({{"ReceiverNotifyResults", "WUBRNOTIFYSVC"}}, true);
  const HPYL reader = vela_test::startFarServer("WUBRNOTIFIED");
  ASSERT_NE(reader, 0u);
  for (const bool after : {false, true}) {
    const std::string tid = after ? "SET-RECORDS-GONE-AFT" : "SET-RECORDS-GONE-BEF";
    SCOPED_TRACE(tid);
    auto name = [&](uint16_t n) { return tid + "_" + std::to_string(n) + ".dat"; };
    TransferMessages set(tid.c_str(), 2);
    set.requestFlags = kTransactional;
    // The stored records' TIDs: the set's, then each file's.
    std::vector<std::vector<uint8_t>> tids;
    const WUB_FileDescriptor first = set.descriptor(name(0).c_str());
    sendRequest(set.request(0, first));
    ASSERT_TRUE(pollUntil([&] { return storedTIDs(set, 0, &tids); }));
    sendDatagram(set.datagram(0, first, 1, 1, {{"file 0"}}));
    const WUB_FileDescriptor second = set.descriptor(name(1).c_str());
    sendRequest(set.request(1, second));
    ASSERT_TRUE(pollUntil([&] { return storedTIDs(set, 1, &tids); }));
    std::mutex mutex;
    bool stopped = false;
    std::vector<std::vector<uint8_t>> records;
    ServerTestPlugIn& plugin = plugIn();
    ScopedShellHook hook(ShellCall::complete, [&](const unsigned char* done, bool completed) {
      std::lock_guard<std::mutex> lock(mutex);
      if (completed != after || stopped) return;
      // The set's record leaves with its files' or after them.
      if (std::memcmp(done, tids.front().data(), tids.front().size()) != 0) return;
      for (const std::vector<uint8_t>& stored : tids)
        records.push_back(after ? std::vector<uint8_t>{} : storedRecord(plugin, stored.data()));
      stopped = true;
    });
    sendDatagram(set.datagram(1, second, 1, 1, {{"file 1"}}));
    ASSERT_TRUE(pollUntil([&] {
      std::lock_guard<std::mutex> lock(mutex);
      return stopped;
    }));
    hook.reset();
    ASSERT_EQ(responses(set, 2).size(), 2u);
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    expectNotification(reader, {"WUB_FileTransferComplete", "WUB_FileTransferComplete"});
    // This connector went on past the stop; what a killed one does not do
    // is undone: the records go back as they were.
    ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
      for (size_t i = 0; i < tids.size(); ++i)
        if (!records[i].empty()) restore(p, tids[i], records[i]);
      if (!records.front().empty())
        WUB_ServerTransaction::createRestartTransaction(&p, records.front().data(),
                                                        records.front().size());
      for (size_t i = 1; i < records.size(); ++i)
        if (!records[i].empty())
          WUB_ServerTransaction::createRestartServer(&p, records[i].data(), records[i].size());
      WUB_ServerTransaction::endRestoredSets(&p);
    }));
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    for (uint16_t n = 0; n < 2; ++n)
      EXPECT_EQ(contents(path(name(n))), "file " + std::to_string(n));
    // Told of again only as it ended, and only from the records of all.
    if (!after)
      expectNotification(reader, {"WUB_FileTransferComplete", "WUB_FileTransferComplete"});
    expectNoNotification(reader, 100);
    std::string answers;
    while (answer(&answers, 5)) {
    }
  }
  HPYL closing = reader;
  pylTerminate(&closing);
}

// The first file of a set outside transactional mode, one datagram of
// data: its request and datagram sent, and the stored records of the set
// and of the file (their TIDs in tids, in that order) taken as a stop at
// stopAt would leave them, just after the call when after, else just
// before it. commit: the datagram's, once the file's record is final;
// complete: the file's request.
void ServerTransactionTest::recordsAtFirstFilesEnd(TransferMessages& set,
                                                   const WUB_FileDescriptor& first,
                                                   const std::string& data, ShellCall stopAt,
                                                   bool after,
                                                   std::vector<std::vector<uint8_t>>* tids,
                                                   std::vector<std::vector<uint8_t>>* records) {
  sendRequest(set.request(0, first));
  ASSERT_TRUE(pollUntil([&] { return storedTIDs(set, 0, tids); }));
  // Shared with the hook: a call under way as the hook goes still finds it.
  struct Stop {
    std::mutex mutex;
    bool stopped = false;
  };
  const auto stop = std::make_shared<Stop>();
  ServerTestPlugIn& plugin = plugIn();
  ScopedShellHook hook(stopAt, [=, &plugin](const unsigned char* tid, bool done) {
    std::lock_guard<std::mutex> lock(stop->mutex);
    if (done != after || stop->stopped) return;
    if (stopAt == ShellCall::complete) {
      if (std::memcmp(tid, tids->back().data(), tids->back().size()) != 0) return;
    } else {
      WUB_TransferRecord file{};
      const std::vector<uint8_t> bytes = storedRecord(plugin, tids->back().data());
      if (WUB_DecodeTransferRecord(bytes.data(), bytes.size(), &file) != WUB_Success ||
          file.transferStatus != WUB_FileTransferComplete ||
          std::memcmp(file.datagramTID, tid, sizeof file.datagramTID) != 0)
        return;
    }
    for (const std::vector<uint8_t>& stored : *tids)
      records->push_back(storedRecord(plugin, stored.data()));
    // A completed transaction is not restarted, whether or not the queue
    // has removed its record yet.
    if (stopAt == ShellCall::complete && after) records->back().clear();
    stop->stopped = true;
  });
  sendDatagram(set.datagram(0, first, 1, 1, {{data}}));
  ASSERT_TRUE(pollUntil([&] {
    std::lock_guard<std::mutex> lock(stop->mutex);
    return stop->stopped;
  }));
}

// What a kill leaves around the end of the first file of a set outside
// transactional mode: at the commit of its last datagram, or just before or
// just after its receiver removes the file's stored record. The connector
// restarted from it ends the set with its last file, not at its expiry, and
// tells of it once; so it does when the sender, too, restarts at that file,
// whether or not existing files may be replaced: the file placed before the
// stop is this transfer's, there once and whole.
class KilledOutsideTransactionalMode : public ServerTransactionTest,
                                       public ::testing::WithParamInterface<bool> {};

TEST_P(KilledOutsideTransactionalMode, ASetKilledAroundTheEndOfAFileEndsWhole) {
  TransferLogHome home("RECEIVER");
  start({{"ReceiverNotifyResults", "WUBRNOTIFYSVC"}, {"OverwriteFiles", GetParam() ? "Y" : "N"}},
        true);
  const HPYL reader = vela_test::startFarServer("WUBRNOTIFIED");
  ASSERT_NE(reader, 0u);
  struct Case {
    const char* tid;
    ShellCall stopAt;  // commit: the datagram's; complete: the file's request
    bool after;        // else before the call
    bool senderRestarts;
    const char* firstCode;  // the first file's result in the notification
  };
  // A file whose stored record is gone is known only by the set's count:
  // its result says so under the request's name, unless the sender sends
  // it again.
  const Case cases[] = {
      {"SET-KILLED-COMMITTED-01", ShellCall::commit, true, false, "WUB_FileTransferComplete"},
      {"SET-KILLED-UNREMOVED-01", ShellCall::complete, false, false, "WUB_FileTransferComplete"},
      {"SET-KILLED-REMOVED-0001", ShellCall::complete, true, false, "WUB_RecoveryRecNotFound"},
      {"SET-KILLED-COMMITTED-S1", ShellCall::commit, true, true, "WUB_FileTransferComplete"},
      {"SET-KILLED-UNREMOVED-S1", ShellCall::complete, false, true, "WUB_FileTransferComplete"},
      {"SET-KILLED-REMOVED-0S01", ShellCall::complete, true, true, "WUB_FileTransferComplete"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    auto name = [&](uint16_t n) { return std::string(c.tid) + "_" + std::to_string(n) + ".dat"; };
    auto data = [](uint16_t n) { return "file " + std::to_string(n); };
    TransferMessages set(c.tid, 2);
    set.requestedFilename = std::string(c.tid) + "_*.dat";
    const WUB_FileDescriptor first = set.descriptor(name(0).c_str());
    std::vector<std::vector<uint8_t>> tids;
    std::vector<std::vector<uint8_t>> records;
    ASSERT_NO_FATAL_FAILURE(
        recordsAtFirstFilesEnd(set, first, data(0), c.stopAt, c.after, &tids, &records));
    // The file was answered before the stop.
    const std::vector<WUB_ReceiveResponse> before = responses(set, 1);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].status, WUB_Success) << before[0].errorValue;
    // This connector goes on past the stop; what a killed one does not do
    // is undone: the records go back as they were.
    std::vector<WUB_Status> restarted;
    ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
      WUB_ServerTransaction::releaseTransactions(&p);
      for (size_t i = 0; i < tids.size(); ++i)
        if (!records[i].empty()) restore(p, tids[i], records[i]);
      restarted.push_back(WUB_ServerTransaction::createRestartTransaction(
          &p, records.front().data(), records.front().size()));
      if (!records.back().empty())
        restarted.push_back(WUB_ServerTransaction::createRestartServer(&p, records.back().data(),
                                                                       records.back().size()));
      WUB_ServerTransaction::endRestoredSets(&p);
    }));
    EXPECT_EQ(restarted, std::vector<WUB_Status>(restarted.size(), WUB_Success));
    size_t answers = 1;
    if (c.senderRestarts) {
      // A sender that did not take the file's answer asks for it again from
      // its start: a restart answer, then the file's completion.
      set.timestamp = 4343;
      sendRequest(set.request(0, set.descriptor(name(0).c_str(), "", WUB_FD_RESTART)));
      sendDatagram(set.datagram(0, first, 1, 1, {{data(0)}}));
      answers += 2;
    }
    sendFile(set, 1, name(1).c_str(), data(1));
    const std::vector<WUB_ReceiveResponse> got = responses(set, answers);
    ASSERT_EQ(got.size(), answers);
    for (const WUB_ReceiveResponse& r : got) EXPECT_EQ(r.status, WUB_Success) << r.errorValue;
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    for (uint16_t n = 0; n < 2; ++n) EXPECT_EQ(contents(path(name(n))), data(n));
    std::string extra;
    EXPECT_FALSE(answer(&extra, 5));
    const bool recorded = std::string(c.firstCode) == "WUB_FileTransferComplete";
    expectNotification(reader, {c.firstCode, "WUB_FileTransferComplete"},
                       {recorded ? name(0) : set.requestedFilename, name(1)});
    expectNoNotification(reader, 100);
  }
  HPYL closing = reader;
  pylTerminate(&closing);
  // Each first file is logged as received once: before the stop.
  stopDispatcher();
  const std::string logged = home.contents();
  for (const Case& c : cases) {
    const std::string line = "Status=WUB_Success Filename=" + std::string(c.tid) + "_0.dat ";
    size_t count = 0;
    for (size_t at = logged.find(line); at != std::string::npos; at = logged.find(line, at + 1))
      ++count;
    EXPECT_EQ(count, 1u) << c.tid << "\n" << logged;
  }
}

INSTANTIATE_TEST_SUITE_P(OverwriteFiles, KilledOutsideTransactionalMode, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Replacing" : "Keeping");
                         });

// A sender's restart of a file whose target is not this transfer's (a file
// put there by hand, or placed by another transfer) still finds the target
// taken: the file fails with 103 and the target keeps its bytes.
TEST_F(ServerTransactionTest, ARestartedFileWhoseTargetIsAnotherTransfersStillFindsItThere) {
  start();
  write(path("by_hand.dat"), "put there by hand");
  TransferMessages other("SET-PLACED-OTHER1", 1);
  sendFile(other, 0, "by_other.dat", "placed by another transfer");
  ASSERT_EQ(responses(other, 1).size(), 1u);
  ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
  struct Target {
    const char* tid;
    const char* name;
    const char* before;
  };
  const Target targets[] = {{"SET-RESTARTS-HAND", "by_hand.dat", "put there by hand"},
                            {"SET-RESTARTS-OTHR", "by_other.dat", "placed by another transfer"}};
  for (const auto& [tid, name, before] : targets) {
    SCOPED_TRACE(name);
    TransferMessages set(tid, 1);
    set.timestamp = 4343;
    const WUB_FileDescriptor fd = set.descriptor(name);
    sendRequest(set.request(0, set.descriptor(name, "", WUB_FD_RESTART)));
    sendDatagram(set.datagram(0, fd, 1, 1, {{"the restarted file"}}));
    const std::vector<WUB_ReceiveResponse> got = responses(set, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].status, WUB_Success) << got[0].errorValue;
    EXPECT_EQ(got[1].status, WUB_OutputFileExists) << got[1].errorValue;
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    EXPECT_EQ(contents(path(name)), before);
  }
}

// A set placed whole and ended, whose answers a stop lost with its records:
// the sender's restart at any of its files finds the file placed by this
// transfer and a set of which nothing else is known. It is not refused as
// a set that lost a file; each file is answered on its own, its bytes not
// written again: the answer says it came whole, and a completion follows
// at once, as the sender may have taken the one of before the stop and
// waits for none. A set of appends too: each target carries the mark its
// file's end left on it. A set placed file by file likewise: a sender that
// took the completion of before the stop ended its request and sends no
// datagram the set would wait for.
TEST_F(ServerTransactionTest, ASetPlacedBeforeTheStopAnswersEachRestartedFileAlone) {
  start();
  struct Case {
    const char* tid;
    uint32_t requestFlags;
    uint32_t flags;
    const char* prefix;
    const char* before;
  };
  const Case cases[] = {
      {"SET-PLACED-BEFORE-STOP-1", kTransactional, 0, "p", ""},
      {"SET-APPENDED-BEFORE-STOP", kTransactional, WUB_FD_APPEND, "a", "kept before: "},
      {"FILES-PLACED-BEFORE-STOP", 0, 0, "f", ""},
      {"TEXT-PLACED-BEFORE-STOP1", 0, WUB_FD_TEXT_MODE, "t", ""}};
  const std::vector<std::string> data = {"first of the set", "second", "third and last"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    const auto name = [&](int i) { return c.prefix + std::to_string(i) + ".dat"; };
    if (c.flags & WUB_FD_APPEND)
      for (int i = 0; i < 3; ++i) std::ofstream(path(name(i))) << c.before;
    TransferMessages set(c.tid, 3);
    set.requestFlags = c.requestFlags;
    for (int i = 0; i < 3; ++i) {
      const WUB_FileDescriptor fd = set.descriptor(name(i).c_str(), "", c.flags);
      sendRequest(set.request(i, fd));
      sendDatagram(set.datagram(i, fd, 1, 1, {{data[i]}}));
    }
    ASSERT_EQ(responses(set, 3).size(), 3u);
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    set.timestamp = 4344;
    // The last file first, as a restarted set asks; then the others.
    for (const int i : {2, 0, 1}) {
      SCOPED_TRACE(i);
      sendRequest(set.request(i, set.descriptor(name(i).c_str(), "", c.flags | WUB_FD_RESTART)));
      const std::vector<WUB_ReceiveResponse> got = responses(set, 2);
      ASSERT_EQ(got.size(), 2u);
      EXPECT_EQ(got[0].header.msgType, WUB_MSG_REQUEST_RESPONSE);
      EXPECT_EQ(got[0].status, WUB_FileTransferComplete) << got[0].errorValue;
      EXPECT_EQ(got[1].header.msgType, WUB_MSG_COMPLETION_RESPONSE);
      EXPECT_EQ(got[1].status, WUB_Success) << got[1].errorValue;
      EXPECT_TRUE(pollUntil([&] { return transactions() == 0; }));
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(contents(path(name(i))), c.before + data[i]);
  }
  EXPECT_EQ(names(),
            (std::vector<std::string>{"a0.dat", "a1.dat", "a2.dat", "f0.dat", "f1.dat", "f2.dat",
                                      "p0.dat", "p1.dat", "p2.dat", "t0.dat", "t1.dat", "t2.dat"}));
}

// A file's request and datagram delivered again after a stop that took the
// records of its placing: a target this transfer placed whole is a repeat,
// answered a success and left as it was; one whose bytes changed since is
// not the sender's file any more, and the file fails with 103. An
// appended file's target carries the mark its end left: its bytes are not
// appended a second time.
TEST_F(ServerTransactionTest, AFileThisTransferPlacedWholeAndDeliveredAgainIsARepeat) {
  start();
  const std::string data = "placed before the stop";
  struct Case {
    const char* tid;
    const char* changedBy;
    WUB_Status answer;
    uint32_t flags;
    const char* before;
  };
  const Case cases[] = {
      {"TRANSACTION-REPEAT-WHOLE", "", WUB_Success, 0, ""},
      {"TRANSACTION-REPEAT-GREW", " and grown", WUB_OutputFileExists, 0, ""},
      {"TRANSACTION-REPEAT-ADDED", "", WUB_Success, WUB_FD_APPEND, "kept before: "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    const std::string name = std::string(c.tid) + ".dat";
    if (c.flags & WUB_FD_APPEND) std::ofstream(path(name)) << c.before;
    TransferMessages set(c.tid, 1);
    WUB_FileDescriptor fd = set.descriptor(name.c_str(), "", c.flags);
    fd.fileSize = static_cast<uint32_t>(data.size());
    const std::string request = set.request(0, fd);
    const std::string datagram = set.datagram(0, fd, 1, 1, {{data}});
    sendRequest(request);
    sendDatagram(datagram);
    ASSERT_EQ(responses(set, 1).size(), 1u);
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    std::ofstream(path(name), std::ios::app) << c.changedBy;
    sendRequest(request);
    sendDatagram(datagram);
    const std::vector<WUB_ReceiveResponse> again = responses(set, 1);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].header.msgType, WUB_MSG_COMPLETION_RESPONSE);
    EXPECT_EQ(again[0].status, c.answer) << again[0].errorValue;
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    EXPECT_EQ(contents(path(name)), c.before + data + c.changedBy);
  }
}

// A datagram of a file this transfer placed, delivered again ahead of its
// request once the records of its placing are gone, while its set goes on
// with another file: its request came before, so the datagram ends the
// file at once, as it stands. Nothing of it is written or kept, and no
// receiver or record of it stays, from which a restart would take the
// placed file up again (a new empty temporary beside it, or the target cut
// back) or for which the set would wait.
TEST_F(ServerTransactionTest, ADatagramOfAPlacedFileDeliveredAgainBeforeItsRequestEndsTheFile) {
  start();
  const std::string data = "placed before the stop";
  const std::string name = "placed_early.dat";
  TransferMessages set("TRANSACTION-REPEAT-EARLY", 2);
  WUB_FileDescriptor fd = set.descriptor(name.c_str());
  fd.fileSize = static_cast<uint32_t>(data.size());
  const std::string first = set.datagram(0, fd, 1, 0, {{data.substr(0, 10)}});
  sendRequest(set.request(0, fd));
  sendDatagram(first);
  sendDatagram(set.datagram(0, fd, 2, 2, {{data.substr(10)}}));
  ASSERT_EQ(responses(set, 1).size(), 1u);
  ASSERT_TRUE(dispatched(3));
  int storedBefore = 0;
  ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn&) { storedBefore = transferRecordStores(); }));
  sendDatagram(first);
  ASSERT_TRUE(dispatched(4));
  int stored = -1;
  bool left = true;
  ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
    const WUB_ServerTransaction* t =
        WUB_ServerTransaction::locateTransaction(&p, "SENDER", set.tid());
    left = t == nullptr || t->locateServer(0) != nullptr;
    stored = transferRecordStores() - storedBefore;
  }));
  EXPECT_FALSE(left);
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(contents(path(name)), data);
  EXPECT_EQ(names(), std::vector<std::string>{name});
}

// A datagram of a placed file delivered again after its set ended (a stop
// between the completion of the set's records and the datagram's take)
// makes a set of nothing else, whose request already came: it is dropped at
// once, the file left as placed and the set never told of a second time
// (left waiting, its expiry told of it again, as failed in transactional
// mode).
TEST_F(ServerTransactionTest, ADatagramOfASetThatEndedPlacedComingAgainIsDropped) {
  start({{"Expiry", "1"}, {"ReceiverNotifyResults", "WUBRNOTIFYSVC"}}, true);
  const HPYL reader = vela_test::startFarServer("WUBRNOTIFIED");
  ASSERT_NE(reader, 0u);
  const std::string data = "placed before the stop";
  const std::string name = "placed_again.dat";
  struct Case {
    const char* tid;
    uint32_t flags;
    bool last;  // the datagram that came again: the file's last, else its first
  };
  const Case cases[] = {{"TRANSACTIONREPEATLAST001", kTransactional, true},
                        {"TRANSACTIONREPEATFIRST01", kTransactional, false},
                        {"SET-REPEAT-LAST-00000001", 0, true},
                        {"SET-REPEAT-FIRST-0000001", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    TransferMessages set(c.tid, 1);
    set.requestFlags = c.flags;
    WUB_FileDescriptor fd = set.descriptor(name.c_str());
    fd.fileSize = static_cast<uint32_t>(data.size());
    const std::string first = set.datagram(0, fd, 1, 0, {{data.substr(0, 10)}});
    const std::string last = set.datagram(0, fd, 2, 2, {{data.substr(10)}});
    sendRequest(set.request(0, fd));
    sendDatagram(first);
    sendDatagram(last);
    ASSERT_EQ(responses(set, 1).size(), 1u);
    expectNotification(reader, {});
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    const int before = plugIn().dispatched();
    sendDatagram(c.last ? last : first);
    ASSERT_TRUE(dispatched(before + 1));
    EXPECT_EQ(transactions(), 0u);
    clockAhead() += 61;
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    EXPECT_EQ(contents(path(name)), data);
    EXPECT_EQ(names(), std::vector<std::string>{name});
    expectNoNotification(reader, 20);
    std::string extra;
    EXPECT_FALSE(answer(&extra, 5));
    std::filesystem::remove(path(name));
  }
  HPYL closing = reader;
  pylTerminate(&closing);
}

// A file that appears under a target's name after the target was checked
// keeps the set from its place. The last file's completion, the answer
// the requester waits for, tells of it, and the set leaves nothing behind.
TEST_F(ServerTransactionTest, ATargetThatAppearsBeforeItsSetEndsFailsTheSetInItsLastAnswer) {
  start();
  struct Case {
    const char* tid;
    const char* first;
    const char* second;
    const char* appearing;
  };
  const Case cases[] = {{"SET-APPEARS-FIRST", "a1.dat", "b1.dat", "a1.dat"},
                        {"SET-APPEARS-LAST1", "a2.dat", "b2.dat", "b2.dat"}};
  std::vector<std::string> left;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appearing);
    TransferMessages set(c.tid, 2);
    set.requestFlags = kTransactional;
    const int before = plugIn().dispatched();
    sendFile(set, 0, c.first, "first file");
    const WUB_FileDescriptor second = set.descriptor(c.second);
    sendRequest(set.request(1, second));
    // The second target was checked, and its temporary file opened.
    ASSERT_TRUE(dispatched(before + 3));
    write(path(c.appearing), "appeared meanwhile");
    sendDatagram(set.datagram(1, second, 1, 1, {{"second file"}}));
    const std::vector<WUB_ReceiveResponse> got = responses(set, 2);
    ASSERT_EQ(got.size(), 2u);
    // The first file waited for the set and goes with it.
    EXPECT_EQ(got[0].status, WUB_OutputFileDeleted);
    EXPECT_EQ(got[1].status, WUB_OutputFileExists);
    EXPECT_NE(std::string(got[1].errorValue).find(c.appearing), std::string::npos)
        << got[1].errorValue;
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    left.push_back(c.appearing);
    EXPECT_EQ(names(), left);
    EXPECT_EQ(contents(path(c.appearing)), "appeared meanwhile");
  }
}

// What a synced file holds: opened again through its descriptor (a file
// made ahead is open for writing only, and has no name of its own).
// The descriptors this process holds on the temporary in folder whose name
// ends with suffix (a file made ahead and named later keeps no name in
// /proc: its inode tells).
int descriptorsOn(const std::string& folder, const char* suffix) {
  struct stat temporary {};
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().string().ends_with(suffix)) stat(entry.path().c_str(), &temporary);
  int count = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    struct stat st {};
    if (temporary.st_ino != 0 && stat(fd.path().c_str(), &st) == 0 &&
        st.st_ino == temporary.st_ino && st.st_dev == temporary.st_dev)
      ++count;
  }
  return count;
}

std::string heldBy(int fd) {
  std::ifstream in("/proc/self/fd/" + std::to_string(fd), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file that waits for its set is synced off the receiver's thread while
// the next files come; the set's last file is synced on it. The set's end
// waits for every sync: one that failed fails the whole set, nothing placed.
TEST_F(ServerTransactionTest, TheSetsEndWaitsForItsFilesSyncsAndFailsWithOne) {
  start();
  struct Case {
    const char* tid;
    const char* failing;  // the file whose sync fails, or none
  };
  const Case cases[] = {{"SET-SYNCS-ALL-GOOD", nullptr},
                        {"SET-SYNCS-ONE-FAIL", "first"},
                        {"SET-SYNCS-TWO-FAIL", "second"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> syncs;
    const ScopedWrapHook<SyncSignature> hook(dataSyncHook(), [&](int fd) {
      const std::string held = heldBy(fd);
      const size_t word = held.find(' ');
      if (word == std::string::npos || held.substr(word) != " file") return 0;
      std::lock_guard<std::mutex> lock(mutex);
      syncs.emplace_back(held.substr(0, word), std::this_thread::get_id());
      return c.failing != nullptr && held.substr(0, word) == c.failing ? EIO : 0;
    });
    TransferMessages set(c.tid, 3);
    set.requestFlags = kTransactional;
    sendFile(set, 0, "a.dat", "first file");
    sendFile(set, 1, "b.dat", "second file");
    sendFile(set, 2, "c.dat", "third file");
    const std::vector<WUB_ReceiveResponse> got = responses(set, 3);
    ASSERT_EQ(got.size(), 3u);
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    std::thread::id receiver;
    plugIn().run([&](ServerTestPlugIn&) { receiver = std::this_thread::get_id(); });
    {
      std::lock_guard<std::mutex> lock(mutex);
      ASSERT_EQ(syncs.size(), 3u);
      std::sort(syncs.begin(), syncs.end());  // first, second, third
      EXPECT_EQ(syncs[0].first, "first");
      EXPECT_NE(syncs[0].second, receiver);
      EXPECT_NE(syncs[1].second, receiver);
      EXPECT_EQ(syncs[2].first, "third");
      EXPECT_EQ(syncs[2].second, receiver);
    }
    if (c.failing == nullptr) {
      for (const WUB_ReceiveResponse& r : got) EXPECT_EQ(r.status, WUB_Success);
      EXPECT_EQ(names(), (std::vector<std::string>{"a.dat", "b.dat", "c.dat"}));
      EXPECT_EQ(contents(path("b.dat")), "second file");
      for (const char* name : {"a.dat", "b.dat", "c.dat"}) std::filesystem::remove(path(name));
      continue;
    }
    // The two files that waited go with the set; the last answer says why.
    EXPECT_EQ(got[0].status, WUB_OutputFileDeleted);
    EXPECT_EQ(got[1].status, WUB_OutputFileDeleted);
    EXPECT_EQ(got[2].status, WUB_FileIOError);
    const std::string failed = std::string(c.failing) == "first" ? "a.dat" : "b.dat";
    EXPECT_NE(std::string(got[2].errorValue).find(failed), std::string::npos) << got[2].errorValue;
    EXPECT_EQ(names(), std::vector<std::string>{});
  }
}

// A plug-in that ends releases its sets. The sync of a waiting file that no
// thread has begun (both are busy) is not done: its descriptor of the file
// goes at once, and a failure of the file's writes stays for the restart's
// own sync of the file to report, not taken by a sync nobody waits for.
TEST_F(ServerTransactionTest, AReleasedSetsSyncThatNoThreadBeganIsNotDone) {
  start();
  std::mutex mutex;
  std::condition_variable moved;
  int held = 0;
  int gone = 0;
  bool go = false;
  std::vector<std::string> synced;
  const ScopedWrapHook<SyncSignature> hook(dataSyncHook(), [&](int fd) {
    const std::string data = heldBy(fd);
    std::unique_lock<std::mutex> lock(mutex);
    synced.push_back(data);
    if (data != "first file" && data != "second file") return 0;
    ++held;
    moved.wait(lock, [&] { return go; });
    ++gone;
    return 0;
  });
  const auto release = [&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      go = true;
    }
    moved.notify_all();
  };
  const auto openOnThird = [&] { return descriptorsOn(path(""), "_2.part"); };
  TransferMessages set("SET-SYNC-RELEASED", 4);
  set.requestFlags = kTransactional;
  sendFile(set, 0, "a.dat", "first file");
  sendFile(set, 1, "b.dat", "second file");
  sendFile(set, 2, "c.dat", "third file");
  const bool busy = pollUntil([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return held == 2;
  });
  // The third file written whole, its sync queued behind the two held.
  const bool queued =
      busy && pollUntil([&] {
        bool ended = false;
        plugIn().run([&](ServerTestPlugIn& p) {
          const WUB_ServerTransaction* t =
              WUB_ServerTransaction::locateTransaction(&p, "SENDER", set.tid());
          const WUB_VelaFTServer* server = t != nullptr ? t->locateServer(2) : nullptr;
          ended = server != nullptr &&
                  server->transferRecord().transferStatus == WUB_FileTransferComplete;
        });
        return ended;
      });
  const int before = openOnThird();
  plugIn().run([](ServerTestPlugIn& p) { WUB_ServerTransaction::releaseTransactions(&p); });
  const int after = openOnThird();
  release();
  // The held syncs leave the hook before what it uses goes.
  EXPECT_TRUE(pollUntil([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return gone == held;
  }));
  ASSERT_TRUE(busy);
  ASSERT_TRUE(queued);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0);
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(std::count(synced.begin(), synced.end(), "third file"), 0);
}

// A released set's sync that a thread had begun goes on, and the failure of
// the file's writes it meets (the kernel tells it once) has nobody to hear
// it: the restart's own sync of the file still reports it, so the set fails
// and nothing of it is placed.
TEST_F(ServerTransactionTest, AFailureARunningSyncOfAReleasedSetMetFailsTheRestartedSet) {
  start();
  std::mutex mutex;
  std::condition_variable moved;
  bool held = false;
  bool go = false;
  const ScopedWrapHook<SyncSignature> hook(dataSyncHook(), [&](int fd) {
    if (heldBy(fd) != "first file") return 0;
    std::unique_lock<std::mutex> lock(mutex);
    if (held) return 0;
    held = true;
    moved.notify_all();
    moved.wait(lock, [&] { return go; });
    return EIO;
  });
  const auto openOnFirst = [&] { return descriptorsOn(path(""), "_0.part"); };
  TransferMessages set("SET-SYNC-RUNNING", 2);
  set.requestFlags = kTransactional;
  const WUB_FileDescriptor first = set.descriptor("a.dat");
  sendRequest(set.request(0, first));
  sendDatagram(set.datagram(0, first, 1, 1, {{"first file"}}));
  std::vector<std::vector<uint8_t>> tids;
  std::vector<std::vector<uint8_t>> records;
  const bool stored = firstFileStored(set, &tids, &records);
  const bool running = pollUntil([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return held;
  });
  plugIn().run([](ServerTestPlugIn& p) { WUB_ServerTransaction::releaseTransactions(&p); });
  {
    std::lock_guard<std::mutex> lock(mutex);
    go = true;
  }
  moved.notify_all();
  ASSERT_TRUE(stored);
  ASSERT_TRUE(running);
  // The held sync ended: its descriptor of the file is gone.
  ASSERT_TRUE(pollUntil([&] { return openOnFirst() == 0; }));
  std::thread::id receiver;
  restartSet(tids, records, &receiver);
  sendFile(set, 1, "b.dat", "second file");
  const std::vector<WUB_ReceiveResponse> got = responses(set, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].status, WUB_FileIOError) << got[1].errorValue;
  EXPECT_NE(std::string(got[1].errorValue).find("a.dat"), std::string::npos) << got[1].errorValue;
  ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
  EXPECT_EQ(names(), std::vector<std::string>{});
}

// A set's file appended to its target has no temporary to place, yet its
// sync is the set's too: one that failed fails the set.
TEST_F(ServerTransactionTest, AnAppendedFilesFailedSyncFailsItsSet) {
  start();
  const ScopedWrapHook<SyncSignature> hook(
      dataSyncHook(), [&](int fd) { return heldBy(fd) == "first file" ? EIO : 0; });
  TransferMessages set("SET-SYNCS-APPENDED", 2);
  set.requestFlags = kTransactional;
  const WUB_FileDescriptor appended = set.descriptor("a.dat", "", WUB_FD_APPEND);
  sendRequest(set.request(0, appended));
  sendDatagram(set.datagram(0, appended, 1, 1, {{"first file"}}));
  sendFile(set, 1, "b.dat", "second file");
  const std::vector<WUB_ReceiveResponse> got = responses(set, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].status, WUB_FileIOError);
  EXPECT_NE(std::string(got[1].errorValue).find("a.dat"), std::string::npos) << got[1].errorValue;
  EXPECT_NE(got[0].status, WUB_Success);
}

// A file restored by a restart may have been written by a receiver killed
// before its sync ended: the set's end syncs it again, through its folder,
// before it places it or tells of it. So it does a file appended to in
// place, which has no temporary to place.
TEST_F(ServerTransactionTest, ARestoredFileIsSyncedAgainBeforeItsSetPlacesIt) {
  start();
  struct Case {
    const char* tid;
    uint32_t flags;
  };
  const Case cases[] = {{"T-SYNCS-RESTORED", 0}, {"T-SYNCS-RESTORED-APPEND", WUB_FD_APPEND}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    std::mutex mutex;
    std::vector<std::thread::id> synced;
    const ScopedWrapHook<SyncSignature> hook(dataSyncHook(), [&](int fd) {
      if (heldBy(fd) != "first file") return 0;
      std::lock_guard<std::mutex> lock(mutex);
      synced.push_back(std::this_thread::get_id());
      return 0;
    });
    const auto syncs = [&] {
      std::lock_guard<std::mutex> lock(mutex);
      return synced.size();
    };
    TransferMessages set(c.tid, 2);
    set.requestFlags = kTransactional;
    const WUB_FileDescriptor first = set.descriptor("a.dat", "", c.flags);
    sendRequest(set.request(0, first));
    sendDatagram(set.datagram(0, first, 1, 1, {{"first file"}}));
    std::vector<std::vector<uint8_t>> tids;
    std::vector<std::vector<uint8_t>> records;
    ASSERT_TRUE(firstFileStored(set, &tids, &records));
    // The sync started as the file ended runs on a thread of its own and
    // may come after the stop: only those after the restart count.
    ASSERT_TRUE(pollUntil([&] { return syncs() == 1; }));
    {
      std::lock_guard<std::mutex> lock(mutex);
      synced.clear();
    }
    std::thread::id receiver;
    restartSet(tids, records, &receiver);
    sendFile(set, 1, "b.dat", "second file");
    const std::vector<WUB_ReceiveResponse> got = responses(set, 2);
    ASSERT_EQ(got.size(), 2u);
    for (const WUB_ReceiveResponse& r : got) EXPECT_EQ(r.status, WUB_Success) << r.errorValue;
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    EXPECT_EQ(names(), (std::vector<std::string>{"a.dat", "b.dat"}));
    EXPECT_EQ(contents(path("a.dat")), "first file");
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(synced, std::vector<std::thread::id>{receiver});
    }
    for (const char* name : {"a.dat", "b.dat"}) std::filesystem::remove(path(name));
  }
}

// A set's file appended to a target that held bytes, rebuilt by a restart
// after it was written whole: when the set then fails, the target is cut
// back to what it held before the transfer, no further.
TEST_F(ServerTransactionTest, ARestoredAppendedFileOfAFailedSetKeepsWhatItsTargetHeld) {
  start();
  write(path("a.dat"), "held before;");
  write(path("b.dat"), "in the way");
  TransferMessages set("T-APPEND-RESTORED-FAILS", 2);
  set.requestFlags = kTransactional;
  const WUB_FileDescriptor first = set.descriptor("a.dat", "", WUB_FD_APPEND);
  sendRequest(set.request(0, first));
  sendDatagram(set.datagram(0, first, 1, 1, {{"first file"}}));
  std::vector<std::vector<uint8_t>> tids;
  std::vector<std::vector<uint8_t>> records;
  ASSERT_TRUE(firstFileStored(set, &tids, &records));
  std::thread::id receiver;
  restartSet(tids, records, &receiver);
  sendFile(set, 1, "b.dat", "second file");
  const std::vector<WUB_ReceiveResponse> got = responses(set, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].status, WUB_OutputFileExists);
  ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
  EXPECT_EQ(contents(path("a.dat")), "held before;");
  EXPECT_EQ(contents(path("b.dat")), "in the way");
}

TEST_F(ServerTransactionTest, WithoutTransactionalModeTheWrittenFilesStay) {
  start();
  write(path("b.dat"), "existed before");
  TransferMessages set("SET-NOT-ALL-NONE1", 3);
  sendFile(set, 0, "a.dat", "first file");
  sendFile(set, 1, "b.dat", "second file");
  sendFile(set, 2, "c.dat", "third file");
  ASSERT_TRUE(dispatched(6));
  ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
  EXPECT_EQ(names(), (std::vector<std::string>{"a.dat", "b.dat", "c.dat"}));
  EXPECT_EQ(contents(path("a.dat")), "first file");
  EXPECT_EQ(contents(path("b.dat")), "existed before");
}

TEST_F(ServerTransactionTest, AnErrorNoticeDeletesTheSetAndAnswersEachDeletion) {
  std::optional<vela_test::TraceCapture> trace(std::in_place);
  start();
  TransferMessages set("SET-ERROR-NOTICE1", 3);
  set.requestFlags = kTransactional;
  sendFile(set, 0, "a.dat", "first file");
  sendFile(set, 1, "b.dat", "second file");
  ASSERT_TRUE(dispatched(4));
  ASSERT_EQ(transactions(), 1u);
  sendDatagram(set.request(0, set.descriptor(""), WUB_MSG_ERROR_DELETE));
  ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
  EXPECT_TRUE(names().empty());
  // Each file's completion and then its deletion reach the far sender.
  std::multiset<uint16_t> types;
  for (const WUB_ReceiveResponse& r : responses(set, 4)) types.insert(r.header.msgType);
  EXPECT_EQ(types,
            (std::multiset<uint16_t>{WUB_MSG_COMPLETION_RESPONSE, WUB_MSG_COMPLETION_RESPONSE,
                                     WUB_MSG_DELETE_RESPONSE, WUB_MSG_DELETE_RESPONSE}));
  // The lines are read once no thread writes them any more.
  stopDispatcher();
  int deletes = 0;
  for (const std::string& line : trace->lines())
    if (line.find("Sending Delete Response to \"SENDER\"") != std::string::npos) ++deletes;
  EXPECT_EQ(deletes, 2);
}

// The folder of a file written for the set is swapped for a link to a
// folder outside, holding a file of the same name, before the sender's
// notice: the deletion does not follow the link.
TEST_F(ServerTransactionTest, AnErrorNoticeDeletesNothingThroughALinkPutInThePath) {
  std::string pattern = "/tmp/wubrcv-outside-XXXXXX";
  const std::string outside = mkdtemp(pattern.data());
  start({{"RelativePaths", "Y"}});
  std::filesystem::create_directory(path("sub"));
  TransferMessages set("SET-ERROR-NOTICE-LINK", 2);
  set.requestFlags = kTransactional;
  const WUB_FileDescriptor fd = set.descriptor("a.dat", "sub");
  sendRequest(set.request(0, fd));
  sendDatagram(set.datagram(0, fd, 1, 1, {{"first file"}}));
  ASSERT_TRUE(dispatched(2));
  std::vector<std::string> written;
  ASSERT_TRUE(pollUntil([&] {
    written.clear();
    for (const auto& entry : std::filesystem::directory_iterator(path("sub")))
      written.push_back(entry.path().filename().string());
    return written.size() == 1;
  }));
  ASSERT_EQ(0, ::rename(path("sub").c_str(), path("sub.real").c_str()));
  ASSERT_EQ(0, symlink(outside.c_str(), path("sub").c_str()));
  const std::string bystander = outside + "/" + written[0];
  write(bystander, "not the set's");
  sendDatagram(set.request(0, set.descriptor(""), WUB_MSG_ERROR_DELETE));
  ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
  EXPECT_EQ(contents(bystander), "not the set's");
  std::filesystem::remove_all(outside);
}

// A set the sender's notice ended, whose notification the work queue
// refused, keeps its records with that end in them; the connector restarted
// from them tells of the set once, at once, with the sender's error, and
// removes nothing a second time that the sender would hear of: each file's
// completion and deletion reached it once. A datagram of the set that
// comes after the restart starts nothing. A record written without the
// end (as before it was kept) still restores: the set is told of at its
// expiry.
struct NoticedRestart {
  const char* name;
  bool endKept;      // the record as the notice left it, else without its end
  const char* told;  // the notification's ReturnCode
};

void PrintTo(const NoticedRestart& c, std::ostream* os) { *os << c.name; }

class NoticedSetRestart : public ServerTransactionTest,
                          public ::testing::WithParamInterface<NoticedRestart> {};

TEST_P(NoticedSetRestart, IsToldOfOnceAndAnswersNoDeletionTwice) {
  const NoticedRestart& c = GetParam();
  start({{"Expiry", "1"}, {"ReceiverNotifyResults", "WUBRNOTIFYSVC"}}, true);
  const HPYL reader = vela_test::startFarServer("WUBRNOTIFIED");
  ASSERT_NE(reader, 0u);
  TransferMessages set("SET-NOTICE-REFUSED01", 3);
  set.requestFlags = kTransactional;
  sendFile(set, 0, "a.dat", "first file");
  sendFile(set, 1, "b.dat", "second file");
  std::vector<std::vector<uint8_t>> tids;
  ASSERT_TRUE(pollUntil([&] { return storedTIDs(set, 0, &tids); }));
  ASSERT_TRUE(pollUntil([&] { return storedTIDs(set, 1, &tids); }));
  ASSERT_TRUE(dispatched(4));
  {
    ScopedRequestRefusal refusal(1);
    sendDatagram(set.request(0, set.descriptor(""), WUB_MSG_ERROR_DELETE));
    ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
    EXPECT_EQ(refusal.refused(), 1);
  }
  std::multiset<uint16_t> types;
  for (const WUB_ReceiveResponse& r : responses(set, 4)) types.insert(r.header.msgType);
  EXPECT_EQ(types,
            (std::multiset<uint16_t>{WUB_MSG_COMPLETION_RESPONSE, WUB_MSG_COMPLETION_RESPONSE,
                                     WUB_MSG_DELETE_RESPONSE, WUB_MSG_DELETE_RESPONSE}));
  EXPECT_TRUE(names().empty());
  // A restarted process remembers no given-up set of its own: as many
  // others as it keeps push this one out.
  for (int i = 0; i < 1024; ++i) {
    char other[32] = {};
    std::snprintf(other, sizeof other, "OTHER-GIVEN-UP-%09d", i % 1000000000);
    WUB_NoteGivenUpSet("SENDER", reinterpret_cast<const uint8_t*>(other));
  }
  ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
    WUB_ServerTransaction::releaseTransactions(&p);
    std::vector<uint8_t> record = storedRecord(p, tids[0].data());
    ASSERT_EQ(record.size(), WUB_TRANSACTION_RECORD_SIZE);
    WUB_TransactionRecord stored;
    ASSERT_EQ(WUB_DecodeTransactionRecord(record.data(), record.size(), &stored), WUB_Success);
    EXPECT_TRUE(stored.flags & WUB_SET_GIVEN_UP);
    if (!c.endKept) {
      // The last record before the notice: both files posted, no end.
      stored.flags &= ~WUB_SET_GIVEN_UP;
      stored.filesPosted = 2;
      WUB_EncodeTransactionRecord(stored, record.data());
    }
    EXPECT_EQ(WUB_ServerTransaction::createRestartTransaction(&p, record.data(), record.size()),
              WUB_Success);
    for (size_t i = 1; i < tids.size(); ++i) {
      const std::vector<uint8_t> file = storedRecord(p, tids[i].data());
      ASSERT_FALSE(file.empty());
      WUB_ServerTransaction::createRestartServer(&p, file.data(), file.size());
    }
    WUB_ServerTransaction::endRestoredSets(&p);
  }));
  if (!c.endKept) {
    EXPECT_EQ(transactions(), 1u);
    clockAhead() += 61;
  }
  ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
  vela_test::FarRequest notified;
  WUB_XML xml;
  ASSERT_NO_FATAL_FAILURE(takeNotification(reader, &xml, &notified));
  const char* code = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(xml.getStringValue("Results.ReturnCode", &code, &length), WUB_Success);
  EXPECT_EQ(std::string(code, length), c.told) << notified.data;
  if (c.endKept) {
    const WUB_FileDescriptor last = set.descriptor("c.dat");
    sendDatagram(set.datagram(2, last, 1, 1, {{"third file"}}));
    ASSERT_TRUE(dispatched(6));
    EXPECT_EQ(transactions(), 0u);
  }
  std::string extra;
  EXPECT_FALSE(answer(&extra, 5));
  expectNoNotification(reader, 20);
  EXPECT_TRUE(names().empty());
  HPYL closing = reader;
  pylTerminate(&closing);
}

INSTANTIATE_TEST_SUITE_P(Records, NoticedSetRestart,
                         ::testing::Values(NoticedRestart{"EndKept", true, "WUB_ClientError"},
                                           NoticedRestart{"WrittenWithoutItsEnd", false,
                                                          "WUB_RequestExpired"}),
                         [](const ::testing::TestParamInfo<NoticedRestart>& info) {
                           return std::string(info.param.name);
                         });

// The sender's error notice names the files it announced, the last one
// perhaps cut short. Wherever in the set it comes, transactional or not, no
// temporary file stays once the set has ended, and outside a transaction
// each file received whole keeps its name; a datagram of the set that comes
// after the notice starts nothing.
struct NoticeOrder {
  const char* name;
  bool transactional;
  // The set's messages before the notice: (file number, datagram number,
  // datagram count), datagram 0 for the file's request.
  std::vector<std::array<uint16_t, 3>> before;
  std::vector<std::string> kept;
  // Datagrams of the set after the notice, in the same form.
  std::vector<std::array<uint16_t, 3>> after = {};
};

void PrintTo(const NoticeOrder& c, std::ostream* os) { *os << c.name; }

class ErrorNoticeOrder : public ServerTransactionTest,
                         public ::testing::WithParamInterface<NoticeOrder> {};

TEST_P(ErrorNoticeOrder, NoTemporaryFileStaysAfterTheSetsEnd) {
  const NoticeOrder& c = GetParam();
  start();
  TransferMessages set("SET-NOTICE-ORDER1", 3);
  if (c.transactional) set.requestFlags = kTransactional;
  const char* targets[] = {"a.dat", "b.dat", "c.dat"};
  const auto send = [&](const std::vector<std::array<uint16_t, 3>>& steps) {
    for (const auto& [file, n, count] : steps) {
      const WUB_FileDescriptor fd = set.descriptor(targets[file]);
      if (n == 0)
        sendRequest(set.request(file, fd));
      else
        sendDatagram(set.datagram(file, fd, n, count, {{"part " + std::to_string(n) + ";"}}));
    }
  };
  send(c.before);
  ASSERT_TRUE(dispatched(static_cast<int>(c.before.size())));
  // The notice counts the files up to the last one announced.
  const uint16_t announced = static_cast<uint16_t>(c.before.back()[0] + 1);
  TransferMessages notice("SET-NOTICE-ORDER1", announced);
  notice.requestFlags = set.requestFlags;
  sendDatagram(notice.request(static_cast<uint16_t>(announced - 1), notice.descriptor(""),
                              WUB_MSG_ERROR_DELETE));
  ASSERT_TRUE(dispatched(static_cast<int>(c.before.size()) + 1));
  send(c.after);
  ASSERT_TRUE(dispatched(static_cast<int>(c.before.size() + 1 + c.after.size())));
  ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
  EXPECT_EQ(names(), c.kept);
  for (const std::string& kept : c.kept) EXPECT_EQ(contents(path(kept)), "part 1;") << kept;
}

using Steps = std::vector<std::array<uint16_t, 3>>;
const Steps kFirstWhole = {{0, 0, 0}, {0, 1, 1}};
const Steps kSecondAnnounced = {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}};
const Steps kSecondCut = {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 2}};
const Steps kThirdCut = {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 1}, {2, 0, 0}, {2, 1, 2}};
const Steps kSecondsFirstDatagram = {{1, 1, 2}};
const Steps kSecondsLastDatagram = {{1, 2, 2}};

INSTANTIATE_TEST_SUITE_P(
    Orders, ErrorNoticeOrder,
    ::testing::Values(NoticeOrder{"AfterTheFirstFile", false, kFirstWhole, {"a.dat"}},
                      NoticeOrder{"AfterTheFirstFileInATransaction", true, kFirstWhole, {}},
                      NoticeOrder{"AtTheSecondRequest", false, kSecondAnnounced, {"a.dat"}},
                      NoticeOrder{"AtTheSecondRequestInATransaction", true, kSecondAnnounced, {}},
                      NoticeOrder{"InsideTheSecondFile", false, kSecondCut, {"a.dat"}},
                      NoticeOrder{"InsideTheSecondFileInATransaction", true, kSecondCut, {}},
                      NoticeOrder{"InsideTheThirdFile", false, kThirdCut, {"a.dat", "b.dat"}},
                      NoticeOrder{"InsideTheThirdFileInATransaction", true, kThirdCut, {}},
                      NoticeOrder{"BeforeTheSecondFilesDatagrams",
                                  false,
                                  kSecondAnnounced,
                                  {"a.dat"},
                                  kSecondsFirstDatagram},
                      NoticeOrder{"BeforeTheSecondFilesDatagramsInATransaction",
                                  true,
                                  kSecondAnnounced,
                                  {},
                                  kSecondsFirstDatagram},
                      NoticeOrder{"BeforeTheSecondFilesLastDatagram",
                                  false,
                                  kSecondCut,
                                  {"a.dat"},
                                  kSecondsLastDatagram}),
    [](const ::testing::TestParamInfo<NoticeOrder>& info) { return std::string(info.param.name); });

TEST_F(ServerTransactionTest, ALoadBalanceProbeIsAnsweredAndLeavesNoTransaction) {
  start();
  TransferMessages set("SET-LOAD-BALANCE1", 1);
  sendRequest(
      set.request(0, set.descriptor("", "", WUB_FD_LOAD_BALANCE), WUB_MSG_LOAD_BALANCE_REQUEST));
  const std::vector<WUB_ReceiveResponse> got = responses(set, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].header.msgType, WUB_MSG_LOAD_BALANCE_RESPONSE);
  EXPECT_STREQ(got[0].targetBE, "RECEIVER");
  EXPECT_TRUE(pollUntil([&] { return transactions() == 0; }));
}

TEST_F(ServerTransactionTest, AnExpiredTransactionIsCancelledAtTheNextDispatchRound) {
  start({{"Expiry", "1"}});
  TransferMessages set("SET-EXPIRES-00001", 2);
  const WUB_FileDescriptor fd = set.descriptor("a.dat");
  sendRequest(set.request(0, fd));
  ASSERT_TRUE(dispatched(1));
  ASSERT_EQ(transactions(), 1u);
  clockAhead() += 61;
  EXPECT_TRUE(pollUntil([&] { return transactions() == 0; }));
}

// Outside transactional mode an expired set keeps the files it placed; a
// file that never came whole leaves no temporary file behind.
TEST_F(ServerTransactionTest, AnExpiredSetLeavesNoTemporaryOfAnUnfinishedFile) {
  start({{"Expiry", "1"}});
  TransferMessages set("SET-EXPIRES-00002", 2);
  const WUB_FileDescriptor a = set.descriptor("a.dat");
  const WUB_FileDescriptor b = set.descriptor("b.dat");
  sendRequest(set.request(0, a));
  sendDatagram(set.datagram(0, a, 1, 1, {{"part 1;"}}));
  sendRequest(set.request(1, b));
  sendDatagram(set.datagram(1, b, 1, 2, {{"part 1;"}}));
  ASSERT_TRUE(dispatched(4));
  ASSERT_EQ(transactions(), 1u);
  clockAhead() += 61;
  EXPECT_TRUE(pollUntil([&] { return transactions() == 0; }));
  EXPECT_EQ(names(), std::vector<std::string>{"a.dat"});
}

// A machine stop lost the take of a set's second file, and its record,
// while its empty temporary stayed on the disk. The sender's restart at the
// third file is refused (the second never came whole) and the set ends
// failed: every temporary of the set goes, also the one no record names.
TEST_F(ServerTransactionTest, ASetRefusedAtItsRestartLeavesNoTemporaryOfALostFile) {
  start();
  TransferMessages set("TRANSACTIONLOSTSTOP00001", 3);
  set.requestFlags = kTransactional;
  sendFile(set, 0, "a.dat", "first file");
  ASSERT_TRUE(dispatched(2));
  // What the lost file had begun: its temporary, named by no record.
  const std::string lost = path(".wub_TRANSACTIONLOSTSTOP00001_1.part");
  write(lost, "");
  const WUB_FileDescriptor c = set.descriptor("c.dat", "", WUB_FD_RESTART);
  sendRequest(set.request(2, c));
  const std::vector<WUB_ReceiveResponse> got = responses(set, 1);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().status, WUB_RestartValidationError);
  EXPECT_TRUE(pollUntil([&] { return transactions() == 0; }));
  EXPECT_EQ(names(), std::vector<std::string>{});
}

TEST_F(ServerTransactionTest, ATransferRecordWithoutItsTransactionIsDiscarded) {
  start();
  WUB_Status restarted = WUB_Success;
  int completeAgain = 0;
  ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
    uint8_t requestTID[24] = {};
    ASSERT_EQ(p.createOutboundTID(requestTID), WUB_Success);
    WUB_TransferRecord record{};
    record.version = WUB_RECOVERY_VERSION;
    record.recordType = WUB_TRANSFER_RECORD_TYPE;
    record.recordLength = WUB_TRANSFER_RECORD_SIZE;
    std::memcpy(record.requestTID, requestTID, 24);
    std::strcpy(record.trans.businessService, "NOBODY");
    std::memcpy(record.trans.tid, "NO-SUCH-TRANSACTION-0001", 24);
    record.restartRecordIndex = -1;
    std::vector<uint8_t> bytes(WUB_TRANSFER_RECORD_SIZE);
    WUB_EncodeTransferRecord(record, bytes.data());
    ASSERT_EQ(p.setTransactionData(requestTID, bytes.data(), WUB_TRANSFER_RECORD_SIZE),
              WUB_Success);
    restarted = WUB_ServerTransaction::createRestartServer(&p, bytes.data(), bytes.size());
    // Completed already: the shell refuses to complete it again.
    completeAgain = p.shell()->complete(requestTID);
  }));
  EXPECT_EQ(restarted, WUB_TransactionNotFound);
  EXPECT_EQ(completeAgain, -1);
  EXPECT_EQ(transactions(), 0u);
}

// A stored transfer record of file number index, in progress (0) or final.
std::vector<uint8_t> storedTransfer(const char* transactionTID, int16_t index, WUB_Status status,
                                    const char* target = "restored.dat") {
  WUB_TransferRecord record{};
  record.version = WUB_RECOVERY_VERSION;
  record.recordType = WUB_TRANSFER_RECORD_TYPE;
  record.recordLength = WUB_TRANSFER_RECORD_SIZE;
  std::strcpy(record.trans.businessService, "SENDER");
  std::memcpy(record.trans.tid, transactionTID, 24);
  std::strcpy(record.fileDescriptor.targetFilename, target);
  record.transactionIndex = index;
  record.restartRecordIndex = -1;
  record.transferStatus = status;
  std::vector<uint8_t> bytes(WUB_TRANSFER_RECORD_SIZE);
  WUB_EncodeTransferRecord(record, bytes.data());
  return bytes;
}

// A stored record of a set, or of one of its files, that passes the record
// head's checks but does not decode: the restart ends its transaction,
// naming it, and the pass goes on (the transactions' pass no longer holds
// the receivers' back), so it does not fail again at every restart.
TEST_F(ServerTransactionTest, ADamagedRestoredRecordIsEndedNamingItAndThePassGoesOn) {
  std::optional<vela_test::TraceCapture> trace(std::in_place);
  start();
  WUB_TransactionRecord set;
  set.version = WUB_RECOVERY_VERSION;
  std::strcpy(set.transBusinessService, "SENDER");
  std::memcpy(set.transTID, "TRANSACTION-DAMAGED-0001", 24);
  set.fileCount = 2;
  set.filesPosted = 3;
  std::vector<uint8_t> damagedSet(WUB_TRANSACTION_RECORD_SIZE);
  WUB_EncodeTransactionRecord(set, damagedSet.data());
  // Every text past the head runs to the record's end.
  std::vector<uint8_t> damagedFile =
      storedTransfer("TRANSACTION-DAMAGED-0002", 0, WUB_FileTransferComplete);
  std::memset(damagedFile.data() + sizeof(WUB_RecoveryHeader), 'x',
              damagedFile.size() - sizeof(WUB_RecoveryHeader));
  const std::vector<uint8_t>* cases[] = {&damagedSet, &damagedFile};
  std::vector<std::string> tids;
  for (const std::vector<uint8_t>* bytes : cases) {
    std::mutex mutex;
    std::vector<std::string> completed;
    ScopedShellHook hook(ShellCall::complete, [&](const unsigned char* tid, bool done) {
      std::lock_guard<std::mutex> lock(mutex);
      if (done) completed.emplace_back(reinterpret_cast<const char*>(tid), 24);
    });
    std::string tid;
    WUB_Status restarted = WUB_Incomplete;
    ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
      XactDescTag entry{};
      ASSERT_EQ(p.createOutboundTID(entry.TID), WUB_Success);
      ASSERT_EQ(
          p.setTransactionData(entry.TID, bytes->data(), static_cast<uint32_t>(bytes->size())),
          WUB_Success);
      tid.assign(reinterpret_cast<const char*>(entry.TID), 24);
      entry.Direction = WUB_RESTART_OUTBOUND;
      restarted = receiversRestart(p, &entry, 1);
    }));
    hook.reset();
    SCOPED_TRACE(tid);
    EXPECT_EQ(restarted, WUB_Success);
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(std::count(completed.begin(), completed.end(), tid), 1);
    }
    EXPECT_EQ(transactions(), 0u);
    tids.push_back(tid);
  }
  // The lines are read once no thread writes them any more.
  stopDispatcher();
  const std::vector<std::string>& lines = trace->lines();
  for (const std::string& tid : tids) {
    const std::string named = "Damaged Recovery Record of TID \"" + tid + "\", Ignored";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(named) != std::string::npos;
    })) << named;
  }
}

// A set placed file by file whose first file's stored record no longer
// decodes at the restart: the restart ends that record, and the set (which
// file lost it cannot be told by the record) still ends with its last file,
// never telling of the lost one as placed.
TEST_F(ServerTransactionTest, ASetPlacedFileByFileThatLostAFilesRecordNeverTellsOfItAsPlaced) {
  start({{"ReceiverNotifyResults", "WUBRNOTIFYSVC"}}, true);
  const HPYL reader = vela_test::startFarServer("WUBRNOTIFIED");
  ASSERT_NE(reader, 0u);
  TransferMessages set("SET-LOST-FILE-RECORD-001", 2);
  set.requestedFilename = "lost_*.dat";
  std::vector<std::vector<uint8_t>> tids;
  std::vector<std::vector<uint8_t>> records;
  ASSERT_NO_FATAL_FAILURE(recordsAtFirstFilesEnd(set, set.descriptor("lost_0.dat"), "file 0",
                                                 ShellCall::commit, true, &tids, &records));
  ASSERT_EQ(responses(set, 1).size(), 1u);
  std::vector<uint8_t> damaged = records.back();
  std::memset(damaged.data() + sizeof(WUB_RecoveryHeader), 'x',
              damaged.size() - sizeof(WUB_RecoveryHeader));
  WUB_Status restarted = WUB_Incomplete;
  ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
    WUB_ServerTransaction::releaseTransactions(&p);
    restore(p, tids.front(), records.front());
    restore(p, tids.back(), damaged);
    XactDescTag list[2]{};
    for (size_t i = 0; i < 2; ++i) {
      std::memcpy(list[i].TID, tids[i].data(), sizeof list[i].TID);
      list[i].Direction = WUB_RESTART_OUTBOUND;
    }
    restarted = receiversRestart(p, list, 2);
  }));
  EXPECT_EQ(restarted, WUB_Success);
  sendFile(set, 1, "lost_1.dat", "file 1");
  ASSERT_EQ(responses(set, 1).size(), 1u);
  ASSERT_TRUE(pollUntil([&] { return transactions() == 0; }));
  expectNotification(reader, {"WUB_RecoveryRecNotFound", "WUB_FileTransferComplete"},
                     {set.requestedFilename, "lost_1.dat"});
  HPYL closing = reader;
  pylTerminate(&closing);
}

TEST_F(ServerTransactionTest, AStoredTransactionComesBackWithItsPostedCount) {
  start();
  const char* kTrans = "TRANSACTION-RESTARTED-01";
  WUB_Status status = WUB_Incomplete;
  int16_t posted = -1;
  bool waiting = false;
  ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
    WUB_TransactionRecord record;
    record.version = WUB_RECOVERY_VERSION;
    std::strcpy(record.transBusinessService, "SENDER");
    std::memcpy(record.transTID, kTrans, 24);
    std::memcpy(record.transactionTID, "RESTARTED-OUTBOUND-TID01", 24);
    record.fileCount = 3;
    record.filesPosted = 1;
    record.expireTime = osl::wallClock().seconds + 600;
    std::vector<uint8_t> bytes(WUB_TRANSACTION_RECORD_SIZE);
    WUB_EncodeTransactionRecord(record, bytes.data());
    status = WUB_ServerTransaction::createRestartTransaction(&p, bytes.data(), bytes.size());
    // The file posted before the restart is not counted twice; the one in
    // progress waits for its sender.
    const std::vector<uint8_t> done = storedTransfer(kTrans, 0, WUB_FileTransferComplete);
    WUB_ServerTransaction::createRestartServer(&p, done.data(), done.size());
    const std::vector<uint8_t> going = storedTransfer(kTrans, 1, WUB_Success);
    WUB_ServerTransaction::createRestartServer(&p, going.data(), going.size());
    WUB_ServerTransaction::endRestoredSets(&p);
    const WUB_ServerTransaction* t = WUB_ServerTransaction::locateTransaction(
        &p, "SENDER", reinterpret_cast<const uint8_t*>(kTrans));
    if (t) {
      posted = t->record().filesPosted;
      waiting = t->locateServer(1) != nullptr;
    }
  }));
  EXPECT_EQ(status, WUB_Success);
  EXPECT_EQ(posted, 1);
  EXPECT_TRUE(waiting);
  EXPECT_EQ(transactions(), 1u);
}

// A stored record of a set of three files that its count calls whole,
// under a new outbound transaction of the plug-in's.
std::vector<uint8_t> storedWholeSet(ServerTestPlugIn& p, const char* transactionTID,
                                    uint32_t flags) {
  WUB_TransactionRecord record;
  record.version = WUB_RECOVERY_VERSION;
  std::strcpy(record.transBusinessService, "SENDER");
  std::memcpy(record.transTID, transactionTID, 24);
  EXPECT_EQ(p.createOutboundTID(record.transactionTID), WUB_Success);
  record.fileCount = 3;
  record.filesPosted = 3;
  record.flags = flags;
  record.expireTime = osl::wallClock().seconds + 600;
  std::vector<uint8_t> bytes(WUB_TRANSACTION_RECORD_SIZE);
  WUB_EncodeTransactionRecord(record, bytes.data());
  return bytes;
}

// A set that the stored count already calls whole (a stop after the set's
// record counted its last file, before its records went) comes back with
// every record the stop left: the set ends once all of them are restored,
// and its notification tells of each file, not only of the first one
// restored.
TEST_F(ServerTransactionTest, ASetWholeByItsCountEndsWithEveryRestoredFile) {
  start({{"ReceiverNotifyResults", "WUBRNOTIFYSVC"}}, true);
  const HPYL reader = vela_test::startFarServer("WUBRNOTIFIED");
  ASSERT_NE(reader, 0u);
  const char* kTrans = "TRANSACTION-WHOLE-COUNT1";
  std::vector<WUB_Status> restarted;
  size_t left = 99;
  ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
    const std::vector<uint8_t> bytes = storedWholeSet(p, kTrans, 0);
    restarted.push_back(
        WUB_ServerTransaction::createRestartTransaction(&p, bytes.data(), bytes.size()));
    for (int16_t n = 0; n < 3; ++n) {
      const std::vector<uint8_t> done = storedTransfer(kTrans, n, WUB_FileTransferComplete);
      restarted.push_back(WUB_ServerTransaction::createRestartServer(&p, done.data(), done.size()));
    }
    WUB_ServerTransaction::endRestoredSets(&p);
    left = WUB_ServerTransaction::transactionCount(&p);
  }));
  EXPECT_EQ(restarted, std::vector<WUB_Status>(4, WUB_Success));
  EXPECT_EQ(left, 0u);
  expectNotification(reader, std::vector<std::string>(3, "WUB_FileTransferComplete"),
                     std::vector<std::string>(3, "restored.dat"));
  HPYL closing = reader;
  pylTerminate(&closing);
}

// A set whose stored count calls it whole while the record of one of its
// files is gone (storage that lost it) places nothing: all or none. The
// files it holds are removed with their temporaries.
TEST_F(ServerTransactionTest, ASetWholeByItsCountButMissingAFilePlacesNone) {
  start();
  const char* kTrans = "TRANSACTIONMISSINGFILE01";
  for (const char* part :
       {".wub_TRANSACTIONMISSINGFILE01_0.part", ".wub_TRANSACTIONMISSINGFILE01_2.part"})
    write(path(part), "whole");
  size_t left = 99;
  ASSERT_TRUE(plugIn().run([&](ServerTestPlugIn& p) {
    const std::vector<uint8_t> bytes = storedWholeSet(p, kTrans, WUB_TRANSACTIONAL_MODE);
    ASSERT_EQ(WUB_ServerTransaction::createRestartTransaction(&p, bytes.data(), bytes.size()),
              WUB_Success);
    const std::pair<int16_t, const char*> kept[] = {{0, "a.dat"}, {2, "c.dat"}};
    for (const auto& [n, name] : kept) {
      const std::vector<uint8_t> done = storedTransfer(kTrans, n, WUB_FileTransferComplete, name);
      WUB_ServerTransaction::createRestartServer(&p, done.data(), done.size());
    }
    WUB_ServerTransaction::endRestoredSets(&p);
    left = WUB_ServerTransaction::transactionCount(&p);
  }));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace wub_test
