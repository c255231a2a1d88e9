// The recovery on a real shell: records kept as transaction data, the two
// restart passes over a restart list, and the file list's record.
#include "wub_recovery.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "stored_records.h"
#include "wub_file_list.h"
#include "wub_test_support.h"
#include "yixfw320/yix_synchronizer.h"

namespace wub_test {
namespace {

// A record with a tag after its head, so a restart handler can tell them apart.
struct TaggedRecord {
  WUB_RecoveryHeader header;
  char tag[8];
};

std::mutex rebuiltMutex;
std::vector<std::string> rebuilt;

template <char Kind>
WUB_Status noteRebuild(WUB_PluginBase*, const uint8_t* record, uint32_t length) {
  std::string tag = "?";
  if (length == sizeof(TaggedRecord)) tag = reinterpret_cast<const TaggedRecord*>(record)->tag;
  std::lock_guard<std::mutex> lock(rebuiltMutex);
  rebuilt.push_back(std::string(1, Kind) + ":" + tag);
  return WUB_Success;
}

// As noteRebuild, failing the record tagged "bad".
template <char Kind>
WUB_Status noteRebuildUnlessBad(WUB_PluginBase* plugin, const uint8_t* record, uint32_t length) {
  noteRebuild<Kind>(plugin, record, length);
  const bool bad = length == sizeof(TaggedRecord) &&
                   std::strcmp(reinterpret_cast<const TaggedRecord*>(record)->tag, "bad") == 0;
  return bad ? WUB_InvalidMsgFormat : WUB_Success;
}

std::vector<std::string> rebuilds() {
  std::lock_guard<std::mutex> lock(rebuiltMutex);
  return rebuilt;
}

// A request's restart as a sender's: its file list read back under its TID.
WUB_Recovery* restoring = nullptr;
std::string restoringTid;

WUB_Status restoreFileList(WUB_PluginBase*, const uint8_t*, uint32_t) {
  std::unique_ptr<WUB_FileList> list;
  return restoring->recoverFileList(reinterpret_cast<const uint8_t*>(restoringTid.data()), 1,
                                    &list);
}

class RecoveryTest : public PluginDispatcherTest {
 protected:
  void SetUp() override {
    PluginDispatcherTest::SetUp();
    std::lock_guard<std::mutex> lock(rebuiltMutex);
    rebuilt.clear();
  }
  static WUB_Recovery::RestartHandlers noting() {
    return {&noteRebuild<'R'>, &noteRebuild<'X'>, &noteRebuild<'T'>};
  }
  // A new transaction as the entry, listed with the direction and status;
  // its TID.
  static std::string listed(ProbePlugin& plugin, XactDescTag& entry, uint32_t direction,
                            uint32_t status) {
    EXPECT_EQ(plugin.createOutboundTID(entry.TID), WUB_Success);
    entry.Direction = direction;
    entry.Status = status;
    return std::string(reinterpret_cast<const char*>(entry.TID), WUB_TID_LENGTH);
  }
};

TEST_F(RecoveryTest, AnEmptyRestartListIsReportedAndNotWalked) {
  startDispatcher("Asynchronous");
  probe("empty", [&](ProbePlugin& plugin, const uint8_t*) {
    WUB_Recovery recovery(&plugin);
    recovery.setHandlers(noting());
    ASSERT_EQ(recovery.storeRestartList(0, nullptr), WUB_Success);
    EXPECT_EQ(recovery.processRestarts(false), WUB_Success);
  });
  EXPECT_TRUE(traced("No Restart Records"));
  EXPECT_FALSE(traced("Processing Transaction Restarts"));
  EXPECT_TRUE(rebuilds().empty());
}

TEST_F(RecoveryTest, TransactionsComeFirstAndEachRecordIsRebuiltInItsPass) {
  startDispatcher("Asynchronous");
  struct Entry {
    uint32_t direction;
    uint32_t status;
    int32_t type;     // 0: no record
    int32_t version;  // of the record
    int32_t length;   // claimed; 0 the record's own
    const char* tag;
  };
  const Entry plan[] = {
      {WUB_RESTART_INBOUND, 1, WUB_RCVY_REQUEST, 103, 0, "req-in"},
      {WUB_RESTART_OUTBOUND, 1, WUB_RCVY_REQUEST, 103, 0, "req-out"},
      {WUB_RESTART_OUTBOUND, 0, WUB_RCVY_TRANSFER, 103, 0, "xfer"},
      {WUB_RESTART_INBOUND, 3, WUB_RCVY_TRANSACTION, 103, 0, "xact"},
      {WUB_RESTART_INBOUND, 0, WUB_RCVY_REQUEST, 99, 0, "old"},
      {WUB_RESTART_INBOUND, 6, 0, 0, 0, "none"},
      {WUB_RESTART_INBOUND, 0, WUB_RCVY_REQUEST, 103, 4000, "long"},
      {WUB_RESTART_INBOUND, 0, WUB_RCVY_FILE_LIST, 103, 0, "list"},
  };
  constexpr size_t kCount = std::size(plan);
  XactDescTag list[kCount + 1] = {};
  std::string oldTid;
  probe("restart", [&](ProbePlugin& plugin, const uint8_t*) {
    WUB_Recovery recovery(&plugin);
    recovery.setHandlers(noting());
    for (size_t i = 0; i < kCount; ++i) {
      XactDescTag& entry = list[i];
      listed(plugin, entry, plan[i].direction, plan[i].status);
      if (plan[i].type == 0) continue;
      TaggedRecord record{};
      record.header = {plan[i].version, plan[i].type,
                       plan[i].length ? plan[i].length : static_cast<int32_t>(sizeof record)};
      std::strncpy(record.tag, plan[i].tag, sizeof record.tag - 1);
      ASSERT_EQ(plugin.setTransactionData(entry.TID, &record, sizeof record), WUB_Success);
    }
    oldTid.assign(reinterpret_cast<const char*>(list[4].TID), WUB_TID_LENGTH);
    // The last entry was cleared: it is passed over.
    ASSERT_EQ(recovery.storeRestartList(static_cast<int32_t>(kCount + 1), list), WUB_Success);
    EXPECT_EQ(recovery.processRestarts(false), WUB_Success);
  });
  EXPECT_EQ(rebuilds(), (std::vector<std::string>{"X:xact", "R:req-in", "T:xfer"}));
  for (const char* text :
       {"Processing Transaction Restarts:", "Processing Non-transaction Restarts:",
        "End of Restart Processing", "Inbound Request", "Outbound Request", "Outbound Init",
        "Inbound Response", "Inbound Commit", "Unsupported Recovery Record Version, 99, Ignored",
        "Invalid Recovery Record Length, 4000, Ignored", "Filelist Restart TID"})
    EXPECT_TRUE(traced(text)) << text;
  // The record of an unknown version is not trusted: its transaction ends.
  EXPECT_TRUE(traced("completeTransaction TID: \"" + oldTid));
}

// A restart that fails is not hidden by one after it that succeeds; one
// in the transactions' pass holds the other records back, as their
// receivers would find no transaction.
TEST_F(RecoveryTest, AFailedRestartStandsWhereverItIsInTheList) {
  startDispatcher("Asynchronous");
  struct Record {
    int32_t type;
    const char* tag;
  };
  struct Case {
    const char* name;
    std::vector<Record> records;
    WUB_Status status;
    std::vector<std::string> rebuilt;
  };
  const std::vector<Case> cases = {
      {"failure first",
       {{WUB_RCVY_REQUEST, "bad"}, {WUB_RCVY_REQUEST, "good"}},
       WUB_InvalidMsgFormat,
       {"R:bad", "R:good"}},
      {"failure last",
       {{WUB_RCVY_REQUEST, "good"}, {WUB_RCVY_REQUEST, "bad"}},
       WUB_InvalidMsgFormat,
       {"R:good", "R:bad"}},
      {"none fails",
       {{WUB_RCVY_REQUEST, "good"}, {WUB_RCVY_TRANSFER, "good"}},
       WUB_Success,
       {"R:good", "T:good"}},
      {"a transaction fails",
       {{WUB_RCVY_TRANSACTION, "bad"}, {WUB_RCVY_TRANSACTION, "good"}, {WUB_RCVY_REQUEST, "good"}},
       WUB_InvalidMsgFormat,
       {"X:bad", "X:good"}},
  };
  std::vector<WUB_Status> statuses;
  std::vector<std::vector<std::string>> rebuiltByCase;
  probe("fails", [&](ProbePlugin& plugin, const uint8_t*) {
    for (const Case& row : cases) {
      {
        std::lock_guard<std::mutex> lock(rebuiltMutex);
        rebuilt.clear();
      }
      WUB_Recovery recovery(&plugin);
      recovery.setHandlers(
          {&noteRebuildUnlessBad<'R'>, &noteRebuildUnlessBad<'X'>, &noteRebuildUnlessBad<'T'>});
      std::vector<XactDescTag> list(row.records.size());
      for (size_t i = 0; i < list.size(); ++i) {
        listed(plugin, list[i], WUB_RESTART_INBOUND, 1);
        TaggedRecord record{{103, row.records[i].type, sizeof(TaggedRecord)}, ""};
        std::strncpy(record.tag, row.records[i].tag, sizeof record.tag - 1);
        ASSERT_EQ(plugin.setTransactionData(list[i].TID, &record, sizeof record), WUB_Success);
      }
      recovery.storeRestartList(static_cast<int32_t>(list.size()), list.data());
      statuses.push_back(recovery.processRestarts(false));
      rebuiltByCase.push_back(rebuilds());
    }
  });
  ASSERT_EQ(statuses.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(statuses[i], cases[i].status);
    EXPECT_EQ(rebuiltByCase[i], cases[i].rebuilt);
  }
}

// While the synchronizer stops the shell refuses every read: a record not
// read is not one that is not there, so the pass fails and rebuilds
// nothing, and the receivers' pass is held back rather than finding no
// transaction for them.
TEST_F(RecoveryTest, ARecordTheShellRefusesToReadIsNotTakenForNone) {
  startDispatcher("Asynchronous");
  WUB_Status status = WUB_Success;
  std::vector<std::string> kept;
  probe("refused", [&](ProbePlugin& plugin, const uint8_t*) {
    WUB_Recovery recovery(&plugin);
    recovery.setHandlers(noting());
    XactDescTag list[2] = {};
    const int32_t types[] = {WUB_RCVY_TRANSACTION, WUB_RCVY_TRANSFER};
    for (size_t i = 0; i < std::size(list); ++i) {
      listed(plugin, list[i], WUB_RESTART_INBOUND, 1);
      TaggedRecord record{{103, types[i], sizeof(TaggedRecord)}, "kept"};
      ASSERT_EQ(plugin.setTransactionData(list[i].TID, &record, sizeof record), WUB_Success);
    }
    recovery.storeRestartList(2, list);
    yixSynchronizer* synchronizer = element_->getSynchronizer();
    ASSERT_NE(synchronizer, nullptr);
    const int running = synchronizer->trigger_status();
    synchronizer->set_trigger_status(true, 3);
    status = recovery.processRestarts(false);
    synchronizer->set_trigger_status(true, running);
    for (const XactDescTag& entry : list) kept.push_back(storedBytes(plugin, entry.TID, 0));
  });
  EXPECT_EQ(status, WUB_GetUserDataError);
  EXPECT_TRUE(rebuilds().empty());
  EXPECT_FALSE(traced("Processing Non-transaction Restarts"));
  ASSERT_EQ(kept.size(), 2u);
  for (const std::string& record : kept) EXPECT_EQ(record.size(), sizeof(TaggedRecord));
}

TEST_F(RecoveryTest, APurgeEndsEveryListedTransaction) {
  startDispatcher("Asynchronous");
  // A purge reads no record: it ends each transaction as it stands.
  XactDescTag list[2] = {};
  std::vector<std::string> tids;
  probe("purge", [&](ProbePlugin& plugin, const uint8_t*) {
    WUB_Recovery recovery(&plugin);
    recovery.setHandlers(noting());
    for (XactDescTag& entry : list) {
      ASSERT_EQ(plugin.createOutboundTID(entry.TID), WUB_Success);
      ASSERT_EQ(
          plugin.sendMessage("YIXRLPEERSVC", entry.TID, yixPlugInDatagram, 0, nullptr, "d", 1, 0),
          WUB_Success);
      entry.Direction = WUB_RESTART_INBOUND;
    }
    for (const XactDescTag& entry : list)
      tids.emplace_back(reinterpret_cast<const char*>(entry.TID), WUB_TID_LENGTH);
    recovery.storeRestartList(2, list);
    EXPECT_EQ(recovery.processRestarts(true), WUB_Success);
  });
  EXPECT_TRUE(rebuilds().empty());
  for (const std::string& tid : tids) {
    EXPECT_TRUE(traced("TID \"" + tid + "\" purged"));
    EXPECT_EQ(trace_->count("completeTransaction TID: \"" + tid), 1u);
  }
  // Each entry is cleared once its transaction is ended.
  for (const XactDescTag& entry : list) EXPECT_EQ(entry.TID[0], 0);
}

// Outbound transactions with no record of their own that no restored
// request takes up: one in Init, and one committed whose messages have all
// gone, are ended; one whose datagram is still stored is left to its
// delivery, and so are one with a record, an inbound one and one in
// Request.
TEST_F(RecoveryTest, OnlyBareOutboundTransactionsWithNothingLeftToSendAreEnded) {
  startDispatcher("Asynchronous");
  struct Entry {
    uint32_t direction;
    uint32_t status;
    bool record;
    bool datagramStored;
    bool ended;
  };
  const Entry plan[] = {
      {WUB_RESTART_OUTBOUND, 0, false, false, true}, {WUB_RESTART_OUTBOUND, 6, false, false, true},
      {WUB_RESTART_OUTBOUND, 6, false, true, false}, {WUB_RESTART_OUTBOUND, 6, true, false, false},
      {WUB_RESTART_INBOUND, 6, false, false, false}, {WUB_RESTART_OUTBOUND, 1, false, false, false},
  };
  constexpr size_t kCount = std::size(plan);
  XactDescTag list[kCount] = {};
  std::vector<std::string> tids;
  probe("bare", [&](ProbePlugin& plugin, const uint8_t*) {
    WUB_Recovery recovery(&plugin);
    recovery.setHandlers(noting());
    for (size_t i = 0; i < kCount; ++i) {
      XactDescTag& entry = list[i];
      tids.push_back(listed(plugin, entry, plan[i].direction, plan[i].status));
      // Sent without a commit, the datagram stays stored.
      if (plan[i].datagramStored) {
        ASSERT_EQ(
            plugin.sendMessage("YIXRLPEERSVC", entry.TID, yixPlugInDatagram, 0, nullptr, "d", 1, 0),
            WUB_Success);
      }
      if (!plan[i].record) continue;
      TaggedRecord record{};
      record.header = {103, WUB_RCVY_FILE_LIST, static_cast<int32_t>(sizeof record)};
      ASSERT_EQ(plugin.setTransactionData(entry.TID, &record, sizeof record), WUB_Success);
    }
    recovery.storeRestartList(static_cast<int32_t>(kCount), list);
    EXPECT_EQ(recovery.processRestarts(false), WUB_Success);
  });
  EXPECT_TRUE(rebuilds().empty());
  for (size_t i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(traced("Transaction \"" + tids[i] + "\" of no request ended"), plan[i].ended);
    EXPECT_EQ(trace_->count("completeTransaction TID: \"" + tids[i]), plan[i].ended ? 1u : 0u);
  }
}

// A restored request takes its files' bare transactions up; one whose
// file list cannot be read back whole may own any bare transaction met, so
// none is ended, not even one no list names.
TEST_F(RecoveryTest, NoBareTransactionIsEndedWhileARequestsFilesAreNotKnown) {
  startDispatcher("Asynchronous");
  TempDir dir("wub_recovery_owned");
  for (const char* name : {"a.txt", "b.txt"}) std::ofstream(dir.path() / name) << name;
  struct Case {
    const char* name;
    uint32_t cutKey;  // the record cut short within its first file; 0: none
    bool known;
  };
  const Case cases[] = {
      {"whole", 0, true},
      {"list cut", 1, false},
      {"entry cut", WUB_FileListEntryKey(1, 1), false},
  };
  struct Outcome {
    std::string name;
    std::vector<std::string> files;
    std::string stray;
    bool known;
  };
  std::vector<Outcome> outcomes;
  probe("owned", [&](ProbePlugin& plugin, const uint8_t*) {
    for (const Case& row : cases) {
      WUB_Recovery recovery(&plugin);
      WUB_Recovery::RestartHandlers handlers;
      handlers.request = &restoreFileList;
      recovery.setHandlers(handlers);
      // The request first, its files' transactions (one not begun, one
      // whose datagrams have gone) and a stray one after it.
      XactDescTag list[4] = {};
      Outcome& outcome = outcomes.emplace_back(Outcome{row.name, {}, {}, row.known});
      restoringTid = listed(plugin, list[0], WUB_RESTART_INBOUND, 1);
      const auto* owner = reinterpret_cast<const uint8_t*>(restoringTid.data());
      outcome.files.push_back(listed(plugin, list[1], WUB_RESTART_OUTBOUND, 0));
      outcome.files.push_back(listed(plugin, list[2], WUB_RESTART_OUTBOUND, 6));
      outcome.stray = listed(plugin, list[3], WUB_RESTART_OUTBOUND, 0);
      TaggedRecord request{{103, WUB_RCVY_REQUEST, sizeof(TaggedRecord)}, "request"};
      ASSERT_EQ(plugin.setTransactionData(owner, &request, sizeof request), WUB_Success);
      WUB_FileList files(plugin.parameters());
      ASSERT_EQ(files.addDirectory("*", dir.path().c_str(), 0, nullptr, nullptr, nullptr, "into", 0,
                                   0, false),
                WUB_Success);
      ASSERT_EQ(files.fileCount(), 2u);
      auto file = files.elements().begin();
      for (const std::string& tid : outcome.files)
        (*file++)->setTID(reinterpret_cast<const uint8_t*>(tid.data()));
      ASSERT_EQ(recovery.checkpointFilelist(owner, 1, &files), WUB_Success);
      // The second file done: its record of its own, laid over the list's.
      ASSERT_EQ(
          files.postTransferStatus(files.elements().back().get(), WUB_Success, nullptr, nullptr),
          WUB_Success);
      ASSERT_EQ(recovery.checkpointFilelist(owner, 1, &files), WUB_Success);
      ASSERT_NE(storedBytes(plugin, owner, WUB_FileListEntryKey(1, 1)), "");
      if (row.cutKey != 0) {
        const std::string stored = storedBytes(plugin, owner, row.cutKey);
        ASSERT_GT(stored.size(), 100u);
        ASSERT_EQ(plugin.setTransactionData(owner, row.cutKey, stored.data(), 100), WUB_Success);
      }
      recovery.storeRestartList(4, list);
      restoring = &recovery;
      recovery.processRestarts(false);
      restoring = nullptr;
      recovery.forgetFilelists(owner);
    }
  });
  for (const Outcome& outcome : outcomes) {
    SCOPED_TRACE(outcome.name);
    for (const std::string& file : outcome.files)
      EXPECT_FALSE(traced("Transaction \"" + file + "\" of no request ended"));
    EXPECT_EQ(traced("Transaction \"" + outcome.stray + "\" of no request ended"), outcome.known);
  }
}

TEST_F(RecoveryTest, AFileListRoundTripsThroughItsRecord) {
  startDispatcher("Asynchronous");
  TempDir dir("wub_recovery");
  for (const char* name : {"one.txt", "two.txt", "three.txt"})
    std::ofstream(dir.path() / name) << name;
  uint32_t storedLength = 0;
  uint32_t emptyLength = 0;
  std::vector<std::string> before;
  std::vector<std::string> after;
  std::string keptTid;
  std::vector<std::string> newTids;
  XactDescTag restart[1] = {};
  probe("filelist", [&](ProbePlugin& plugin, const uint8_t*) {
    WUB_Recovery recovery(&plugin);
    WUB_FileList list(plugin.parameters());
    ASSERT_EQ(list.addDirectory("*", dir.path().c_str(), 0, nullptr, nullptr, nullptr, "into", 0, 0,
                                false),
              WUB_Success);
    ASSERT_EQ(list.fileCount(), 3u);
    // The first file is done and its transaction is in the restart list;
    // the others' transactions are not.
    uint8_t owner[WUB_TID_LENGTH] = {};
    ASSERT_EQ(plugin.createOutboundTID(owner), WUB_Success);
    std::memcpy(restart[0].TID, owner, WUB_TID_LENGTH);
    restart[0].Direction = WUB_RESTART_OUTBOUND;
    keptTid.assign(reinterpret_cast<const char*>(owner), WUB_TID_LENGTH);
    uint8_t stale[WUB_TID_LENGTH];
    std::memset(stale, '7', sizeof stale);
    WUB_FileListElement* element = nullptr;
    for (int i = 0; list.nextFile(element, &element) == WUB_Success; ++i) {
      element->setTID(i == 0 ? owner : stale);
      before.push_back(std::string(element->sourceFilename()) + "|" + element->sourcePath() + "|" +
                       element->targetPath() + "|" + std::to_string(element->fileStats().filesize));
    }
    list.postTransferStatus(list.elements().front().get(), WUB_Success, nullptr, nullptr);
    recovery.storeRestartList(1, restart);

    ASSERT_EQ(recovery.checkpointFilelist(owner, 1, &list), WUB_Success);
    ASSERT_EQ(plugin.getTransactionData(owner, 1, nullptr, &storedLength), WUB_Success);
    ASSERT_EQ(recovery.checkpointFilelist(owner, 2, nullptr), WUB_Success);
    ASSERT_EQ(plugin.getTransactionData(owner, 2, nullptr, &emptyLength), WUB_Success);

    std::unique_ptr<WUB_FileList> back;
    ASSERT_EQ(recovery.recoverFileList(owner, 1, &back), WUB_Success);
    ASSERT_NE(back, nullptr);
    for (element = nullptr; back->nextFile(element, &element) == WUB_Success;) {
      after.push_back(std::string(element->sourceFilename()) + "|" + element->sourcePath() + "|" +
                      element->targetPath() + "|" + std::to_string(element->fileStats().filesize));
      const std::string tid(reinterpret_cast<const char*>(element->tid()), WUB_TID_LENGTH);
      if (element != back->elements().front().get()) newTids.push_back(tid);
    }
    EXPECT_EQ(back->elements().front()->transferStatus(), WUB_Success);
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(back->elements().front()->tid()), WUB_TID_LENGTH),
        keptTid);
    EXPECT_EQ(back->queryStatus(nullptr), WUB_Incomplete);
    EXPECT_EQ(back->postedCount(), 1u);
    EXPECT_TRUE(back->elements().front()->flags() & WUB_FE_RESTARTABLE);
  });
  EXPECT_EQ(storedLength, 16u + 3u * 1084u);
  EXPECT_EQ(emptyLength, 16u);
  EXPECT_EQ(after, before);
  ASSERT_EQ(newTids.size(), 2u);
  for (const std::string& tid : newTids) {
    EXPECT_NE(tid, std::string(WUB_TID_LENGTH, '7'));
    EXPECT_NE(tid, keptTid);
    EXPECT_NE(tid[0], '\0');
  }
  EXPECT_NE(newTids[0], newTids[1]);
  EXPECT_TRUE(traced("Restart TID not found -- creating new TID"));
  EXPECT_TRUE(traced("Restart - Outbound Init"));
}

// After the list's first checkpoint only a file that changed is written,
// in a record of its own; the recovery lays it over the list's record. A
// checkpoint of another list under the same key brings every file's record
// up to date before the list's, so none of the first list's is left to lie
// over it.
TEST_F(RecoveryTest, ACheckpointWritesOnlyTheFilesThatChanged) {
  startDispatcher("Asynchronous");
  TempDir dir("wub_recovery_changes");
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) std::ofstream(dir.path() / name) << name;
  probe("changes", [&](ProbePlugin& plugin, const uint8_t*) {
    WUB_Recovery recovery(&plugin);
    auto makeList = [&] {
      auto list = std::make_unique<WUB_FileList>(plugin.parameters());
      EXPECT_EQ(list->addDirectory("*", dir.path().c_str(), 0, nullptr, nullptr, nullptr, "into", 0,
                                   0, false),
                WUB_Success);
      return list;
    };
    std::unique_ptr<WUB_FileList> list = makeList();
    ASSERT_EQ(list->fileCount(), 3u);
    uint8_t owner[WUB_TID_LENGTH] = {};
    ASSERT_EQ(plugin.createOutboundTID(owner), WUB_Success);
    ASSERT_EQ(recovery.checkpointFilelist(owner, 1, list.get()), WUB_Success);
    const std::string whole = storedBytes(plugin, owner, 1);
    ASSERT_EQ(whole.size(), 16u + 3u * 1084u);
    // Nothing changed: nothing is written.
    ASSERT_EQ(recovery.checkpointFilelist(owner, 1, list.get()), WUB_Success);
    for (uint16_t n = 0; n < 3; ++n)
      EXPECT_EQ(plugin.queryTransactionData(owner, WUB_FileListEntryKey(1, n)),
                WUB_UserDataNotFound)
          << n;

    WUB_FileListElement* second = (++list->elements().begin())->get();
    ASSERT_EQ(list->postTransferStatus(second, WUB_Success, nullptr, nullptr), WUB_Success);
    ASSERT_EQ(recovery.checkpointFilelist(owner, 1, list.get()), WUB_Success);
    EXPECT_EQ(storedBytes(plugin, owner, 1), whole);
    EXPECT_EQ(storedBytes(plugin, owner, WUB_FileListEntryKey(1, 1)).size(), 16u + 1084u);
    for (uint16_t n : {0, 2})
      EXPECT_EQ(plugin.queryTransactionData(owner, WUB_FileListEntryKey(1, n)),
                WUB_UserDataNotFound)
          << n;
    // A change made after a checkpoint is in the next one.
    second->setTID(nullptr);
    WUB_FileListElement* third = list->elements().back().get();
    ASSERT_EQ(list->postTransferStatus(third, WUB_FileNotFound, nullptr, nullptr), WUB_Success);
    ASSERT_EQ(recovery.checkpointFilelist(owner, 1, list.get()), WUB_Success);

    std::unique_ptr<WUB_FileList> back;
    ASSERT_EQ(recovery.recoverFileList(owner, 1, &back), WUB_Success);
    EXPECT_EQ(statusesOf(*back),
              (std::vector<WUB_Status>{WUB_InitTransfer, WUB_Success, WUB_FileNotFound}));
    EXPECT_EQ(back->postedCount(), 2u);

    // Another list of the same files under the same key, one of them done:
    // what is recovered is that list alone.
    std::unique_ptr<WUB_FileList> other = makeList();
    ASSERT_EQ(
        other->postTransferStatus(other->elements().front().get(), WUB_Success, nullptr, nullptr),
        WUB_Success);
    ASSERT_EQ(recovery.checkpointFilelist(owner, 1, other.get()), WUB_Success);
    ASSERT_EQ(recovery.recoverFileList(owner, 1, &back), WUB_Success);
    EXPECT_EQ(statusesOf(*back),
              (std::vector<WUB_Status>{WUB_Success, WUB_InitTransfer, WUB_InitTransfer}));
    recovery.forgetFilelists(owner);
  });
}

// Checkpoints made together reach the work queue only when stored
// together, all of them (a record checkpointed twice as it was last) or,
// when one names a transaction the work queue does not hold, none.
TEST_F(RecoveryTest, CheckpointsMadeTogetherAreStoredAllOrNone) {
  startDispatcher("Asynchronous");
  TempDir dir("wub_recovery_together");
  for (const char* name : {"a.txt", "b.txt"}) std::ofstream(dir.path() / name) << name;
  probe("together", [&](ProbePlugin& plugin, const uint8_t*) {
    WUB_Recovery recovery(&plugin);
    WUB_FileList list(plugin.parameters());
    ASSERT_EQ(list.addDirectory("*", dir.path().c_str(), 0, nullptr, nullptr, nullptr, "into", 0, 0,
                                false),
              WUB_Success);
    uint8_t owner[WUB_TID_LENGTH] = {};
    ASSERT_EQ(plugin.createOutboundTID(owner), WUB_Success);
    TaggedRecord first{{0, WUB_RCVY_REQUEST, sizeof(TaggedRecord)}, "first"};
    TaggedRecord last{{0, WUB_RCVY_REQUEST, sizeof(TaggedRecord)}, "last"};

    recovery.beginTogether();
    ASSERT_EQ(recovery.checkpointRecoveryRecord(owner, 0, &first.header), WUB_Success);
    ASSERT_EQ(recovery.checkpointFilelist(owner, 1, &list), WUB_Success);
    ASSERT_EQ(recovery.checkpointRecoveryRecord(owner, 0, &last.header), WUB_Success);
    for (uint32_t key : {0u, 1u})
      EXPECT_EQ(plugin.queryTransactionData(owner, key), WUB_UserDataNotFound) << key;
    ASSERT_EQ(recovery.storeTogether(), WUB_Success);
    const std::string stored = storedBytes(plugin, owner, 0);
    ASSERT_EQ(stored.size(), sizeof(TaggedRecord));
    EXPECT_STREQ(reinterpret_cast<const TaggedRecord*>(stored.data())->tag, "last");
    EXPECT_EQ(storedBytes(plugin, owner, 1).size(), 16u + 2u * 1084u);

    uint8_t unknown[WUB_TID_LENGTH];
    std::memset(unknown, 'U', sizeof unknown);
    WUB_FileListElement* done = list.elements().front().get();
    ASSERT_EQ(list.postTransferStatus(done, WUB_Success, nullptr, nullptr), WUB_Success);
    recovery.beginTogether();
    ASSERT_EQ(recovery.checkpointFilelist(owner, 1, &list), WUB_Success);
    ASSERT_EQ(recovery.checkpointRecoveryRecord(unknown, 0, &first.header), WUB_Success);
    EXPECT_NE(recovery.storeTogether(), WUB_Success);
    EXPECT_EQ(plugin.queryTransactionData(owner, WUB_FileListEntryKey(1, 0)), WUB_UserDataNotFound);
    // The change not stored is in the next checkpoint.
    ASSERT_EQ(recovery.checkpointFilelist(owner, 1, &list), WUB_Success);
    std::unique_ptr<WUB_FileList> back;
    ASSERT_EQ(recovery.recoverFileList(owner, 1, &back), WUB_Success);
    EXPECT_EQ(statusesOf(*back), (std::vector<WUB_Status>{WUB_Success, WUB_InitTransfer}));
    recovery.forgetFilelists(owner);
  });
}

TEST_F(RecoveryTest, RecordsAreKeptWithTheirVersionAndLength) {
  startDispatcher("Asynchronous");
  std::vector<uint8_t> storage;
  std::vector<uint8_t> keyed;
  WUB_Status tooShort = WUB_Success;
  probe("records", [&](ProbePlugin& plugin, const uint8_t*) {
    WUB_Recovery recovery(&plugin);
    uint8_t tid[WUB_TID_LENGTH] = {};
    ASSERT_EQ(plugin.createOutboundTID(tid), WUB_Success);
    ASSERT_EQ(recovery.checkpointDatagramStorage(tid), WUB_Success);
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t length = 0;
    ASSERT_EQ(plugin.getTransactionData(tid, &buffer, &length), WUB_Success);
    storage.assign(buffer.get(), buffer.get() + length);
    TaggedRecord record{{0, WUB_RCVY_TRANSACTION, sizeof(TaggedRecord)}, "k"};
    ASSERT_EQ(recovery.checkpointRecoveryRecord(tid, 3, &record.header), WUB_Success);
    ASSERT_EQ(plugin.getTransactionData(tid, 3, &buffer, &length), WUB_Success);
    keyed.assign(buffer.get(), buffer.get() + length);
    WUB_RecoveryHeader shortRecord{0, WUB_RCVY_TRANSACTION, 8};
    tooShort = recovery.checkpointRecoveryRecord(tid, 4, &shortRecord);
  });
  ASSERT_EQ(storage.size(), 12u);
  WUB_RecoveryHeader head;
  std::memcpy(&head, storage.data(), sizeof head);
  EXPECT_EQ(head.version, 103);
  EXPECT_EQ(head.recordType, WUB_RCVY_DATAGRAM_STORAGE);
  EXPECT_EQ(head.recordLength, 12);
  ASSERT_EQ(keyed.size(), sizeof(TaggedRecord));
  std::memcpy(&head, keyed.data(), sizeof head);
  EXPECT_EQ(head.version, 103);
  EXPECT_EQ(tooShort, WUB_InvalidMsgFormat);
}

TEST(RecoveryLookup, TheFirstEntryOfATIDAnswers) {
  XactDescTag list[3] = {};
  std::memset(list[0].TID, 'a', WUB_TID_LENGTH);
  std::memset(list[1].TID, 'b', WUB_TID_LENGTH);
  std::memset(list[2].TID, 'b', WUB_TID_LENGTH);
  list[1].Direction = WUB_RESTART_INBOUND;
  list[1].Status = 3;
  list[2].Direction = WUB_RESTART_OUTBOUND;
  WUB_Recovery recovery(nullptr);
  recovery.storeRestartList(3, list);
  uint32_t direction = 0;
  uint32_t status = 0;
  EXPECT_EQ(recovery.locateRestartTID(list[2].TID, &direction, &status), WUB_Success);
  EXPECT_EQ(direction, WUB_RESTART_INBOUND);
  EXPECT_EQ(status, 3u);
  uint8_t unknown[WUB_TID_LENGTH];
  std::memset(unknown, 'z', sizeof unknown);
  EXPECT_EQ(recovery.locateRestartTID(unknown, nullptr, nullptr), WUB_TIDNotFound);
}

}  // namespace
}  // namespace wub_test
