// A get's wait on the broker: the process's cancel of waits ends a
// cancellable one at once, and signals do not make a timed one endless.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "broker_exit_fixture.h"
#include "exit_driver.h"
#include "oslayer/wait_cancel.h"
#include "pyl/pyl_own_options.h"
#include "pylxtra/pyl_error_codes.h"
#include "vela_test/signal_storm.h"
#include "vela_test/wait_cancellers.h"

namespace {

using mqsc_test::ExitDriver;
using mqsc_test::lastError;

class WaitOverBroker : public mqsc_test::ExitOverBroker {
 protected:
  void TearDown() override { osl::resumeWaits(); }
};

class CancelOverBroker : public WaitOverBroker,
                         public ::testing::WithParamInterface<vela_test::Canceller> {};

TEST_P(CancelOverBroker, ACancelEndsAGetWaitingAMinuteWith73AndTheMessageStays) {
  const std::string reply = replyQueue(0x14 + 0x10 * static_cast<uint32_t>(GetParam()));
  ExitDriver client(151), server(152);
  ASSERT_EQ(client.open(1, reply, 0x16), 1) << lastError().text;
  ASSERT_EQ(server.open(2, reply, 0x1), 1) << lastError().text;
  const std::string wanted = idWith('c');
  ASSERT_EQ(server.put(2, "kept", 0, bytes(idWith('a'))), 1) << lastError().text;
  ASSERT_EQ(server.commit(), 1);
  const auto ended = vela_test::endedByCancel(GetParam(), SYS_ppoll, [&] {
    const auto got = client.get(1, PYLGOPT_CORRELID | PYLGOPT_CANCELWAIT, 60000, bytes(wanted));
    return std::make_pair(got.ok, lastError().code);
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->first, 0);
  EXPECT_EQ(ended->second, PYLRC_WAIT_CANCELLED);
  osl::resumeWaits();
  const auto got = client.get(1, 0, 10000);
  EXPECT_EQ(got.ok, 1) << lastError().text;
  EXPECT_EQ(got.data, "kept");
  ASSERT_EQ(client.commit(), 1);
  ASSERT_EQ(client.close(1), 1);
}

INSTANTIATE_TEST_SUITE_P(By, CancelOverBroker,
                         ::testing::Values(vela_test::Canceller::Thread,
                                           vela_test::Canceller::SignalHandler));

TEST_F(WaitOverBroker, ATimedGetEndsWithNoMessageAmidASignalStorm) {
  ExitDriver reader(153);
  ASSERT_EQ(reader.open(1, queue("EMPTY")), 1) << lastError().text;
  vela_test::SignalStorm storm(std::chrono::seconds(60));
  const auto got = reader.get(1, 0, 1500);
  EXPECT_TRUE(storm.raging()) << "the wait outlasted the storm";
  EXPECT_GE(storm.sent(), 2);
  EXPECT_EQ(got.ok, 0);
  EXPECT_EQ(lastError().code, PYLRC_NO_MSG_AVAILABLE) << lastError().text;
  EXPECT_EQ(reader.remove(queue("EMPTY")), 1) << lastError().text;
}

}  // namespace
