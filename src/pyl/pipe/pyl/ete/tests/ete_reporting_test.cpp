// Reports to real system-management exits of levels 6, 4 and 3, loaded
// through the core's loader, seen through their shared journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "checks_profiles/profiles.h"
#include "checks_profiles/put_get_control.h"
#include "core/call_gate.h"
#include "core/connection.h"
#include "ete/ete_event.h"
#include "ete/ete_reporting.h"
#include "ete/ete_trailer.h"
#include "ete/tests/ete_test_support.h"
#include "exits/exits.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pylxtra/pyl_error_codes.h"
#include "test_exits/sm_journal.h"

namespace pyl::test {
namespace {

constexpr int32_t kLevel6 = 21, kLevel4 = 22, kLevel3 = 23;

// One report as an exit saw it.
struct Seen {
  int32_t method;
  uint32_t slot;
  uint32_t version;  // of the record, where it has one
  int32_t detail;    // event type, entries, samples or tag flags
  const void* record;
  const void* workflow;
  uint32_t workflowVersion;          // the layout of the workflow handed with it
  std::vector<unsigned char> bytes;  // the record, for the slots that build one
};

// The bytes of a built record as the exit of its version reads them: the
// accumulated one with the room of one entry more.
std::vector<unsigned char> recordBytes(uint32_t slot, uint32_t version, const void* record) {
  size_t size = 0;
  if (slot == PYLSMSLOT_IN_FLIGHT) size = sizeof(PYLETEINFLIGHT);
  if (slot == PYLSMSLOT_TAG) size = sizeof(PYLETETAG);
  if (slot == PYLSMSLOT_PERFORMANCE) {
    const uint32_t samples = static_cast<const PYLETEPERFHEADER*>(record)->NumSamples;
    size = version == 4   ? sizeof(PYLETEPERF)
           : version == 3 ? sizeof(PYLETEPERF_3)
                          : sizeof(PYLETEPERF_2) + sizeof(PYLETEPERFSAMPLE_2) * samples;
  }
  if (slot == PYLSMSLOT_ACCUMULATED) {
    const size_t entry = version == 5   ? sizeof(PYLETEACCUMENTRY)
                         : version == 4 ? PYLETEACCUMENTRY_4_SIZE
                                        : PYLETEACCUMENTRY_3_SIZE;
    size = sizeof(PYLETEACCUM) + entry * (static_cast<const PYLETEACCUM*>(record)->NumEntries + 1);
  }
  const auto* from = static_cast<const unsigned char*>(record);
  return std::vector<unsigned char>(from, from + size);
}

void note(void* context, HPYL, int32_t method, uint32_t, uint32_t slot, const void* record,
          const void* workflow) {
  // Only the in-flight slot is handed a workflow.
  if (slot != PYLSMSLOT_IN_FLIGHT) workflow = nullptr;
  Seen seen{
      method, slot, 0, 0, record, workflow, workflow ? *static_cast<const uint32_t*>(workflow) : 0,
      {}};
  switch (slot) {
    case PYLSMSLOT_IN_FLIGHT:
      seen.version = static_cast<const PYLETEINFLIGHT*>(record)->Version;
      seen.detail = static_cast<const PYLETEINFLIGHT*>(record)->EventType;
      break;
    case PYLSMSLOT_ACCUMULATED:
      seen.version = static_cast<const PYLETEACCUM*>(record)->Version;
      seen.detail = static_cast<int32_t>(static_cast<const PYLETEACCUM*>(record)->NumEntries);
      break;
    case PYLSMSLOT_PERFORMANCE:
      seen.version = static_cast<const PYLETEPERFHEADER*>(record)->Version;
      seen.detail = static_cast<int32_t>(static_cast<const PYLETEPERFHEADER*>(record)->NumSamples);
      break;
    case PYLSMSLOT_STATUS:
      seen.version = static_cast<const PYLETESTATUS*>(record)->Version;
      break;
    case PYLSMSLOT_TAG:
      seen.version = static_cast<const PYLETETAG*>(record)->Version;
      seen.detail = static_cast<int32_t>(static_cast<const PYLETETAG*>(record)->Flags);
      break;
    default:
      break;
  }
  seen.bytes = recordBytes(slot, seen.version, record);
  static_cast<std::vector<Seen>*>(context)->push_back(seen);
}

std::vector<int32_t> methods(const std::vector<Seen>& seen) {
  std::vector<int32_t> result;
  for (const Seen& s : seen) result.push_back(s.method);
  return result;
}

class EteReportingTest : public MessageRoadTest {
 protected:
  void SetUp() override {
    MessageRoadTest::SetUp();
    handle_ = namedConnection(PYL_ELEMENT_CLIENT, "CLIENTA", "NODE1");
    PylExitNames names{"pyltestsmj6", "pyltestsmj4", "pyltestsmj3"};
    ASSERT_EQ(pylExitInitialize(handle_, nullptr, names, PYL_ELEMENT_CLIENT), 1)
        << mainError().returnCode;
    for (PylExitNode* node = connection().exits.chains[PYLXTYPE_SYSMGMT].head; node;
         node = node->next) {
      auto* journal = reinterpret_cast<test_exits::SmJournal*>(node->ctl.HandleContext);
      ASSERT_NE(journal, nullptr);
      *journal = test_exits::SmJournal{};
      journal->record = note;
      journal->context = &seen_;
      journals_.push_back(journal);
    }
    ASSERT_EQ(journals_.size(), 3u);
    theme_ = newTheme(handle_);
    PylEteInfo& ete = themeBlock(theme_).ete;
    ete.flags = PYLETE_METHOD2 | PYLTHEME_ETE_REPORT | PYLTHEME_PERFORMANCE;
    copyField(ete.serviceName, "ORDERS");
    message_.Signature = PYLMSG_SIGNATURE;
    message_.Version = PYLMSG_VERSION_3;
    message_.Format = PYLFMT_BY_NAME;
    std::strcpy(message_.FormatName, "ORDER");
    message_.MsgLen = 8;
    clearErrors();
  }
  void TearDown() override {
    for (test_exits::SmJournal* journal : journals_) journal->record = nullptr;
    pylThemeTerminate(pylContextAccess());
    pylExitTerminate(handle_, 0);
    endConnection(handle_);
  }
  PylConnection& connection() { return *resolveConnection(handle_); }
  PylTheme& theme() { return themeBlock(theme_); }
  // Records an event of the type with the put of a request's detail.
  void recordEvent(int32_t type) {
    pylEteRecordEvent(handle_, &theme(), type, 8, &message_, "SQ@QM@NET1@MQSeries");
    ASSERT_TRUE(ete::reserveDetail(handle_, theme(), 4096));
    pylEteBuildEvent(handle_, nullptr, &theme());
  }
  std::vector<Seen> slot(uint32_t wanted) const {
    std::vector<Seen> result;
    for (const Seen& s : seen_)
      if (s.slot == wanted) result.push_back(s);
    return result;
  }

  HPYL handle_ = 0;
  HTHEME theme_ = 0;
  PYLMSG message_{};
  std::vector<Seen> seen_;
  std::vector<test_exits::SmJournal*> journals_;  // in chain order: levels 6, 4, 3
};

TEST_F(EteReportingTest, InFlightReachesEveryLevelInItsOwnForm) {
  TestWorkflow request{{PYL_APPTYPE_SERVER, "COMP", 320}, {PYL_APPTYPE_CLIENT, "$$Client", 320}};
  theme().requestWorkflow = request.get();
  {
    CallTypeScope call(PYLCALLTYPE_PUTREQUEST);
    recordEvent(2);
    EXPECT_EQ(pylEteReportEvent(handle_, &theme()), 1);
  }
  theme().requestWorkflow = nullptr;
  const auto reports = slot(PYLSMSLOT_IN_FLIGHT);
  ASSERT_EQ(methods(reports), (std::vector<int32_t>{kLevel6, kLevel4, kLevel3}));
  const uint32_t versions[] = {4, 3, 2};
  const uint32_t layouts[] = {5, 4, 3};  // the workflow converted for the older levels
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].version, versions[i]);
    EXPECT_EQ(reports[i].detail, 2);
    ASSERT_NE(reports[i].workflow, nullptr);
    EXPECT_EQ(reports[i].workflowVersion, layouts[i]);
  }
  EXPECT_EQ(reports[0].workflow, request.get());
}

TEST_F(EteReportingTest, Level3NeverSeesNewerEventsNorTheQuestionsOfLevel4) {
  recordEvent(19);
  pylEteReportEvent(handle_, &theme());
  uint32_t terminate = 0;
  pylEteCheckTermination(handle_, &terminate);
  pylEteSetTag(handle_, &theme(), PYLCALLTYPE_GETREQUEST);
  EXPECT_EQ(methods(slot(PYLSMSLOT_IN_FLIGHT)), (std::vector<int32_t>{kLevel6, kLevel4}));
  EXPECT_EQ(methods(slot(PYLSMSLOT_TERMINATION)), (std::vector<int32_t>{kLevel6, kLevel4}));
  EXPECT_EQ(methods(slot(PYLSMSLOT_TAG)), (std::vector<int32_t>{kLevel6, kLevel4}));
}

TEST_F(EteReportingTest, PeekedGetsSkipLevel3ForAccumulatedAndPerformance) {
  recordEvent(5);
  for (uint32_t peeked : {0u, 1u}) {
    seen_.clear();
    connection().ete.peeked = peeked;
    pylEteReportAccumulated(handle_, &theme());
    pylEteReportPerformance(handle_, &theme(), &message_, 200);
    const std::vector<int32_t> expected = peeked ? std::vector<int32_t>{kLevel6, kLevel4}
                                                 : std::vector<int32_t>{kLevel6, kLevel4, kLevel3};
    EXPECT_EQ(methods(slot(PYLSMSLOT_ACCUMULATED)), expected) << peeked;
    EXPECT_EQ(methods(slot(PYLSMSLOT_PERFORMANCE)), expected) << peeked;
  }
  connection().ete.peeked = 0;
  const auto accumulated = slot(PYLSMSLOT_ACCUMULATED);
  EXPECT_EQ(accumulated[0].version, 5u);
  EXPECT_EQ(accumulated[1].version, 4u);
  EXPECT_EQ(accumulated[0].detail, 1);
  // The theme's first sample now travels in front of a level 3 exit's.
  const auto performance = slot(PYLSMSLOT_PERFORMANCE);
  EXPECT_EQ(performance[0].version, 4u);
  EXPECT_EQ(performance[1].version, 3u);
  EXPECT_EQ(performance[0].detail, 1);
  seen_.clear();
  pylEteReportPerformance(handle_, &theme(), &message_, 200);
  EXPECT_EQ(slot(PYLSMSLOT_PERFORMANCE).at(2).version, 2u);
  EXPECT_EQ(slot(PYLSMSLOT_PERFORMANCE).at(2).detail, 2);
}

// A connection builds the records of its later reports where it built the
// earlier ones: none may carry a byte of a longer record before it.
TEST_F(EteReportingTest, LaterRecordsHoldNoBytesOfEarlierLongerOnes) {
  struct Pass {
    const char* formatName;
    const char* service;
    int events;
  };
  const std::string longName(PYL_NAME_FIELD - 1, 'L');
  const Pass passes[] = {
      {"ORDER", "ORDERS", 1}, {longName.c_str(), longName.c_str(), 3}, {"ORDER", "ORDERS", 1}};
  std::vector<std::vector<Seen>> seenByPass;
  for (const Pass& pass : passes) {
    seen_.clear();
    PylEteInfo& ete = theme().ete;
    ete.hopNumber = ete.eventCount = ete.dataLength = ete.committedLength = 0;
    ete.firstSampleSet = 0;
    copyField(ete.serviceName, pass.service);
    copyField(ete.tag, pass.service);
    copyField(message_.FormatName, pass.formatName);
    for (int i = 0; i < pass.events; ++i) recordEvent(5);
    ASSERT_EQ(pylEteReportEvent(handle_, &theme()), 1);
    pylEteReportPerformance(handle_, &theme(), &message_, 200);
    pylEteReportAccumulated(handle_, &theme());
    seenByPass.push_back(seen_);
  }
  const std::vector<Seen>& first = seenByPass[0];
  const std::vector<Seen>& last = seenByPass[2];
  ASSERT_EQ(first.size(), 9u);  // three reports to three exits
  ASSERT_EQ(last.size(), first.size());
  EXPECT_NE(seenByPass[1][0].bytes, first[0].bytes);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(last[i].slot, first[i].slot);
    EXPECT_EQ(last[i].method, first[i].method);
    EXPECT_EQ(last[i].bytes, first[i].bytes)
        << "slot " << first[i].slot << " method " << first[i].method;
  }
}

// The blocks a connection keeps for its records may hold anything from
// before: a record made in one is the same as one made in a fresh block.
TEST_F(EteReportingTest, RecordsInKeptBlocksShowNothingOfTheirEarlierBytes) {
  recordEvent(5);
  recordEvent(5);
  std::vector<std::vector<Seen>> seenByPass;
  for (int pass = 0; pass < 2; ++pass) {
    seen_.clear();
    theme().ete.firstSampleSet = 0;
    ASSERT_EQ(pylEteReportEvent(handle_, &theme()), 1);
    pylEteReportPerformance(handle_, &theme(), &message_, 200);
    pylEteReportAccumulated(handle_, &theme());
    seenByPass.push_back(seen_);
    for (const PylEteKeptRecord& kept : connection().ete.kept)
      if (kept.data) std::memset(kept.data, 0xA5, kept.size);
  }
  const std::vector<Seen>& fresh = seenByPass[0];
  const std::vector<Seen>& reused = seenByPass[1];
  ASSERT_EQ(fresh.size(), 9u);  // three reports to three exits
  ASSERT_EQ(reused.size(), fresh.size());
  for (size_t i = 0; i < fresh.size(); ++i) {
    EXPECT_EQ(reused[i].record, fresh[i].record) << "slot " << fresh[i].slot;
    EXPECT_EQ(reused[i].bytes, fresh[i].bytes)
        << "slot " << fresh[i].slot << " method " << fresh[i].method;
  }
}

// A kept record is no library block: releasing it, as an exit handed the
// record might, is refused, and the next report is made in it again.
TEST_F(EteReportingTest, AKeptRecordCannotBeReleasedByTheExitItIsHandedTo) {
  recordEvent(5);
  pylEteReportPerformance(handle_, &theme(), &message_, 200);
  const std::vector<Seen> first = slot(PYLSMSLOT_PERFORMANCE);
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first[0].version, 4u);
  pylBufferRelease(handle_, const_cast<void*>(first[0].record));
  EXPECT_EQ(pylContextAccess()->errorStatus.Main.ReturnCode, PYLRC_STORAGE_FAILURE);
  seen_.clear();
  pylEteReportPerformance(handle_, &theme(), &message_, 200);
  const std::vector<Seen> again = slot(PYLSMSLOT_PERFORMANCE);
  ASSERT_EQ(again.size(), first.size());
  EXPECT_EQ(again[0].record, first[0].record);
  EXPECT_EQ(again[0].bytes, first[0].bytes);
}

// Each level's accumulated record is built over the one before it in the
// chain: its room behind the entries, the spare slot, is zeros all the same.
TEST_F(EteReportingTest, EveryLevelsAccumulatedRecordEndsInAZeroSpareSlot) {
  recordEvent(5);
  recordEvent(5);
  pylEteReportAccumulated(handle_, &theme());
  const auto reports = slot(PYLSMSLOT_ACCUMULATED);
  ASSERT_EQ(methods(reports), (std::vector<int32_t>{kLevel6, kLevel4, kLevel3}));
  const size_t entrySizes[] = {sizeof(PYLETEACCUMENTRY), PYLETEACCUMENTRY_4_SIZE,
                               PYLETEACCUMENTRY_3_SIZE};
  for (size_t i = 0; i < reports.size(); ++i) {
    ASSERT_EQ(reports[i].detail, 2) << reports[i].method;
    const std::vector<unsigned char>& bytes = reports[i].bytes;
    ASSERT_EQ(bytes.size(), sizeof(PYLETEACCUM) + entrySizes[i] * 3);
    EXPECT_EQ(bytes[sizeof(PYLETEACCUM) + entrySizes[i]], 5) << reports[i].method;  // its EventType
    EXPECT_EQ(std::count(bytes.end() - static_cast<long>(entrySizes[i]), bytes.end(), 0),
              static_cast<long>(entrySizes[i]))
        << reports[i].method;
  }
}

// A close hands the exits its theme's workflow without routes, made where
// the connection made the last one: none shows a byte of a longer one.
TEST_F(EteReportingTest, AClosedThemesWorkflowHoldsNoBytesOfAnEarlierLongerOne) {
  constexpr size_t kHanded = 1756;  // the room of a one-route workflow
  TestWorkflow bare(std::initializer_list<RouteShape>{});
  TestWorkflow routed{{PYL_APPTYPE_SERVER, "COMP", 320}};
  std::vector<std::vector<unsigned char>> handed;
  for (TestWorkflow* workflow : {&bare, &routed, &bare}) {
    seen_.clear();
    theme().requestWorkflow = workflow->get();
    recordEvent(5);
    connection().ete.event.type = PYLETE_EVENT_CLOSE;
    ASSERT_EQ(pylEteReportEvent(handle_, &theme()), 1);
    // A close is an event level 3 does not know.
    const auto reports = slot(PYLSMSLOT_IN_FLIGHT);
    ASSERT_EQ(methods(reports), (std::vector<int32_t>{kLevel6, kLevel4}));
    ASSERT_EQ(reports[0].workflowVersion, 5u);
    // The block stays the connection's after the report.
    const auto* bytes = static_cast<const unsigned char*>(reports[0].workflow);
    handed.emplace_back(bytes, bytes + kHanded);
    EXPECT_EQ(static_cast<const PYLWFLOW_5*>(reports[0].workflow)->RouteCount, 0u);
  }
  theme().requestWorkflow = nullptr;
  EXPECT_NE(handed[1], handed[0]);
  EXPECT_EQ(handed[2], handed[0]);
  const size_t bareSize = pylWorkflowSize5(0);
  EXPECT_EQ(
      std::vector<unsigned char>(handed[2].begin(), handed[2].begin() + bareSize),
      std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(bare.get()),
                                 reinterpret_cast<const unsigned char*>(bare.get()) + bareSize));
  EXPECT_EQ(std::count(handed[2].begin() + bareSize, handed[2].end(), 0),
            static_cast<long>(kHanded - bareSize));
}

TEST_F(EteReportingTest, AnExitAnsweringZeroOrThrowingHidesTheReportFromTheRest) {
  recordEvent(5);
  journals_[0]->answer = 0;
  EXPECT_EQ(pylEteReportEvent(handle_, &theme()), 0);
  EXPECT_EQ(methods(seen_), (std::vector<int32_t>{kLevel6}));
  EXPECT_EQ(mainError().returnCode, 0u);

  seen_.clear();
  journals_[0]->answer = 1;
  journals_[1]->throwSlot = PYLSMSLOT_IN_FLIGHT;
  EXPECT_EQ(pylEteReportEvent(handle_, &theme()), 0);
  EXPECT_EQ(methods(seen_), (std::vector<int32_t>{kLevel6, kLevel4}));
  EXPECT_RECORDED(PYLRC_EXCEPTION_CAUGHT, 1000);
}

TEST_F(EteReportingTest, StatusOfALevel3ExitComesBackAsVersion3) {
  journals_[2]->fillStatus = true;
  std::strcpy(journals_[2]->status.Catcher, "CATCHER3");
  journals_[2]->status.EteStyle = 2;
  journals_[2]->status.InFlightStyle = 1;
  PYLETESTATUS& status = connection().exits.details.SmCtrl;
  status.Version = 3;
  EXPECT_EQ(pylEteCheckStatus(handle_, &status), 1);
  const auto asked = slot(PYLSMSLOT_STATUS);
  ASSERT_EQ(methods(asked), (std::vector<int32_t>{kLevel6, kLevel4, kLevel3}));
  EXPECT_EQ(asked[1].version, 3u);
  EXPECT_EQ(asked[2].version, 2u);  // a copy in the older version
  EXPECT_NE(asked[2].record, &status);
  EXPECT_EQ(status.Version, 3u);
  EXPECT_STREQ(status.Catcher, "CATCHER3");
  EXPECT_EQ(status.EteStyle, 2u);
  EXPECT_EQ(status.InFlightStyle, 1u);
}

TEST_F(EteReportingTest, TerminationStopsAtTheFirstExitThatAsksForIt) {
  journals_[0]->terminate = 1;
  uint32_t terminate = 7;
  EXPECT_EQ(pylEteCheckTermination(handle_, &terminate), 1);
  EXPECT_EQ(terminate, 1u);
  EXPECT_EQ(methods(seen_), (std::vector<int32_t>{kLevel6}));
}

TEST_F(EteReportingTest, TheExitsTagIsSavedExceptOnPuts) {
  journals_[0]->answerTag = true;
  std::strcpy(journals_[0]->tag, "NEWTAG");
  journals_[0]->tagValue = 9;
  std::strcpy(theme().ete.savedTag, "OLD");
  pylEteSetTag(handle_, &theme(), PYLCALLTYPE_PUTREQUEST);
  EXPECT_STREQ(theme().ete.tag, "NEWTAG");
  EXPECT_STREQ(theme().ete.savedTag, "OLD");
  EXPECT_EQ(theme().ete.tagValue, 9u);
  connection().ete.peeked = 1;
  pylEteSetTag(handle_, &theme(), PYLCALLTYPE_GETRESPONSE);
  connection().ete.peeked = 0;
  EXPECT_STREQ(theme().ete.savedTag, "NEWTAG");
  EXPECT_EQ(slot(PYLSMSLOT_TAG).back().detail, static_cast<int32_t>(PYLETETAG_PEEKED));
}

// Leaves the stack below the caller's frame full of a pattern, where the
// next call's locals come.
[[gnu::noinline]] void dirtyStack() {
  volatile unsigned char junk[16384];
  for (auto& byte : junk) byte = 0xA5;
}

// The tag record is made on the stack: every byte of it, the gap behind
// the tag too, is the record's own whatever was there before.
TEST_F(EteReportingTest, TheTagRecordHoldsNoBytesOfTheStack) {
  std::strcpy(theme().ete.savedTag, "SAVED");
  theme().ete.tagValue = 7;
  for (const uint32_t peeked : {0u, 1u}) {
    seen_.clear();
    connection().ete.peeked = peeked;
    dirtyStack();
    pylEteSetTag(handle_, &theme(), PYLCALLTYPE_GETRESPONSE);
    PYLETETAG expected;
    std::memset(&expected, 0, sizeof expected);
    expected.Version = 1;
    expected.Flags = peeked ? PYLETETAG_PEEKED : 0;
    expected.CallType = PYLCALLTYPE_GETRESPONSE;
    std::strcpy(expected.Tag, "SAVED");
    expected.TagValue = 7;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&expected);
    const std::vector<Seen>& tags = slot(PYLSMSLOT_TAG);
    ASSERT_EQ(tags.size(), 2u) << peeked;  // the exits of level 4 or more
    for (const Seen& s : tags)
      EXPECT_EQ(s.bytes, std::vector<unsigned char>(bytes, bytes + sizeof expected)) << peeked;
  }
  connection().ete.peeked = 0;
}

TEST_F(EteReportingTest, AlertsReachTheExitsUnchanged) {
  pylContextAccess()->callInProgress = handle_;
  const char alert[] = "alert record";
  EXPECT_EQ(pylEteReportAlert(pylContextAccess(), alert), 1);
  pylContextAccess()->callInProgress = 0;
  const auto alerts = slot(PYLSMSLOT_ALERT);
  ASSERT_EQ(alerts.size(), 3u);
  for (const Seen& s : alerts) EXPECT_EQ(s.record, alert);
}

TEST_F(EteReportingTest, PutCleanUpAsksForTerminationOnlyWhenAllowed) {
  journals_[1]->terminate = 1;
  for (uint32_t options : {0u, PYLPOPT_ALLOWTERMINATE}) {
    PYLPUTCTL control{};
    PYLPUTOPT caller{};
    caller.Signature = PYLPUTOPT_SIGNATURE;
    caller.Version = 3;
    caller.TermRequested = 5;
    PYLPUTOPT used = caller;
    used.Options = options;
    pylProfilePutCleanUp(handle_, pylContextAccess(), &control, nullptr, &caller, &used);
    EXPECT_EQ(caller.TermRequested, options ? 1 : 0) << options;
  }
}

}  // namespace
}  // namespace pyl::test
