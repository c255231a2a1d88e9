#include "hozbase/notify.h"

#include <gtest/gtest.h>

#include <thread>

#include "child_process.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using testing::ChildProcess;

class NotifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::initializeOwnInstance();
    SetNotifyWaitMillisForTesting(50);
  }
  void TearDown() override { SetNotifyWaitMillisForTesting(5000); }
  testing::TraceCapture trace;
};

TEST_F(NotifyTest, NobodyOpenedTimesOutOrSeesTheRaise) {
  Notify mine(2, 1);
  ASSERT_TRUE(mine.IsValid(nullptr));
  EXPECT_EQ(mine.wait(), 3);
  ASSERT_EQ(mine.raise(), 1);
  EXPECT_EQ(mine.wait(), 0);
}

TEST_F(NotifyTest, TwoRaisesWakeOnce) {
  Notify mine(2, 0);
  ASSERT_EQ(mine.raise(), 1);
  ASSERT_EQ(mine.raise(), 1);
  EXPECT_EQ(mine.wait(), 0);
  EXPECT_EQ(mine.wait(), 3);
}

// A partner process that opens the notification, reports 'O', raises it
// (or says goodbye) and reports 'R', then stays until killed.
ChildProcess::Body partnerThat(const EventInfo& stored, bool goodbye) {
  return [&stored, goodbye](int report) {
    Notify theirs(stored);
    ChildProcess::say(report, theirs.valid ? 'O' : 'x');
    const int raised = goodbye ? theirs.raiseTerminate() : theirs.raise();
    ChildProcess::say(report, raised == 1 ? 'R' : 'x');
    ChildProcess::linger();
  };
}

TEST_F(NotifyTest, PartnerRaisesAcrossProcesses) {
  Notify mine(2, 1);
  EventInfo stored;
  mine.GetInfo(&stored);
  ChildProcess partner(partnerThat(stored, false));
  ASSERT_EQ(partner.next(), 'O');
  ASSERT_EQ(partner.next(), 'R');
  EXPECT_EQ(mine.wait(), 0);
  EXPECT_EQ(mine.wait(), 3);
  partner.end(true);
  EXPECT_EQ(mine.wait(), 1);
  // Once gone, the partner stays gone.
  EXPECT_EQ(mine.wait(), 1);
}

TEST_F(NotifyTest, PartnerSayingGoodbyeIsGone) {
  Notify mine(2, 1);
  EventInfo stored;
  mine.GetInfo(&stored);
  ChildProcess partner(partnerThat(stored, true));
  ASSERT_EQ(partner.next(), 'O');
  ASSERT_EQ(partner.next(), 'R');
  EXPECT_EQ(mine.wait(), 1);
}

TEST_F(NotifyTest, WaitingThreadIsWokenByARaise) {
  Notify mine(2, 0);
  SetNotifyWaitMillisForTesting(20000);
  int result = -1;
  std::thread waiter([&] { result = mine.wait1(); });
  ASSERT_EQ(mine.raise(), 1);
  waiter.join();
  EXPECT_EQ(result, 0);
}

TEST_F(NotifyTest, WellKnownKindIsSharedByTwoCreators) {
  Notify mine(10, 1);
  ASSERT_TRUE(mine.valid);
  EXPECT_EQ(mine.info.event.text(), NamePrefix() + "-NARG");
  EXPECT_EQ(mine.info.mutex.text(), NamePrefix() + "-LARG");
  EXPECT_EQ(mine.info.ready.text(), NamePrefix() + "-N2ARG");
  ChildProcess other([](int report) {
    Notify theirs(10, 1);
    ChildProcess::say(report, theirs.valid && theirs.raise() == 1 ? 'R' : 'x');
    // As a partner of its own notification it holds the shared mutex and
    // sets the shared ready event.
    EventInfo stored;
    theirs.GetInfo(&stored);
    Notify partner(stored);
    ChildProcess::say(report, partner.valid ? 'P' : 'x');
    ChildProcess::linger();
  });
  ASSERT_EQ(other.next(), 'R');
  ASSERT_EQ(other.next(), 'P');
  EXPECT_EQ(mine.wait(), 0);
  EXPECT_EQ(mine.wait(), 3);
  other.end(true);
  EXPECT_EQ(mine.wait(), 1);
  for (const Key* key : {&mine.info.event, &mine.info.mutex, &mine.info.ready})
    osl::unlinkNamed(key->text());
}

TEST_F(NotifyTest, OpeningACleanedNotificationFails) {
  EventInfo stored;
  {
    Notify mine(2, 1);
    mine.GetInfo(&stored);
  }
  Notify late(stored);
  EXPECT_EQ(late.valid, 0);
  EXPECT_EQ(late.LastError, ENOENT);
  EXPECT_TRUE(trace.saw("FAILED_OPENEVENT, " + stored.event.text()));
}

}  // namespace
}  // namespace hoz
