// A transfer request from the requester through a real dispatcher to the
// sender and on to the receiver double, and back as the results.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "saq/bss1.h"
#include "sender_fixture.h"
#include "shell_call_hooks.h"
#include "wub_file.h"
#include "wub_ft_client.h"
#include "wub_recovery.h"
#include "wub_request_state.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_synchronizer.h"
#include "yixfw320/yix_transaction.h"

namespace wub_test {
namespace {

constexpr const char* kPeer = "WUBSPEERSVC";
// The smallest message buffer the connector takes; one read fills a
// datagram's data room less one record header.
constexpr size_t kSmallBuffer = 512000;
constexpr size_t kOneRead = kSmallBuffer - WUB_DATAGRAM_HEADER_AREA - WUB_DATA_RECORD_SIZE;
static_assert(kOneRead % 4 == 0, "four records of a File-To-Message test fill one read");

std::string returnCode(const std::string& results) {
  const std::string open = "<ReturnCode>";
  size_t at = results.find(open);
  if (at == std::string::npos) return "";
  size_t end = results.find("</ReturnCode>", at);
  return results.substr(at + open.size(), end - at - open.size());
}

std::string pattern(size_t size, int seed) {
  std::string data(size, '\0');
  uint32_t x = static_cast<uint32_t>(seed) * 2654435761u + 1;
  for (char& c : data) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return data;
}

// A file of a stored request's file list, as the sender stored it.
WUB_FileListEntry storedEntry(const char* name, const std::string& folder) {
  WUB_FileListEntry entry;
  entry.sourceFilename = entry.targetFilename = name;
  entry.sourcePath = folder;
  entry.options = WUB_RQ_COMPRESS;
  return entry;
}

constexpr uint32_t kStoredTimestamp = 1234567;

// The block a sender of the service WUBSOWN stored for the request tid,
// unexpired.
WUB_RequestState storedState(const uint8_t* tid, uint32_t flags) {
  WUB_RequestState state;
  state.version = 103;
  state.requestFlags = flags;
  state.expiryTime = BSS1_GetTime() + 600;
  std::memcpy(state.requestTID, tid, 24);
  std::memcpy(state.requestorTID, tid, 24);
  WUB_CopyField(state.businessService, sizeof state.businessService, "WUBSOWN");
  return state;
}

// The records a sender stored before its connector stopped (the request
// block under key 0, the file list under key 1, of which only listKept
// bytes when given), and the sender restarted from them, as the recovery
// does, under the request's own transaction; the restart's result in
// *restarted when given.
void restartStoredRequest(TransferTestPlugIn& plugin, const uint8_t* tid, const std::string& folder,
                          const std::vector<WUB_FileListEntry>& entries, size_t listKept = SIZE_MAX,
                          WUB_Status* restarted = nullptr) {
  std::vector<uint8_t> list;
  ASSERT_EQ(WUB_EncodeFileListRecord(entries, &list), WUB_Success);
  list.resize(std::min(list.size(), listKept));
  ASSERT_EQ(plugin.setTransactionData(tid, 1, list.data(), static_cast<uint32_t>(list.size())),
            WUB_Success);
  WUB_RequestState state = storedState(tid, WUB_RQ_COMPRESS);
  state.requestTimestamp = kStoredTimestamp;
  WUB_CopyField(state.sourcePath, sizeof state.sourcePath, folder.c_str());
  WUB_CopyField(state.destinationBE, sizeof state.destinationBE, kPeer);
  std::vector<uint8_t> record = WUB_StoreRequestState(state, "");
  const WUB_Status status = WUB_FTClient::processRequestRestart(
      &plugin, record.data(), static_cast<uint32_t>(record.size()));
  if (restarted != nullptr) *restarted = status;
}

class SenderFlow : public SenderTest {
 protected:
  // Whether the work queue holds the transaction of tid and it is not
  // complete, as another connection sees it.
  bool stillOpen(const uint8_t* tid) {
    yixStorage front(dispatcher_->descriptor());
    if (front.open(hpyl_) != 0) return true;
    yixTransaction stored(tid);
    const int found = front.peek_first(hpyl_, &stored, kYixSelectTid | kYixSelectCid);
    front.close(hpyl_);
    return found == 0 && stored.getStatus() != yixXactComplete;
  }
  void startInFolder(Pairs extra = {}) {
    extra.emplace_back("SendPath", folder());
    startConnector(extra);
  }
  // What the receiver saw, by source file name.
  std::map<std::string, SeenFile> filesByName() {
    std::map<std::string, SeenFile> got;
    for (const SeenFile& f : receiver_->files()) got[f.descriptor.sourceFilename] = f;
    return got;
  }
  // Restarts the request stored for file `name` of the folder "in",
  // unchanged since (`stats`), and returns once the sender answered it
  // with success and went.
  void restartWithUnchangedFile(const char* name, const WUBFILESTATS& stats) {
    const std::string inFolder = (files_.path() / "in").string();
    library_->last.load()->setNextRequestHook(
        [=](TransferTestPlugIn& restarted, const uint8_t* tid) {
          std::vector<WUB_FileListEntry> entries{storedEntry(name, inFolder)};
          entries[0].fileStats = stats;
          restartStoredRequest(restarted, tid, inFolder, entries);
        });
    send("restart");
    const std::string results = answer();
    EXPECT_EQ(returnCode(results), "WUB_Success") << results;
    EXPECT_TRUE(pollUntil([] { return WUB_FTClient::registeredCount() == 0; }));
  }
};

TEST_F(SenderFlow, APathOnlyRequestSendsEveryPlainFileOfTheFolder) {
  const std::string a = pattern(3000, 1), b = "short", c = pattern(200000, 3);
  writeFile("in/a.bin", a);
  writeFile("in/b.txt", b);
  writeFile("in/c.bin", c);
  writeFile("in/sub/d.bin", "below");
  startInFolder();
  send(request({{"Source.Path", "in"}, {"Destination.BusinessService", kPeer}}));
  const std::string results = answer();
  EXPECT_EQ(returnCode(results), "WUB_Success") << results;
  std::map<std::string, SeenFile> got = filesByName();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got["a.bin"].data, a);
  EXPECT_EQ(got["b.txt"].data, b);
  EXPECT_EQ(got["c.bin"].data, c);
  EXPECT_TRUE(trace_->has("Sending Request 3 of 3 to \"WUBSPEERSVC\""));
  EXPECT_TRUE(pollUntil([] { return WUB_FTClient::registeredCount() == 0; }));
}

// An orderly stop that comes while the sender makes its files' transactions
// refuses the next one: the request is left for the restart, which takes it
// up afresh, and the transactions already made for it are completed rather
// than left in the work queue with nothing to complete them.
TEST_F(SenderFlow, AStopAmidTheFilesTransactionsLeavesNoneOfThemOpen) {
  writeFile("in/a.bin", "first");
  writeFile("in/b.bin", "second");
  startInFolder();
  TransferTestPlugIn* plugin = library_->last.load();
  std::atomic<bool> atSecond{false};
  std::atomic<bool> ending{false};
  // The hook refers to this test's locals: gone with them, fired or not.
  struct Disarm {
    ~Disarm() { beforeCreateTID(0, nullptr); }
  } disarm;
  beforeCreateTID(2, [&](yixShell& shell) {
    atSecond = true;
    ending = pollUntil([&] { return shell.ending(); });
  });
  std::atomic<bool> handled{false};
  std::atomic<bool> leftOpen{true};
  plugin->setHandledHook([&](WUB_FTClient&) {
    const std::vector<MadeTID> made = createdTIDs();
    if (made.size() == 1) leftOpen = stillOpen(made[0].data());
    handled = true;
  });
  send(request({{"Source.Path", "in"}, {"Destination.BusinessService", kPeer}}));
  ASSERT_TRUE(pollUntil([&] { return atSecond.load(); }));
  ASSERT_EQ(0, dispatcher_->end(true));
  ASSERT_TRUE(pollUntil([&] { return handled.load(); }));
  EXPECT_TRUE(ending.load());
  // Made, then completed by the sender itself.
  EXPECT_FALSE(leftOpen.load());
  EXPECT_TRUE(dispatcher_->waitForEnd(30000));
  dispatcher_.reset();
  // Left for the restart, not answered as a failure; no file went out.
  EXPECT_EQ(answer(1), "");
  EXPECT_TRUE(receiver_->files().empty());
}

TEST_F(SenderFlow, RequestsThatFailSetUpAreAnsweredWithTheStatusAndTheValueItConcerns) {
  writeFile("in/a.bin", "data");
  // A name one byte past its field is refused, not cut to this file's.
  const std::string longest(255, 'n');
  writeFile("in/" + longest, "data");
  const std::string pastTheField = longest + "x";
  const std::string outside = std::filesystem::temp_directory_path().string();
  // An absolute path, even the send folder's own, is refused naming it.
  const std::string absolute = folder() + "/in";
  const std::string absoluteNamed = "<ErrorValue>" + absolute + "</ErrorValue>";
  struct Case {
    Pairs values;
    const char* code;
    const char* value;
  } const cases[] = {
      {{{"Source.Filename", "a.bin"},
        {"Source.Path", "in"},
        {"Destination.BusinessService", kPeer},
        {"Results.Status", "Success"}},
       "WUB_ResultsRequest",
       nullptr},
      {{{"Source.Filename", "a.bin"},
        {"Source.Path", "in"},
        {"Destination.BusinessService", kPeer},
        {"Options.Expiry", "1O"}},
       "WUB_ParameterNotNumeric",
       "Options.Expiry"},
      {{{"Source.Filename", "../x"}, {"Source.Path", "in"}, {"Destination.BusinessService", kPeer}},
       "WUB_InvalidRelativeSendPath",
       "../x"},
      {{{"Source.Filename", "a.bin"},
        {"Source.Path", absolute},
        {"Destination.BusinessService", kPeer}},
       "WUB_InvalidRelativeSendPath",
       absoluteNamed.c_str()},
      {{{"Source.Filename", "*.none"},
        {"Source.Path", "in"},
        {"Destination.BusinessService", kPeer}},
       "WUB_NoFiles",
       nullptr},
      {{{"MessageID", "nobody"}, {"Options.Cancel", "Yes"}}, "WUB_RequestNotFound", nullptr},
      {{{"Source.Filename", "a.bin"}, {"Source.Path", "in"}},
       "WUB_ParameterValueMissing",
       "Destination.BusinessService"},
      {{{"Source.Filename", pastTheField},
        {"Source.Path", "in"},
        {"Destination.BusinessService", kPeer}},
       "WUB_BufferViolation",
       "Source.Filename"},
      {{{"Source.Filename", longest},
        {"Source.Path", "in/" + std::string(300, 'p')},
        {"Destination.BusinessService", kPeer}},
       "WUB_BufferViolation",
       "Source.Path"},
      // A record of no bytes would send whole buffers as records.
      {{{"Source.Filename", "a.bin"},
        {"Source.Path", "in"},
        {"Destination.BusinessService", kPeer},
        {"Options.Output", "Message"},
        {"Options.RecordSize", "0"}},
       "WUB_ParameterValueInvalid",
       "Options.Recordsize"},
      // Block size and record length travel in 16 bits.
      {{{"Source.Filename", "a.bin"},
        {"Source.Path", "in"},
        {"Destination.BusinessService", kPeer},
        {"Destination.DatasetAllocation.BLKSIZE", "65536"}},
       "WUB_ParameterValueInvalid",
       "<RelatedInfo>Destination.DatasetAllocation.BLKSIZE</RelatedInfo>"},
      // A value that is no number keeps its documented name.
      {{{"Source.Filename", "a.bin"},
        {"Source.Path", "in"},
        {"Destination.BusinessService", kPeer},
        {"Destination.DatasetAllocation.PRIMARY", "12a"}},
       "WUB_ParameterNotNumeric",
       "<RelatedInfo>Options.PRIMARY</RelatedInfo>"},
      {{{"Source.Filename", "a.bin"},
        {"Source.Path", "in"},
        {"Destination.BusinessService", kPeer},
        {"Destination.DatasetAllocation.LRECL", "80000"}},
       "WUB_ParameterValueInvalid",
       "<RelatedInfo>Destination.DatasetAllocation.LRECL</RelatedInfo>"},
  };
  startInFolder();
  for (const Case& k : cases) {
    send(request(k.values));
    const std::string results = answer();
    EXPECT_EQ(returnCode(results), k.code) << results;
    if (k.value != nullptr) {
      EXPECT_NE(results.find(k.value), std::string::npos) << results;
    }
  }
  EXPECT_TRUE(receiver_->files().empty());
}

// A keyword request's value ends at its line's end: a number left empty
// there is missing, not 0 (an expiry of no minutes, records of the
// buffer's size, a checkpoint interval of none, a debug number's bit),
// and the answer names its key.
TEST_F(SenderFlow, AKeywordRequestsNumberLeftEmptyIsMissingNamingItsKey) {
  writeFile("in/a.bin", "data");
  const std::string request =
      std::string("!!! Source.Filename=a.bin Source.Path=in Destination.BusinessService=") + kPeer +
      " Options.Compress=No";
  struct Case {
    const char* keys;
    const char* named;
  } const cases[] = {
      {" Options.Expiry=\r\n", "Options.Expiry"},
      {" Options.Output=Message Options.RecordSize=\n", "Options.Recordsize"},
      {" Options.CheckpointInterval=\r\n", "Options.CheckpointInterval"},
      {" Destination.DatasetAllocation.LRECL=\n", "Destination.DatasetAllocation.LRECL"},
      {" Debug.ClientExit=\r\n", "Debug.ClientExit"},
      {" Debug.ServerExit=\n", "Debug.ServerExit"},
  };
  startInFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    send(request + c.keys);
    const std::string results = answer();
    EXPECT_EQ(returnCode(results), "WUB_ParameterValueMissing") << results;
    EXPECT_NE(results.find(std::string("<RelatedInfo>") + c.named + "</RelatedInfo>"),
              std::string::npos)
        << results;
  }
  // A number given is taken as before.
  send(request +
       " Options.Expiry=5 Options.CheckpointInterval=2 Destination.DatasetAllocation.BLKSIZE=65535"
       " Destination.DatasetAllocation.LRECL=32760\r\n");
  EXPECT_EQ(returnCode(answer()), "WUB_Success");
  EXPECT_EQ(receiver_->files().size(), 1u);
}

TEST_F(SenderFlow, AFileOutsideTheSendPathIsNotReadWithoutAUserID) {
  TempDir elsewhere("wubelsewhere");
  std::ofstream(elsewhere.path() / "secret.txt") << "not yours";
  startInFolder();
  send(request({{"Source.Filename", "secret.txt"},
                {"Source.Path", elsewhere.path().string()},
                {"Destination.BusinessService", kPeer}}));
  const std::string results = answer();
  EXPECT_NE(returnCode(results), "WUB_Success") << results;
  EXPECT_NE(results.find(elsewhere.path().string()), std::string::npos) << results;
  EXPECT_TRUE(receiver_->files().empty());
}

TEST_F(SenderFlow, DatagramsOfAnEmptyFileAndOfAFileOfOneRead) {
  writeFile("in/empty", "");
  writeFile("in/full", pattern(kOneRead, 7));
  startInFolder({{"MaxDataMessageSize", "512"}});
  send(request(
      {{"Source.Path", "in"}, {"Destination.BusinessService", kPeer}, {"Options.Compress", "No"}}));
  EXPECT_EQ(returnCode(answer()), "WUB_Success");
  std::map<std::string, SeenFile> got = filesByName();
  ASSERT_EQ(got.size(), 2u);
  const auto& empty = got["empty"].datagrams;
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].sequence, 1u);
  EXPECT_EQ(empty[0].records, 0u);
  EXPECT_EQ(empty[0].totalBytes, 0u);
  EXPECT_EQ(empty[0].totalDatagrams, 1u);
  const auto& full = got["full"].datagrams;
  ASSERT_EQ(full.size(), 2u);
  EXPECT_EQ(full[0].records, 1u);
  EXPECT_EQ(full[0].totalDatagrams, 0u);
  EXPECT_EQ(full[1].sequence, 2u);
  EXPECT_EQ(full[1].records, 0u);
  EXPECT_EQ(full[1].totalBytes, kOneRead);
  EXPECT_EQ(full[1].totalDatagrams, 2u);
  EXPECT_EQ(got["full"].data, pattern(kOneRead, 7));
}

TEST_F(SenderFlow, ShuffledDatagramsRebuildTheFileAndTheThirdComesTwice) {
  const std::string data = pattern(3 * kOneRead + 100, 5);
  writeFile("in/shuffled.bin", data);
  startInFolder({{"MaxDataMessageSize", "512"}});
  send(request({{"Source.Path", "in"},
                {"Destination.BusinessService", kPeer},
                {"Options.Compress", "No"},
                {"Debug.RandomDatagramSequencing", "Yes"},
                {"Debug.DatagramDuplication", "Yes"}}));
  EXPECT_EQ(returnCode(answer()), "WUB_Success");
  // The duplicate may come after the file was whole and answered.
  EXPECT_TRUE(pollUntil([this] {
    std::vector<SeenFile> seen = receiver_->files();
    return !seen.empty() && seen[0].datagrams.size() == 5;
  }));
  std::map<std::string, SeenFile> got = filesByName();
  ASSERT_EQ(got.size(), 1u);
  const std::vector<SeenDatagram>& datagrams = got["shuffled.bin"].datagrams;
  std::multiset<uint32_t> sequences;
  for (const SeenDatagram& d : datagrams) sequences.insert(d.sequence);
  EXPECT_EQ(sequences, (std::multiset<uint32_t>{1, 2, 3, 3, 4}));
  EXPECT_EQ(got["shuffled.bin"].data, data);
  EXPECT_TRUE(trace_->has("Sending Duplicate Datagram for \"shuffled.bin\""));
}

// The datagrams the shuffle holds back go out before anything is stored
// of the file: a checkpoint in between would name the file sent while the
// receiver still waits for them, and a restart would pass over it.
TEST_F(SenderFlow, AShuffledFileIsCheckpointedOnlyOnceItsHeldBackDatagramsAreOut) {
  writeFile("in/held.bin", pattern(3 * kOneRead + 100, 9));
  startInFolder({{"MaxDataMessageSize", "512"}});
  send(request({{"Source.Path", "in"},
                {"Destination.BusinessService", kPeer},
                {"Options.Compress", "No"},
                {"Debug.RandomDatagramSequencing", "Yes"}}));
  EXPECT_EQ(returnCode(answer()), "WUB_Success");
  const std::vector<std::string> lines = trace_->lines();
  auto has = [&](size_t at, const char* text) { return lines[at].find(text) != std::string::npos; };
  size_t request = lines.size(), lastDatagram = lines.size();
  for (size_t at = 0; at < lines.size(); ++at) {
    if (has(at, "Sending Request 1 of 1")) request = at;
    if (has(at, "Sending Datagram: Sequence:")) lastDatagram = at;
  }
  ASSERT_LT(request, lines.size());
  ASSERT_LT(lastDatagram, lines.size());
  ASSERT_LT(request, lastDatagram);
  for (size_t at = request; at < lastDatagram; ++at)
    EXPECT_FALSE(has(at, "setTransactionData TID:")) << lines[at];
  bool storedAfter = false;
  for (size_t at = lastDatagram; at < lines.size(); ++at)
    storedAfter = storedAfter || has(at, "setTransactionData TID:");
  EXPECT_TRUE(storedAfter);
}

TEST_F(SenderFlow, FastCompressionShrinksLargeRecordsAndLeavesSmallOnesAlone) {
  writeFile("in/large.txt", std::string(100000, 'x'));
  writeFile("in/small.txt", std::string(1000, 'y'));
  startInFolder();
  send(request({{"Source.Path", "in"},
                {"Destination.BusinessService", kPeer},
                {"Options.Compress", "fast"}}));
  EXPECT_EQ(returnCode(answer()), "WUB_Success");
  EXPECT_TRUE(trace_->has("Fast Compression Enabled"));
  std::map<std::string, SeenFile> got = filesByName();
  ASSERT_EQ(got.size(), 2u);
  ASSERT_FALSE(got["large.txt"].datagrams.empty());
  EXPECT_EQ(got["large.txt"].datagrams[0].originalLengths, std::vector<uint32_t>{100000});
  EXPECT_EQ(got["large.txt"].data, std::string(100000, 'x'));
  ASSERT_FALSE(got["small.txt"].datagrams.empty());
  EXPECT_EQ(got["small.txt"].datagrams[0].originalLengths, std::vector<uint32_t>{0});
  EXPECT_EQ(got["small.txt"].data, std::string(1000, 'y'));
}

TEST_F(SenderFlow, TheResultsFollowTheLastCompletionAndCarryTheFirstError) {
  writeFile("in/0.bin", "zero");
  writeFile("in/1.bin", "one");
  receiver_->setPolicy([](uint16_t number, int) {
    return Answer{number == 0 ? WUB_OutputFileExists : WUB_Success, false};
  });
  startInFolder();
  send(request({{"Source.Path", "in"}, {"Destination.BusinessService", kPeer}}));
  const std::string results = answer();
  EXPECT_EQ(returnCode(results), "WUB_OutputFileExists") << results;
  std::vector<SeenFile> seen = receiver_->files();
  ASSERT_EQ(seen.size(), 2u);
  for (const SeenFile& f : seen) EXPECT_EQ(f.answers, 1);
  EXPECT_TRUE(trace_->has("Completion Response 2 of 2 received from \"WUBSPEERSVC\""));
}

TEST_F(SenderFlow, AFileIsResentOnceAndASecondResendRequestFails) {
  writeFile("in/again.bin", pattern(5000, 9));
  receiver_->setPolicy([](uint16_t, int) { return Answer{WUB_ServerResendRequest, false}; });
  startInFolder();
  send(request({{"Source.Path", "in"}, {"Destination.BusinessService", kPeer}}));
  const std::string results = answer();
  EXPECT_EQ(returnCode(results), "WUB_ResendFailed") << results;
  EXPECT_TRUE(trace_->has("Resending \"again.bin\""));
  std::vector<uint16_t> types = receiver_->messageTypes();
  EXPECT_EQ(std::count(types.begin(), types.end(), WUB_MSG_REQUEST), 2);
}

TEST_F(SenderFlow, LoadBalancingIsNotAskedForFileToMessage) {
  writeFile("in/lines.txt", "one\ntwo\nthree\n");
  startInFolder({{"LoadBalancing", "Yes"}});
  send(request({{"Source.Filename", "lines.txt"},
                {"Source.Path", "in"},
                {"Destination.BusinessService", kPeer},
                {"Options.Output", "Message"}}));
  EXPECT_EQ(returnCode(answer()), "WUB_Success");
  std::vector<uint16_t> types = receiver_->messageTypes();
  EXPECT_EQ(std::count(types.begin(), types.end(), WUB_MSG_LOAD_BALANCE_REQUEST), 0);
  EXPECT_TRUE(pollUntil([this] { return receiver_->plainMessages().size() == 3; }));
  EXPECT_EQ(receiver_->plainMessages(), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(SenderFlow, LoadBalancingSendsTheFilesToTheServiceTheAnswerNames) {
  writeFile("in/f.bin", "balanced");
  receiver_->setBalancedService(kPeer);
  startInFolder({{"LoadBalancing", "Yes"}});
  send(request({{"Source.Path", "in"}, {"Destination.BusinessService", kPeer}}));
  EXPECT_EQ(returnCode(answer()), "WUB_Success");
  std::vector<uint16_t> types = receiver_->messageTypes();
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front(), WUB_MSG_LOAD_BALANCE_REQUEST);
  EXPECT_TRUE(trace_->has("Sending Load Balanced Transfers to \"WUBSPEERSVC\""));
}

TEST_F(SenderFlow, ARequestFromThisConnectorsOwnServiceIsNeverRouted) {
  writeFile("in/own.bin", "mine");
  startInFolder();
  send(request({{"Source.BusinessService", "WUBSOWN"},
                {"Source.Path", "in"},
                {"Destination.BusinessService", kPeer}}));
  EXPECT_EQ(returnCode(answer()), "WUB_Success");
  EXPECT_FALSE(trace_->has("Routing request to"));
  EXPECT_EQ(receiver_->files().size(), 1u);
}

TEST_F(SenderFlow, ARequestForAnotherServicesFilesIsRoutedAndItsResultsPassedOnUnchanged) {
  const std::string theirs =
      "<VelaFileTransfer><Results><ReturnCode>WUB_Success</ReturnCode>"
      "</Results></VelaFileTransfer>";
  receiver_->setRouteResults(theirs);
  startInFolder();
  const std::string text = request({{"Source.BusinessService", kPeer},
                                    {"Source.Filename", "far.bin"},
                                    {"Destination.BusinessService", "WUBSOWN"}});
  send(text);
  EXPECT_EQ(answer(), theirs);
  EXPECT_EQ(receiver_->routedRequests(), std::vector<std::string>{text});
  EXPECT_TRUE(trace_->has("Routing request to WUBSPEERSVC"));
  EXPECT_TRUE(pollUntil([] { return WUB_FTClient::registeredCount() == 0; }));
}

// A routed request is answered with a route response. The routing
// connector, restarted, routes it again with the restart flag: once it has
// ended here, it is answered with the same results, its files not sent a
// second time.
TEST_F(SenderFlow, ARoutedInRequestIsAnsweredWithARouteResponse) {
  writeFile("in/routed.bin", "via the router");
  startInFolder();
  const std::string text = request({{"Source.Path", "in"}, {"Destination.BusinessService", kPeer}});
  struct Codec : WUB_Translate {
  } codec;
  std::string first;
  for (const uint32_t flags : {0u, 0x80000000u}) {
    SCOPED_TRACE(flags);
    WUB_RouteData route{};
    route.header.version = WUB_MSG_VERSION;
    route.header.msgType = WUB_MSG_ROUTE_REQUEST;
    route.header.drep = WUB_LocalDrep;
    std::memcpy(route.header.requestTID, "ROUTERTID000000000000001", 24);
    route.routeFlags = flags;
    route.routeLength = static_cast<uint32_t>(text.size());
    route.routeData = reinterpret_cast<const uint8_t*>(text.data());
    std::vector<uint8_t> bytes(WUB_ROUTE_DATA_OFFSET + text.size() + 4);
    ASSERT_EQ(codec.translateOutputRouteMsg(&route, bytes.data(), bytes.size()), WUB_Success);
    send(std::string(reinterpret_cast<const char*>(bytes.data()),
                     WUB_ROUTE_DATA_OFFSET + text.size()));
    std::string reply = answer();
    ASSERT_GE(reply.size(), WUB_ROUTE_DATA_OFFSET);
    WUB_Hdr header;
    ASSERT_EQ(codec.translateInputMsgHdr(reinterpret_cast<uint8_t*>(reply.data()), reply.size(),
                                         &header, true),
              WUB_Success);
    EXPECT_EQ(header.msgType, WUB_MSG_ROUTE_RESPONSE);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.requestTID), 24),
              "ROUTERTID000000000000001");
    WUB_RouteData back{};
    ASSERT_EQ(codec.translateInputRouteMsg(&header, reinterpret_cast<uint8_t*>(reply.data()),
                                           reply.size(), &back),
              WUB_Success);
    std::string results(reinterpret_cast<const char*>(back.routeData), back.routeLength);
    EXPECT_EQ(returnCode(results), "WUB_Success") << results;
    if (first.empty()) first = results;
    EXPECT_EQ(results, first);
    std::vector<uint16_t> types = receiver_->messageTypes();
    EXPECT_EQ(std::count(types.begin(), types.end(), WUB_MSG_REQUEST), 1);
    EXPECT_TRUE(pollUntil([] { return WUB_FTClient::registeredCount() == 0; }));
  }
}

TEST_F(SenderFlow, PasswordsReachNoTraceAndTheWireOnlyTransformed) {
  writeFile("in/p.bin", "guarded");
  // The connector's own units at every level (the helper-function library
  // traces every value it reads at its flow level).
  trace_.reset();
  trace_ = std::make_unique<SharedTrace>("ERROR wub=ALL");
  startInFolder();
  send(request({{"Source.Path", "in"},
                {"Source.Password", "SrcPw-4711"},
                {"Destination.BusinessService", kPeer},
                {"Destination.UserID", "peeruser"},
                {"Destination.Password", "DstPw-0815"}}));
  EXPECT_EQ(returnCode(answer()), "WUB_Success");
  EXPECT_TRUE(trace_->has("Sending Request 1 of 1"));
  for (const std::string& line : trace_->lines()) {
    EXPECT_EQ(line.find("SrcPw-4711"), std::string::npos) << line;
    EXPECT_EQ(line.find("DstPw-0815"), std::string::npos) << line;
  }
  // The state block as the recovery stored it, read back raw.
  const std::string stored = library_->last.load()->storedRecord();
  ASSERT_GE(stored.size(), WUB_REQUEST_BLOCK_SIZE);
  EXPECT_EQ(stored.find("SrcPw-4711"), std::string::npos);
  EXPECT_EQ(stored.find("DstPw-0815"), std::string::npos);
  WUB_RequestState state;
  std::string text;
  ASSERT_EQ(WUB_LoadRequestState(reinterpret_cast<const uint8_t*>(stored.data()), stored.size(),
                                 &state, &text),
            WUB_Success);
  EXPECT_STREQ(state.destinationPassword, "DstPw-0815");
  EXPECT_NE(text.find("SrcPw-4711"), std::string::npos);
  std::vector<SeenFile> seen = receiver_->files();
  ASSERT_EQ(seen.size(), 1u);
  const std::string wire(seen[0].descriptor.targetPassword,
                         sizeof seen[0].descriptor.targetPassword);
  EXPECT_EQ(wire.find("DstPw-0815"), std::string::npos);
  EXPECT_NE(wire[0], '\0') << seen[0].descriptor.targetUserid;
}

// A pipe in in/ that the sender reads: each block the test releases fills
// one datagram, and the next read waits for the test.
class PipeFeeder {
 public:
  // With holdEnd the pipe is closed only on one release more than blocks.
  PipeFeeder(const std::filesystem::path& pipe, int blocks, bool holdEnd = false)
      : block_(pattern(kOneRead, 11)) {
    std::filesystem::create_directories(pipe.parent_path());
    created_ = mkfifo(pipe.c_str(), 0600) == 0;
    writer_ = std::thread([this, pipe, blocks, holdEnd] {
      // The sender may close the pipe early: the write then fails, and the
      // test goes on.
      sigset_t pipeSignal;
      sigemptyset(&pipeSignal);
      sigaddset(&pipeSignal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
      int fd = ::open(pipe.c_str(), O_WRONLY);
      if (fd < 0) return;
      for (int i = 0; i < blocks; ++i) {
        while (released_.load() <= i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (size_t at = 0; at < block_.size();) {
          ssize_t n = ::write(fd, block_.data() + at, block_.size() - at);
          if (n <= 0) break;
          at += static_cast<size_t>(n);
        }
      }
      while (holdEnd && released_.load() <= blocks)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ::close(fd);
    });
  }
  // A test that stopped early lets the writer finish, or the sender's read
  // and the join would wait for ever.
  ~PipeFeeder() {
    release(1 << 30);
    join();
  }
  bool created() const { return created_; }
  void release(int blocks) { released_ = blocks; }
  void join() {
    if (writer_.joinable()) writer_.join();
  }

 private:
  const std::string block_;
  bool created_ = false;
  std::atomic<int> released_{0};
  std::thread writer_;
};

// What the cancel plug-in's resident sender does.
WUB_Status cancelFromAnotherPlugin(const char* messageID) {
  auto* resident = new WUB_FTClient(nullptr, nullptr, nullptr);
  resident->markResident();
  const WUB_Status status = resident->scheduleCancel(messageID);
  WUB_FTClient::deleteClient(resident);
  return status;
}

TEST_F(SenderFlow, ACancelledTransactionalTransferEndsAfterOneMarkedDatagramAndItsDeletes) {
  PipeFeeder feeder(files_.path() / "in" / "pipe", 2);
  ASSERT_TRUE(feeder.created());
  startInFolder({{"MaxDataMessageSize", "512"}});
  send(request({{"MessageID", "cancel-me"},
                {"Source.Filename", "pipe"},
                {"Source.Path", "in"},
                {"Destination.BusinessService", kPeer},
                {"Options.Compress", "No"},
                {"Options.Transactional", "Yes"}}));
  feeder.release(1);
  ASSERT_TRUE(pollUntil([this] {
    std::vector<SeenFile> seen = receiver_->files();
    return !seen.empty() && seen[0].datagrams.size() == 1;
  }));
  EXPECT_EQ(cancelFromAnotherPlugin("cancel-me"), WUB_RequestCancelled);
  EXPECT_EQ(cancelFromAnotherPlugin("nobody"), WUB_RequestNotFound);
  feeder.release(2);
  const std::string results = answer();
  feeder.join();
  EXPECT_EQ(returnCode(results), "WUB_RequestCancelled") << results;
  std::vector<SeenFile> seen = receiver_->files();
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_EQ(seen[0].datagrams.size(), 2u);
  EXPECT_EQ(seen[0].datagrams[0].totalDatagrams, 0u);
  EXPECT_EQ(seen[0].datagrams[1].totalDatagrams, WUB_CANCELLED_DATAGRAMS);
  std::vector<uint16_t> types = receiver_->messageTypes();
  EXPECT_EQ(std::count(types.begin(), types.end(), WUB_MSG_ERROR_DELETE), 1);
  EXPECT_TRUE(trace_->has("Transfer Cancelled"));
  EXPECT_TRUE(trace_->has("Delete Response received for \"pipe\""));
}

// A cancel of a three-file request while its second file goes out: the
// first file went whole, the second ends with the cancel mark, the third
// is never announced, and a later cancel finds nothing to stop.
TEST_F(SenderFlow, ACancelInAFileListStopsTheFileInFlightAndTheRestNotTheOnesSent) {
  writeFile("in/a_first.txt", std::string(5000, 'a'));
  writeFile("in/c_third.txt", std::string(5000, 'c'));
  PipeFeeder feeder(files_.path() / "in" / "b_pipe", 2);
  ASSERT_TRUE(feeder.created());
  startInFolder({{"MaxDataMessageSize", "512"}});
  send(
      "<?xml version=\"1.0\" ?>\n<VelaFileTransfer><MessageID>list-job</MessageID>"
      "<Source><Path>in</Path><Filelist>"
      "<File><Filename>a_first.txt</Filename></File>"
      "<File><Filename>b_pipe</Filename></File>"
      "<File><Filename>c_third.txt</Filename></File>"
      "</Filelist></Source><Destination><BusinessService>WUBSPEERSVC</BusinessService>"
      "</Destination><Options><Compress>No</Compress><Transactional>No</Transactional>"
      "</Options></VelaFileTransfer>");
  // The pipe's open waits for its first bytes; the cancel comes while the
  // read of its second block waits.
  feeder.release(1);
  ASSERT_TRUE(pollUntil([this] {
    std::map<std::string, SeenFile> got = filesByName();
    return got.count("b_pipe") == 1 && got["b_pipe"].datagrams.size() == 1;
  }));
  EXPECT_EQ(cancelFromAnotherPlugin("list-job"), WUB_RequestCancelled);
  feeder.release(2);
  const std::string results = answer();
  feeder.join();
  EXPECT_EQ(returnCode(results), "WUB_RequestCancelled") << results;
  for (const auto& [name, code] :
       {std::pair{"a_first.txt", "WUB_Success"}, std::pair{"b_pipe", "WUB_RequestCancelled"},
        std::pair{"c_third.txt", "WUB_Abort"}}) {
    const size_t at = results.find(std::string("<Filename>") + name + "</Filename>");
    ASSERT_NE(at, std::string::npos) << results;
    EXPECT_EQ(returnCode(results.substr(at)), code) << name << results;
  }
  std::map<std::string, SeenFile> got = filesByName();
  EXPECT_EQ(got.count("c_third.txt"), 0u) << results;
  ASSERT_EQ(got["a_first.txt"].datagrams.size(), 1u);
  EXPECT_EQ(got["a_first.txt"].datagrams[0].totalDatagrams, 1u);
  EXPECT_EQ(got["a_first.txt"].data, std::string(5000, 'a'));
  // The receiver drops the cancelled file; the sender said it marked it.
  EXPECT_TRUE(trace_->has("Transfer Cancelled"));
  EXPECT_FALSE(trace_->has("Sending Request 3 of 3"));
  EXPECT_EQ(cancelFromAnotherPlugin("list-job"), WUB_RequestNotFound);
}

// File-To-Message: a cancel between two records ends the request
// cancelled; the records sent before it stay, none after it goes. So does
// a cancel after the last record's message but before the read that finds
// the file's end: it was answered "cancelled".
TEST_F(SenderFlow, ACancelOfAFileToMessageRequestStopsItsRecords) {
  const struct {
    const char* name;
    const char* pipe;
    int blocks;
    bool holdEnd;
  } cases[] = {{"between two records", "pipe", 2, false},
               {"before the end is read", "held_pipe", 1, true}};
  const auto delivered = [this] {
    size_t bytes = 0;
    for (const std::string& message : receiver_->plainMessages()) bytes += message.size();
    return bytes;
  };
  startInFolder();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    PipeFeeder feeder(files_.path() / "in" / k.pipe, k.blocks, k.holdEnd);
    ASSERT_TRUE(feeder.created());
    const size_t before = delivered();
    send(request({{"MessageID", "records-job"},
                  {"Source.Filename", k.pipe},
                  {"Source.Path", "in"},
                  {"Destination.BusinessService", kPeer},
                  {"Options.Output", "Message"},
                  {"Options.RecordSize", std::to_string(kOneRead / 4)}}));
    feeder.release(1);
    ASSERT_TRUE(pollUntil([&] { return delivered() == before + kOneRead; }));
    EXPECT_EQ(cancelFromAnotherPlugin("records-job"), WUB_RequestCancelled);
    feeder.release(2);
    const std::string results = answer();
    feeder.join();
    EXPECT_EQ(returnCode(results), "WUB_RequestCancelled") << results;
    EXPECT_EQ(delivered(), before + kOneRead);
  }
}

// A socket stands where a request's last file is: it is listed, and its
// open fails. A cancel that comes once the request has ended on that is
// answered with its failure, not "cancelled". The list is not a
// transaction: the double answers each file as it arrives, as a receiver
// does only outside one.
TEST_F(SenderFlow, ACancelAfterTheLastFileFailedToOpenIsAnsweredWithThatFailure) {
  writeFile("in/a_first.txt", std::string(3000, 'a'));
  std::filesystem::create_directories(files_.path() / "in");
  const std::string socketPath = (files_.path() / "in" / "z_socket").string();
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  startInFolder();
  const struct {
    const char* name;
    std::string document;
  } cases[] = {
      {"one file", request({{"MessageID", "open-job"},
                            {"Source.Filename", "z_socket"},
                            {"Source.Path", "in"},
                            {"Destination.BusinessService", kPeer}})},
      {"a list",
       "<?xml version=\"1.0\" ?>\n<VelaFileTransfer><MessageID>open-job</MessageID>"
       "<Source><Path>in</Path><Filelist><File><Filename>a_first.txt</Filename></File>"
       "<File><Filename>z_socket</Filename></File></Filelist></Source><Destination>"
       "<BusinessService>WUBSPEERSVC</BusinessService></Destination>"
       "<Options><Transactional>No</Transactional></Options></VelaFileTransfer>"},
  };
  for (const auto& k : cases) {
    std::atomic<int> cancelAnswer{-1};
    library_->last.load()->setHandledHook(
        [&](WUB_FTClient&) { cancelAnswer = cancelFromAnotherPlugin("open-job"); });
    send(k.document);
    const std::string results = answer();
    // No answer in time: the waits below would only spend the test's limit.
    ASSERT_FALSE(results.empty()) << k.name << ": no answer; cancel answered "
                                  << cancelAnswer.load();
    const std::string code = returnCode(results);
    EXPECT_NE(code, "WUB_RequestCancelled") << k.name << results;
    EXPECT_NE(code, "WUB_Success") << k.name << results;
    ASSERT_TRUE(pollUntil([&] { return cancelAnswer.load() >= 0; })) << k.name;
    EXPECT_STREQ(WUB_Base::getStatusText(static_cast<WUB_Status>(cancelAnswer.load())),
                 code.c_str())
        << k.name << results;
    EXPECT_TRUE(pollUntil([] { return WUB_FTClient::registeredCount() == 0; })) << k.name;
  }
  EXPECT_EQ(filesByName().count("z_socket"), 0u);
  ::close(listener);
}

TEST_F(SenderFlow, AnExplicitFileListSendsItsFilesWithTheirOwnOptions) {
  writeFile("in/one.txt", std::string(5000, 'a'));
  writeFile("in/two.txt", std::string(5000, 'b'));
  writeFile("in/three.txt", "not listed");
  startInFolder();
  send(
      "<?xml version=\"1.0\" ?>\n<VelaFileTransfer><Source><Path>in</Path><Filelist>"
      "<File><Filename>one.txt</Filename></File>"
      "<File><Filename>two.txt</Filename><Compress>No</Compress></File>"
      "</Filelist></Source><Destination><BusinessService>WUBSPEERSVC</BusinessService>"
      "</Destination></VelaFileTransfer>");
  const std::string results = answer();
  EXPECT_EQ(returnCode(results), "WUB_Success") << results;
  std::map<std::string, SeenFile> got = filesByName();
  ASSERT_EQ(got.size(), 2u);
  ASSERT_FALSE(got["one.txt"].datagrams.empty());
  ASSERT_FALSE(got["two.txt"].datagrams.empty());
  EXPECT_EQ(got["one.txt"].datagrams[0].originalLengths, std::vector<uint32_t>{5000});
  EXPECT_EQ(got["two.txt"].datagrams[0].originalLengths, std::vector<uint32_t>{0});
  EXPECT_EQ(got["two.txt"].data, std::string(5000, 'b'));
  EXPECT_TRUE(trace_->has("Compression disabled for two.txt"));
}

TEST_F(SenderFlow, AFileListEntryThatDoesNotExistFailsTheRequestNamingIt) {
  writeFile("in/here.txt", "present");
  startInFolder();
  send(
      "<?xml version=\"1.0\" ?>\n<VelaFileTransfer><Source><Path>in</Path><Filelist>"
      "<File><Filename>here.txt</Filename></File>"
      "<File><Filename>gone.txt</Filename></File>"
      "</Filelist></Source><Destination><BusinessService>WUBSPEERSVC</BusinessService>"
      "</Destination></VelaFileTransfer>");
  const std::string results = answer();
  EXPECT_EQ(returnCode(results), "WUB_FileNotFound") << results;
  EXPECT_NE(results.find("gone.txt"), std::string::npos) << results;
  EXPECT_TRUE(receiver_->files().empty());
}

TEST_F(SenderFlow, AStoredRequestResumesWithItsTimestampAndPassesOverTheCompletedFile) {
  writeFile("in/a.bin", "done before");
  const std::string b = pattern(7000, 2), c = pattern(9000, 3);
  writeFile("in/b.bin", b);
  writeFile("in/c.bin", c);
  startInFolder();
  const std::string inFolder = (files_.path() / "in").string();
  library_->last.load()->setNextRequestHook([&](TransferTestPlugIn& plugin, const uint8_t* tid) {
    // a.bin done; b.bin and c.bin changed since, so sent again whole.
    std::vector<WUB_FileListEntry> entries;
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
      entries.push_back(storedEntry(name, inFolder));
    entries[0].transferStatus = WUB_Success;
    entries[1].fileStats = {static_cast<uint32_t>(b.size()), 1};
    entries[2].fileStats = {static_cast<uint32_t>(c.size()), 1};
    restartStoredRequest(plugin, tid, inFolder, entries);
  });
  send("restart");
  const std::string results = answer();
  EXPECT_EQ(returnCode(results), "WUB_Success") << results;
  // The sender is gone once it answered: nothing more can follow.
  EXPECT_TRUE(pollUntil([] { return WUB_FTClient::registeredCount() == 0; }));
  EXPECT_EQ(answer(1), "");
  std::map<std::string, SeenFile> got = filesByName();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got["b.bin"].data, b);
  EXPECT_EQ(got["c.bin"].data, c);
  EXPECT_EQ(got["b.bin"].request.requestTimestamp, kStoredTimestamp);
  EXPECT_EQ(got["c.bin"].request.requestTimestamp, kStoredTimestamp);
  // Changed, it still asks where the receiver stands: from the start here.
  EXPECT_TRUE(got["b.bin"].descriptor.flags & 0x80000000u);
  EXPECT_TRUE(trace_->has("Bypassing completed transfer of a.bin"));
  EXPECT_TRUE(trace_->has("Input file changed - recovery bypassed"));
}

// The receiver answers the restart request and at once completes the file
// too: the completion comes while the sender still sends the file's rest,
// before the restart response is committed, and it ends the request.
TEST_F(SenderFlow, ACompletionRightBehindTheRestartResponseEndsTheResumedRequest) {
  const std::string data = pattern(3 * kOneRead + 100, 9);
  const std::filesystem::path path = writeFile("in/r.bin", data);
  WUBFILESTATS stats{};
  ASSERT_EQ(WUB_File::queryFileStats(path.c_str(), &stats), WUB_Success);
  receiver_->setRestartPoint(static_cast<uint32_t>(kOneRead), 1);
  startInFolder({{"MaxDataMessageSize", "512"}});
  TransferTestPlugIn* plugin = library_->last.load();
  // Unchanged since it was stored: the file is taken up where it was.
  restartWithUnchangedFile("r.bin", stats);
  // Both responses reached the plug-in, which still runs.
  ASSERT_EQ(library_->last.load(), plugin);
  EXPECT_TRUE(pollUntil([plugin] { return plugin->responses == 2; }));
  // The rest of the file from the restart point on, numbered behind it.
  ASSERT_TRUE(pollUntil([this] {
    std::vector<SeenFile> seen = receiver_->files();
    return seen.size() == 1 && seen[0].datagrams.size() == 3;
  }));
  std::map<std::string, SeenFile> got = filesByName();
  const SeenFile& file = got["r.bin"];
  EXPECT_TRUE(file.descriptor.flags & 0x80000000u);
  EXPECT_EQ(file.datagrams.front().sequence, 2u);
  ASSERT_EQ(file.data.size(), data.size());
  EXPECT_TRUE(file.data.compare(kOneRead, std::string::npos, data, kOneRead) == 0);
  // The plug-in goes on dispatching: the next request is answered.
  writeFile("next/n.bin", "after the restart");
  send(request({{"Source.Path", "next"}, {"Destination.BusinessService", kPeer}}));
  EXPECT_EQ(returnCode(answer()), "WUB_Success");
}

// A receiver that placed the whole file before the stop answers the restart
// at the file's end: the sender reads nothing more and sends only the last
// datagram, empty, which announces the count and the file's size.
TEST_F(SenderFlow, ARestartAnsweredAtTheFilesEndSendsOnlyTheLastDatagram) {
  const std::string data = pattern(3 * kOneRead + 100, 4);
  const std::filesystem::path path = writeFile("in/p.bin", data);
  WUBFILESTATS stats{};
  ASSERT_EQ(WUB_File::queryFileStats(path.c_str(), &stats), WUB_Success);
  receiver_->setRestartPoint(static_cast<uint32_t>(data.size()), 0);
  startInFolder({{"MaxDataMessageSize", "512"}});
  restartWithUnchangedFile("p.bin", stats);
  std::map<std::string, SeenFile> got = filesByName();
  const SeenFile& file = got["p.bin"];
  EXPECT_TRUE(file.descriptor.flags & 0x80000000u);
  ASSERT_EQ(file.datagrams.size(), 1u);
  EXPECT_EQ(file.datagrams[0].sequence, 1u);
  EXPECT_EQ(file.datagrams[0].records, 0u);
  EXPECT_EQ(file.datagrams[0].totalDatagrams, 1u);
  EXPECT_EQ(file.datagrams[0].totalBytes, data.size());
  EXPECT_TRUE(file.data.empty());
}

// A stored request whose file list is damaged cannot go on: its requester
// is answered with the failure, not left waiting with the request ended.
TEST_F(SenderFlow, ARestartWhoseFileListIsDamagedAnswersTheRequesterWithTheFailure) {
  writeFile("in/a.bin", "never read");
  startInFolder();
  const std::string inFolder = (files_.path() / "in").string();
  std::atomic<WUB_Status> restarted{WUB_Success};
  library_->last.load()->setNextRequestHook([&](TransferTestPlugIn& plugin, const uint8_t* tid) {
    WUB_Status status = WUB_Success;
    restartStoredRequest(plugin, tid, inFolder, {storedEntry("a.bin", inFolder)}, 100, &status);
    restarted = status;
  });
  send("restart");
  const std::string results = answer();
  EXPECT_EQ(returnCode(results), "WUB_InvalidMsgFormat") << results;
  EXPECT_EQ(restarted.load(), WUB_FileTransferComplete);
  EXPECT_TRUE(pollUntil([] { return WUB_FTClient::registeredCount() == 0; }));
  EXPECT_TRUE(receiver_->files().empty());
}

// A stored request block that passes the record head's checks but does
// not decode (its text runs past the record) names no requester to answer:
// the restart ends its transaction, naming it, and the pass goes on, so it
// does not come back failing at every restart.
TEST_F(SenderFlow, ARestartWhoseRequestBlockIsDamagedEndsItsTransactionNamingIt) {
  startInFolder();
  std::atomic<bool> restarted{false};
  std::atomic<WUB_Status> status{WUB_Incomplete};
  std::string requestTid;
  library_->last.load()->setNextRequestHook([&](TransferTestPlugIn& plugin, const uint8_t* tid) {
    requestTid.assign(reinterpret_cast<const char*>(tid), 24);
    WUB_RequestState state;
    state.version = 103;
    state.recordType = WUB_RCVY_REQUEST;
    std::memcpy(state.requestTID, tid, 24);
    std::vector<uint8_t> block = WUB_StoreRequestState(state, "");
    std::memset(block.data() + WUB_RS_TEXT_LENGTH, 0x7f, 4);
    WUB_Recovery* recovery = plugin.recovery();
    if (recovery != nullptr &&
        plugin.setTransactionData(tid, block.data(), static_cast<uint32_t>(block.size())) ==
            WUB_Success) {
      const WUB_Recovery::RestartHandlers kept = recovery->handlers();
      recovery->setHandlers({&WUB_FTClient::processRequestRestart});
      XactDescTag entry{};
      std::memcpy(entry.TID, tid, sizeof entry.TID);
      entry.Direction = WUB_RESTART_INBOUND;
      entry.Status = 1;
      recovery->storeRestartList(1, &entry);
      status = recovery->processRestartTIDList(false, false);
      recovery->storeRestartList(0, nullptr);
      recovery->setHandlers(kept);
    }
    restarted = true;
  });
  send("restart");
  ASSERT_TRUE(pollUntil([&] { return restarted.load(); }));
  EXPECT_EQ(status.load(), WUB_Success);
  EXPECT_TRUE(trace_->has("Damaged Recovery Record of TID \"" + requestTid + "\", Ignored"));
  EXPECT_TRUE(pollUntil([&] { return trace_->has("completeTransaction TID: \"" + requestTid); }));
  EXPECT_EQ(WUB_FTClient::registeredCount(), 0u);
}

// A routing connector stopped while its routed request waited for the
// route's answer. The restart keeps the route's transaction (it routes
// again under it) instead of ending it as one no request owns; one whose
// route's transaction is gone routes anew, and stores the new route's
// transaction beside the request's block at once, so a second stop keeps
// it too. The answer to the route, coming late, still finds the request and
// reaches the requester unchanged.
TEST_F(SenderFlow, ARestartedRoutedRequestKeepsItsRouteForALateAnswer) {
  const std::string theirs =
      "<VelaFileTransfer><Results><ReturnCode>WUB_Success</ReturnCode>"
      "</Results></VelaFileTransfer>";
  startInFolder();
  struct RouteRecord {
    WUB_RecoveryHeader header{WUB_RECOVERY_VERSION, WUB_RCVY_REQUEST_ROUTED, 36};
    uint8_t tid[24];
  };
  static_assert(sizeof(RouteRecord) == 36);
  // The test answers the route, on the transaction the request stored.
  receiver_->holdRoutes();
  for (const bool routeKept : {true, false}) {
    SCOPED_TRACE(routeKept);
    std::atomic<bool> restarted{false};
    std::atomic<WUB_Status> status{WUB_Incomplete};
    std::string routeTid;
    std::string storedRoute;
    library_->last.load()->setNextRequestHook([&](TransferTestPlugIn& plugin, const uint8_t* tid) {
      WUB_Recovery* recovery = plugin.recovery();
      uint8_t route[24] = {};
      if (recovery == nullptr || plugin.createOutboundTID(route) != WUB_Success) return;
      WUB_RequestState state = storedState(tid, WUB_RQ_ROUTED_ON);
      WUB_CopyField(state.sourceBE, sizeof state.sourceBE, kPeer);
      WUB_CopyField(state.destinationBE, sizeof state.destinationBE, "WUBSOWN");
      const std::vector<uint8_t> block = WUB_StoreRequestState(
          state, request({{"Source.BusinessService", kPeer}, {"Source.Filename", "far.bin"}}));
      // The route's record as the request stored it beside its block and its
      // list of no files.
      RouteRecord stored;
      std::memcpy(stored.tid, route, sizeof route);
      std::vector<uint8_t> noFiles;
      if (WUB_EncodeFileListRecord({}, &noFiles) != WUB_Success ||
          plugin.setTransactionData(tid, 0, block.data(), static_cast<uint32_t>(block.size())) !=
              WUB_Success ||
          plugin.setTransactionData(tid, 1, noFiles.data(),
                                    static_cast<uint32_t>(noFiles.size())) != WUB_Success ||
          (routeKept && plugin.setTransactionData(tid, 2, &stored, sizeof stored) != WUB_Success))
        return;
      const WUB_Recovery::RestartHandlers kept = recovery->handlers();
      recovery->setHandlers({&WUB_FTClient::processRequestRestart});
      XactDescTag list[2]{};
      std::memcpy(list[0].TID, tid, sizeof list[0].TID);
      list[0].Direction = WUB_RESTART_INBOUND;
      list[0].Status = 1;
      std::memcpy(list[1].TID, route, sizeof list[1].TID);
      list[1].Direction = WUB_RESTART_OUTBOUND;
      recovery->storeRestartList(routeKept ? 2 : 1, list);
      status = recovery->processRestarts(false);
      recovery->storeRestartList(0, nullptr);
      recovery->setHandlers(kept);
      // Told to the test only once what it reads is written.
      [&] {
        // The route the request stored, by now.
        std::unique_ptr<uint8_t[]> bytes;
        uint32_t length = 0;
        if (plugin.getTransactionData(tid, 2, &bytes, &length) != WUB_Success ||
            length != sizeof(RouteRecord))
          return;
        std::memcpy(&stored, bytes.get(), sizeof stored);
        storedRoute.assign(reinterpret_cast<const char*>(stored.tid), sizeof stored.tid);
        if (!routeKept) std::memcpy(route, stored.tid, sizeof route);
        routeTid.assign(reinterpret_cast<const char*>(route), sizeof route);
        // The route's answer, on its own transaction.
        WUB_RouteData answer{};
        answer.header.version = WUB_MSG_VERSION;
        answer.header.msgType = WUB_MSG_ROUTE_RESPONSE;
        answer.header.drep = WUB_LocalDrep;
        std::memcpy(answer.header.requestTID, tid, 24);
        answer.routeLength = static_cast<uint32_t>(theirs.size());
        answer.routeData = reinterpret_cast<const uint8_t*>(theirs.data());
        std::vector<uint8_t> message(WUB_ROUTE_DATA_OFFSET + theirs.size() + 4);
        if (plugin.translateOutputRouteMsg(&answer, message.data(), message.size()) != WUB_Success)
          return;
        yixTransaction transaction(route);
        yixVelaMessage response;
        response.setVelaMsg(yixPlugInResponse, message.data(),
                            static_cast<uint32_t>(WUB_ROUTE_DATA_OFFSET + theirs.size()), nullptr);
        plugin.dispatchResponse(&transaction, &response);
      }();
      restarted = true;
    });
    send("restart");
    ASSERT_TRUE(pollUntil([&] { return restarted.load(); }));
    EXPECT_EQ(status.load(), WUB_Success);
    ASSERT_FALSE(storedRoute.empty());
    EXPECT_EQ(storedRoute, routeTid);
    EXPECT_FALSE(trace_->has("Transaction \"" + routeTid + "\" of no request ended"));
    EXPECT_EQ(answer(), theirs);
    EXPECT_TRUE(pollUntil([] { return WUB_FTClient::registeredCount() == 0; }));
  }
}

// The synchronizer stops (as the shell stops it when its work queue
// fails) just before the restart reads the request's file list, at the
// look for its length or at the read itself: the request and its records
// stay for the next restart, not ended unanswered.
class FileListUnread : public SenderFlow, public ::testing::WithParamInterface<int> {};

TEST_P(FileListUnread, TheRequestWaitsForTheNextRestart) {
  writeFile("in/a.bin", "sent after the next restart");
  startInFolder();
  yixSynchronizer* synchronizer = element_->getSynchronizer();
  ASSERT_NE(synchronizer, nullptr);
  struct Disarm {
    ~Disarm() { beforeGetUserData(0, nullptr); }
  } disarm;
  const std::string inFolder = (files_.path() / "in").string();
  std::atomic<bool> restarted{false};
  std::atomic<WUB_Status> status{WUB_Success};
  std::string requestTid;
  library_->last.load()->setNextRequestHook([&](TransferTestPlugIn& plugin, const uint8_t* tid) {
    requestTid.assign(reinterpret_cast<const char*>(tid), 24);
    // Trigger status 3: the synchronizer's stop.
    beforeGetUserData(GetParam(),
                      [synchronizer](yixShell&) { synchronizer->set_trigger_status(true, 3); });
    WUB_Status result = WUB_Success;
    restartStoredRequest(plugin, tid, inFolder, {storedEntry("a.bin", inFolder)}, SIZE_MAX,
                         &result);
    status = result;
    restarted = true;
  });
  send("restart");
  ASSERT_TRUE(pollUntil([&] { return restarted.load(); }));
  EXPECT_EQ(status.load(), WUB_GetUserDataError);
  // As the synchronizer stops, a completion still goes through.
  EXPECT_FALSE(trace_->has("completeTransaction TID: \"" + requestTid));
  EXPECT_TRUE(trace_->has("Request left for the next restart"));
  EXPECT_EQ(WUB_FTClient::registeredCount(), 0u);
  EXPECT_EQ(answer(1), "");
  EXPECT_TRUE(receiver_->files().empty());
}

INSTANTIATE_TEST_SUITE_P(Reads, FileListUnread, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1 ? std::string("LengthLook") : std::string("Read");
                         });

// A file that changes while the sender holds it open (here while it waits
// for the restart answer, past the first datagram's data): what it reads is
// neither the old file nor the new one, so, as after a failed read, no
// datagram announces the file's end and the results name the error. A file
// renamed over it leaves the open one whole, which goes out as it was.
struct Change {
  const char* name;
  void (*apply)(const std::filesystem::path& path);
  bool sentWhole;
};

void PrintTo(const Change& change, std::ostream* os) { *os << change.name; }

constexpr size_t kChangedFileSize = 3 * kOneRead + 100;

class ChangedWhileSent : public SenderFlow, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangedWhileSent, OnlyAnUnchangedOpenFileGoesOut) {
  const std::string data = pattern(kChangedFileSize, 12);
  const std::filesystem::path path = writeFile("in/w.bin", data);
  WUBFILESTATS stats{};
  ASSERT_EQ(WUB_File::queryFileStats(path.c_str(), &stats), WUB_Success);
  std::atomic<bool> changed{false};
  receiver_->setRestartPoint(static_cast<uint32_t>(kOneRead), 1, [&] {
    GetParam().apply(path);
    changed = true;
  });
  startInFolder({{"MaxDataMessageSize", "512"}});
  const std::string inFolder = (files_.path() / "in").string();
  library_->last.load()->setNextRequestHook([&](TransferTestPlugIn& plugin, const uint8_t* tid) {
    std::vector<WUB_FileListEntry> entries{storedEntry("w.bin", inFolder)};
    entries[0].fileStats = stats;
    restartStoredRequest(plugin, tid, inFolder, entries);
  });
  send("restart");
  const std::string results = answer();
  ASSERT_TRUE(changed.load());
  // The sender is gone once it answered: every datagram it sent is out.
  ASSERT_TRUE(pollUntil([] { return WUB_FTClient::registeredCount() == 0; }));
  const auto announcesEnd = [](const SeenDatagram& d) { return d.totalDatagrams != 0; };
  if (GetParam().sentWhole) {
    EXPECT_EQ(returnCode(results), "WUB_Success") << results;
    ASSERT_TRUE(pollUntil([&] {
      std::vector<SeenFile> seen = receiver_->files();
      return seen.size() == 1 &&
             std::any_of(seen[0].datagrams.begin(), seen[0].datagrams.end(), announcesEnd);
    }));
    const SeenFile file = filesByName()["w.bin"];
    EXPECT_EQ(file.datagrams.back().totalBytes, data.size());
    ASSERT_EQ(file.data.size(), data.size());
    EXPECT_TRUE(file.data.compare(kOneRead, std::string::npos, data, kOneRead) == 0);
  } else {
    EXPECT_EQ(returnCode(results), "WUB_FileIOError") << results;
    EXPECT_TRUE(trace_->has("Input file changed while it was sent: \"w.bin\""));
    for (const SeenFile& file : receiver_->files())
      EXPECT_TRUE(std::none_of(file.datagrams.begin(), file.datagrams.end(), announcesEnd));
  }
}

// Writes bytes at offset into the file in place, and moves its modification
// time on by a second, as a later writer's would be.
void writeInPlace(const std::filesystem::path& path, size_t offset, const std::string& bytes) {
  const auto before = std::filesystem::last_write_time(path);
  std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedWhileSent,
    ::testing::Values(Change{"CutShort",
                             [](const std::filesystem::path& path) {
                               std::filesystem::resize_file(path, 2 * kOneRead);
                             },
                             false},
                      Change{"Grown",
                             [](const std::filesystem::path& path) {
                               std::ofstream(path, std::ios::app | std::ios::binary) << "more";
                             },
                             false},
                      Change{"WrittenOverInPlace",
                             [](const std::filesystem::path& path) {
                               writeInPlace(path, 2 * kOneRead, std::string(100, 'x'));
                             },
                             false},
                      Change{"RenamedOver",
                             [](const std::filesystem::path& path) {
                               const std::filesystem::path next = path.string() + ".next";
                               std::ofstream(next, std::ios::binary) << "another file";
                               std::filesystem::rename(next, path);
                             },
                             true}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(SenderFlow, ARequestNobodyAnswersIsEndedByTheExpirySweep) {
  writeFile("in/lost.bin", "into the void");
  receiver_->setPolicy([](uint16_t, int) { return Answer{0, false, true}; });
  startInFolder();
  send(request(
      {{"Source.Path", "in"}, {"Destination.BusinessService", kPeer}, {"Options.Expiry", "0"}}));
  const std::string results = answer();
  EXPECT_EQ(returnCode(results), "WUB_RequestExpired") << results;
  EXPECT_TRUE(trace_->has("Cancelling Expired Request"));
  EXPECT_TRUE(pollUntil([] { return WUB_FTClient::registeredCount() == 0; }));
}

TEST_F(SenderFlow, TheResultsAlsoGoToTheSenderNotifyService) {
  ReceiverDouble notified("WUBSNOTIFIED", "WUBSNOTIFYSVC");
  writeFile("in/n.bin", "tell them");
  startInFolder();
  send(request({{"MessageID", "told"},
                {"Source.Path", "in"},
                {"Destination.BusinessService", kPeer},
                {"Options.SenderNotifyResults", "WUBSNOTIFYSVC"}}));
  const std::string results = answer();
  EXPECT_EQ(returnCode(results), "WUB_Success") << results;
  ASSERT_TRUE(pollUntil([&] { return notified.plainMessages().size() == 1; }));
  EXPECT_EQ(notified.plainMessages()[0], results);
}

// An orderly stop that comes as the results are made refuses the copy's
// transaction for the sender-notify service: the request is then left for
// the restart, which answers it and sends the copy, rather than answered
// now with its copy lost.
TEST_F(SenderFlow, AStopAsTheResultsGoOutLeavesTheRequestAndItsCopyForTheRestart) {
  ReceiverDouble notified("WUBSNOTIFIED", "WUBSNOTIFYSVC");
  writeFile("in/n.bin", "tell them");
  startInFolder();
  TransferTestPlugIn* plugin = library_->last.load();
  std::atomic<bool> atCopy{false};
  std::atomic<bool> ending{false};
  struct Disarm {
    ~Disarm() { beforeCreateTID(0, nullptr); }
  } disarm;
  // The file's two transactions first, then the copy's.
  beforeCreateTID(3, [&](yixShell& shell) {
    atCopy = true;
    ending = pollUntil([&] { return shell.ending(); });
  });
  std::atomic<bool> handled{false};
  plugin->setHandledHook([&](WUB_FTClient&) { handled = true; });
  send(request({{"MessageID", "told"},
                {"Source.Path", "in"},
                {"Destination.BusinessService", kPeer},
                {"Options.SenderNotifyResults", "WUBSNOTIFYSVC"}}));
  ASSERT_TRUE(pollUntil([&] { return atCopy.load(); }));
  ASSERT_EQ(0, dispatcher_->end(true));
  ASSERT_TRUE(pollUntil([&] { return handled.load(); }));
  EXPECT_TRUE(pollUntil([&] { return ending.load(); }));
  EXPECT_TRUE(dispatcher_->waitForEnd(30000));
  dispatcher_.reset();
  // Neither the answer nor the copy went out: both wait for the restart.
  EXPECT_EQ(answer(10), "");
  EXPECT_TRUE(notified.plainMessages().empty());
}

}  // namespace
}  // namespace wub_test
