// The plug-in base on a real shell: how receiveRequest sorts what arrives,
// commit and completion by the send flags, and the data kept per
// transaction.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "loaded_message_library.h"
#include "plugin_fixture.h"
#include "wub_global_parameters.h"
#include "wub_send_block.h"
#include "yixfw320/yix_except.h"

namespace wub_test {
namespace {

class PluginBaseTest : public PluginDispatcherTest {};

// The TID of the probes' own messages: no transaction of the work queue,
// so a rejection of them leaves the far client's request alone.
const uint8_t kProbeTid[WUB_TID_LENGTH + 1] = "WUBPROBE0000000000000001";

struct SortCase {
  const char* name;
  yix_cid_type kind;
  const char* data;
  const char* console;   // expected console text, or null
  const char* note;      // what reached a handler, or null
  const char* jettison;  // the rejection code traced, or null
};

const SortCase kSortCases[] = {
    {"EmptyPluginRequest", yixPlugInRequest, "", "Null Request Received", nullptr,
     "jettison code A0000064"},
    {"EmptyCoreRequest", yixServerRequest, "", "Null Request Received", nullptr,
     "jettison code A0000064"},
    {"EmptyDatagram", yixServerDatagram, "", nullptr, "datagram 0", nullptr},
    {"Response", yixClientResponse, "x", "Unexpected msgType - 3", nullptr,
     "jettison code A0000065"},
    {"PluginRequest", yixPlugInRequest, "x", "Plugin request received for", "request 4", nullptr},
    {"CoreDatagram", yixServerDatagram, "abc", nullptr, "datagram 3", nullptr},
};

class ReceiveRequestSorts : public PluginBaseTest,
                            public ::testing::WithParamInterface<SortCase> {};

TEST_P(ReceiveRequestSorts, ByKindAndData) {
  const SortCase& c = GetParam();
  startDispatcher("Asynchronous");
  size_t notesBefore = 0;
  probe("sort", [&](ProbePlugin& plugin, const uint8_t*) {
    notesBefore = plugin.notes().size();
    yixTransaction transaction(kProbeTid);
    yixVelaMessage message;
    message.setVelaMsg(c.kind, *c.data ? c.data : nullptr,
                       static_cast<uint32_t>(std::strlen(c.data)), nullptr);
    plugin.receiveRequest(&transaction, &message);
  });
  ProbePlugin* plugin = library_.last;
  ASSERT_NE(plugin, nullptr);
  const auto notes = plugin->notes();
  // The probe ran inside the handling of the far client's request (the
  // first note); what the probe's message reached comes after.
  ASSERT_GE(notes.size(), notesBefore);
  const bool reached = notes.size() > notesBefore;
  if (c.note != nullptr) {
    ASSERT_TRUE(reached);
    EXPECT_EQ(notes[notesBefore], c.note);
  } else {
    EXPECT_FALSE(reached) << notes.back();
  }
  if (c.console != nullptr) {
    EXPECT_TRUE(traced(c.console)) << c.console;
  }
  if (c.jettison != nullptr) {
    EXPECT_TRUE(traced(c.jettison)) << c.jettison;
  } else {
    EXPECT_FALSE(traced("jettison code"));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReceiveRequestSorts, ::testing::ValuesIn(kSortCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PluginBaseTest, TheDefaultHandlersRejectWhatAModeDoesNotTake) {
  startDispatcher("Asynchronous");
  probe("defaults", [&](ProbePlugin& plugin, const uint8_t*) {
    yixTransaction transaction(kProbeTid);
    yixVelaMessage message;
    message.setVelaMsg(yixServerRequest, "x", 1, nullptr);
    EXPECT_EQ(plugin.WUB_PluginBase::dispatchRequest(&transaction, &message), WUB_Success);
    EXPECT_TRUE(traced("jettison code A0000065"));
    EXPECT_EQ(plugin.WUB_PluginBase::dispatchDatagram(&transaction, &message), WUB_Success);
    EXPECT_TRUE(traced("jettison code A0000064"));
    EXPECT_EQ(plugin.WUB_PluginBase::dispatchResponse(&transaction, &message), WUB_Success);
  });
}

// A rejection of the far client's own request, as each path of the base
// makes it.
struct RejectionCase {
  const char* name;
  std::function<void(ProbePlugin& plugin, yixTransaction& transaction)> reject;
  const char* code;  // as the shell traces it
};

void PrintTo(const RejectionCase& c, std::ostream* out) { *out << c.name; }

void receiveAs(ProbePlugin& plugin, yixTransaction& transaction, yix_cid_type kind,
               const char* data) {
  yixVelaMessage message;
  message.setVelaMsg(kind, *data ? data : nullptr, static_cast<uint32_t>(std::strlen(data)),
                     nullptr);
  plugin.receiveRequest(&transaction, &message);
}

const RejectionCase kRejections[] = {
    {"EmptyRequest",
     [](ProbePlugin& plugin, yixTransaction& t) { receiveAs(plugin, t, yixPlugInRequest, ""); },
     "a0000064"},
    {"Response",
     [](ProbePlugin& plugin, yixTransaction& t) { receiveAs(plugin, t, yixClientResponse, "x"); },
     "a0000065"},
    {"DefaultDatagram",
     [](ProbePlugin& plugin, yixTransaction& t) {
       yixVelaMessage message;
       plugin.WUB_PluginBase::dispatchDatagram(&t, &message);
     },
     "a0000064"},
    {"DefaultRequest",
     [](ProbePlugin& plugin, yixTransaction& t) {
       yixVelaMessage message;
       plugin.WUB_PluginBase::dispatchRequest(&t, &message);
     },
     "a0000065"},
    {"UnresolvedResponse",
     [](ProbePlugin& plugin, yixTransaction& t) { plugin.jettisonUnresolvedResponse(t.getTID()); },
     "a0000066"},
    {"WithInserts",
     [](ProbePlugin& plugin, yixTransaction& t) {
       plugin.jettisonMessage(t.getTID(), WUB_XCPT_WRITE_FAILED, "disk", "full");
     },
     "a0000067"},
};

class RejectionsReport : public PluginBaseTest,
                         public ::testing::WithParamInterface<RejectionCase> {
 protected:
  void SetUp() override {
    PluginBaseTest::SetUp();
    ASSERT_NE(messages_.table(), nullptr) << messages_.error();
    // As the manager does at start, from MessageLibraryPath.
    yixExcept::instance().setConnector("WUBTEST", "", false, messages_.table()->First);
  }
  void TearDown() override {
    PluginBaseTest::TearDown();
    yixExcept::instance().setConnector(nullptr, nullptr, false, nullptr);
  }
  LoadedMessageLibrary messages_;
};

// The report itself needs the connector program (see the connector
// process tests); here the shell shows it took the code and jettisoned the
// request.
TEST_P(RejectionsReport, TheShellTakesEachRejectionAsItsMessageLibraryDescribesIt) {
  const RejectionCase& c = GetParam();
  startDispatcher("Asynchronous");
  ProbePlugin* plugin = library_.last;
  ASSERT_NE(plugin, nullptr);
  plugin->setProbe([&](ProbePlugin& probed, const uint8_t* tid) {
    yixTransaction transaction(tid);
    c.reject(probed, transaction);
    probed.completeTransaction(tid);
    probed.leaveUnanswered();
  });
  send("reject");
  EXPECT_TRUE(pollUntil([&] { return plugin->probesRun() == 1; }));
  EXPECT_TRUE(traced(std::string("exception code [") + c.code + "]"));
  EXPECT_TRUE(traced("Action indicates jettison"));
  EXPECT_FALSE(traced("refused"));
  EXPECT_FALSE(traced("Complete error"));
  // The rejected request is gone: the next is answered and nothing else.
  plugin->setProbe(nullptr);
  send("next");
  EXPECT_EQ(answer(), "re:next");
}

INSTANTIATE_TEST_SUITE_P(Paths, RejectionsReport, ::testing::ValuesIn(kRejections),
                         [](const auto& info) { return std::string(info.param.name); });

// Outbound transactions, each sent one datagram and then given the flags;
// the shell answers every commit and completion asked of it.
TEST_F(PluginBaseTest, ProcessTIDCommitsOrCompletesByTheFlags) {
  startDispatcher("Asynchronous");
  struct Outcome {
    uint32_t flags;
    bool commits;
    bool completes;
    uint8_t tid[WUB_TID_LENGTH] = {};
    WUB_Status result = WUB_Incomplete;
  };
  Outcome outcomes[] = {{WUB_SEND_PERSISTENT, false, false},
                        {WUB_SEND_COMMIT, true, false},
                        {WUB_SEND_COMPLETE, true, true},
                        {WUB_SEND_COMMIT | WUB_SEND_COMPLETE, true, true}};
  probe("flags", [&](ProbePlugin& plugin, const uint8_t*) {
    for (Outcome& outcome : outcomes) {
      ASSERT_EQ(plugin.createOutboundTID(outcome.tid), WUB_Success);
      ASSERT_EQ(plugin.sendMessage("YIXRLPEERSVC", outcome.tid, yixPlugInDatagram, 0, nullptr,
                                   "out", 3, 0),
                WUB_Success);
      outcome.result = plugin.processTID(outcome.tid, outcome.flags);
    }
  });
  for (const Outcome& outcome : outcomes) {
    SCOPED_TRACE(outcome.flags);
    const std::string tid(reinterpret_cast<const char*>(outcome.tid), WUB_TID_LENGTH);
    EXPECT_EQ(outcome.result, WUB_Success);
    EXPECT_EQ(traced("commitMessages TID: \"" + tid), outcome.commits);
    EXPECT_EQ(traced("completeTransaction TID: \"" + tid), outcome.completes);
  }
  EXPECT_FALSE(traced("Complete error"));
  EXPECT_FALSE(traced("Error 18/"));
  EXPECT_FALSE(traced("Error 19/"));
}

// A send the shell refuses is its caller's failure, with the shell's
// answer kept as the last error, and nothing is committed after it: a
// response belongs to an inbound transaction, a request to an outbound one.
TEST_F(PluginBaseTest, ASendTheShellRefusesIsReportedToItsCaller) {
  startDispatcher("Asynchronous");
  struct Refusal {
    const char* api;  // the shell call, also in the console line
    WUB_Status result;
    int32_t answer;
    std::string lastApi;
  };
  Refusal response{"sendResponse", WUB_Success, 0, {}};
  Refusal handed{"sendResponse", WUB_Success, 0, {}};
  Refusal request{"sendRequest", WUB_Success, 0, {}};
  uint8_t outbound[WUB_TID_LENGTH] = {};
  probe("refused", [&](ProbePlugin& plugin, const uint8_t* inbound) {
    ASSERT_EQ(plugin.createOutboundTID(outbound), WUB_Success);
    const auto keep = [&](Refusal& refusal, WUB_Status result) {
      refusal.result = result;
      refusal.answer = plugin.getLastNativeError();
      refusal.lastApi = plugin.getLastErrorAPI() ? plugin.getLastErrorAPI() : "";
    };
    keep(response, plugin.sendResponse(yixPlugInResponse, outbound, WUB_SEND_COMPLETE, "x", 1));
    keep(handed, plugin.sendResponse(yixPlugInResponse, outbound, WUB_SEND_COMPLETE,
                                     WUB_SendBlock::copyOf("x", 1)));
    keep(request, plugin.sendRequest("YIXRLPEERSVC", inbound, WUB_SEND_COMMIT, "x", 1, 0));
    plugin.processTID(outbound, WUB_SEND_COMPLETE);
  });
  for (const Refusal* refusal : {&response, &handed, &request}) {
    SCOPED_TRACE(refusal->api);
    EXPECT_EQ(refusal->result, WUB_SendMessageError);
    EXPECT_EQ(refusal->answer, -1);
    EXPECT_EQ(refusal->lastApi, refusal->api);
    EXPECT_TRUE(traced(std::string(refusal->api) + " error - -1"));
  }
  // Only the probe's own completion of its outbound transaction committed it.
  const std::string tid(reinterpret_cast<const char*>(outbound), WUB_TID_LENGTH);
  EXPECT_EQ(trace_->count("commitMessages TID: \"" + tid), 1u);
}

// A unit the shell refuses before taking any of it is told apart from one
// that may have committed: its transactions are still the sender's to
// commit or jettison, and commit on their own afterwards.
TEST_F(PluginBaseTest, AUnitRefusedBeforeTheHandOverIsNotOneThatMayHaveCommitted) {
  startDispatcher("Asynchronous");
  WUB_PluginBase::UnitOutcome empty = WUB_PluginBase::UnitOutcome::Committed;
  WUB_Status alone = WUB_Incomplete;
  probe("unit", [&](ProbePlugin& plugin, const uint8_t*) {
    empty = plugin.commitInOneUnit({}, nullptr, false, nullptr);
    uint8_t tid[WUB_TID_LENGTH] = {};
    ASSERT_EQ(plugin.createOutboundTID(tid), WUB_Success);
    ASSERT_EQ(plugin.sendMessage("YIXRLPEERSVC", tid, yixPlugInDatagram, 0, nullptr, "out", 3, 0),
              WUB_Success);
    alone = plugin.processTID(tid, WUB_SEND_COMMIT);
  });
  EXPECT_EQ(empty, WUB_PluginBase::UnitOutcome::Refused);
  EXPECT_EQ(alone, WUB_Success);
}

TEST_F(PluginBaseTest, AFormatNameThatDoesNotFitItsFieldIsRefusedNotCut) {
  startDispatcher("Asynchronous");
  WUB_Status refused = WUB_Success;
  std::string info;
  probe("format", [&](ProbePlugin& plugin, const uint8_t*) {
    uint8_t tid[WUB_TID_LENGTH] = {};
    ASSERT_EQ(plugin.createOutboundTID(tid), WUB_Success);
    const std::string name(kYixFormatNameSize, 'f');
    refused =
        plugin.sendMessage("YIXRLPEERSVC", tid, yixPlugInDatagram, 0, name.c_str(), "x", 1, 0);
    info = plugin.getLastErrorInfo() ? plugin.getLastErrorInfo() : "";
  });
  EXPECT_EQ(refused, WUB_SendMessageError);
  EXPECT_EQ(info, "Message format name exceeds 131 characters");
}

TEST_F(PluginBaseTest, TransactionDataByKeyStoredOrInMemory) {
  startDispatcher("Asynchronous");
  probe("data", [&](ProbePlugin& plugin, const uint8_t*) {
    uint8_t tid[WUB_TID_LENGTH] = {};
    ASSERT_EQ(plugin.createOutboundTID(tid), WUB_Success);
    // A missing key: 43 and nothing allocated, the length untouched.
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t length = 77;
    EXPECT_EQ(plugin.getTransactionData(tid, 5, &buffer, &length), WUB_UserDataNotFound);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(length, 77u);
    EXPECT_EQ(plugin.queryTransactionData(tid, 5), WUB_UserDataNotFound);

    const std::string stored(300, 's');
    ASSERT_EQ(plugin.setTransactionData(tid, stored.data(), 300), WUB_Success);
    ASSERT_EQ(plugin.setTransactionData(tid, 5, "five", 4), WUB_Success);
    ASSERT_EQ(plugin.setTransientTransactionData(tid, 6, "six!!", 5), WUB_Success);
    struct Read {
      uint32_t key;
      std::string expected;
    } reads[] = {{0, stored}, {5, "five"}, {6, "six!!"}};
    for (const Read& read : reads) {
      SCOPED_TRACE(read.key);
      ASSERT_EQ(plugin.getTransactionData(tid, read.key, &buffer, &length), WUB_Success);
      ASSERT_NE(buffer, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.get()), length), read.expected);
    }
    // The keyless form is key 0; asked for the length alone it allocates nothing.
    buffer.reset();
    ASSERT_EQ(plugin.getTransactionData(tid, nullptr, &length), WUB_Success);
    EXPECT_EQ(length, 300u);
    plugin.processTID(tid, WUB_SEND_COMPLETE);
  });
}

TEST_F(PluginBaseTest, TheFileBuffersAreMadeOnceAndShared) {
  startDispatcher("Asynchronous", {{"MaxDataMessageSize", "600000"}});
  probe("buffers", [&](ProbePlugin& plugin, const uint8_t*) {
    uint8_t* message = nullptr;
    uint8_t* io = nullptr;
    uint32_t messageSize = 0;
    uint32_t ioSize = 0;
    ASSERT_EQ(plugin.getFileBuffer(&message, &io, &messageSize, &ioSize), WUB_Success);
    EXPECT_NE(message, nullptr);
    EXPECT_EQ(messageSize, 600000u);
    EXPECT_EQ(ioSize, static_cast<uint32_t>(WUB_Base::globalParameters()->ioBufferSize()));
    EXPECT_EQ(io != nullptr, ioSize != 0);
    uint8_t* again = nullptr;
    ASSERT_EQ(plugin.getFileBuffer(&again, nullptr, nullptr, nullptr), WUB_Success);
    EXPECT_EQ(again, message);
  });
}

TEST_F(PluginBaseTest, StartNamesTheBusinessServiceAndEndsWhenTheFrameworkStops) {
  startDispatcher("Synchronous");
  EXPECT_TRUE(pollUntil([this] { return traced("BusinessServiceName = WUBTEST"); }));
  send("once");
  EXPECT_EQ(answer(), "re:once");
  dispatcher_->end(true);
  EXPECT_TRUE(dispatcher_->waitForEnd(30000));
  dispatcher_.reset();
  EXPECT_EQ(library_.last.load(), nullptr);
}

}  // namespace
}  // namespace wub_test
