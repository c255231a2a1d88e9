// The idle time-out, with the process clock moved so that tests need not
// wait the 30-second minimum.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "handle_fixture.h"
#include "oslayer/clock.h"

namespace tevbkld_test {
namespace {

using slapd_test::SlapdServer;

// Runs the process clock behind by the given seconds while it lives, or
// until it is put right.
class ClockBehind {
 public:
  explicit ClockBehind(int seconds) { setBehind(seconds); }
  ~ClockBehind() { putRight(); }
  static void setBehind(int seconds) {
    osl::setClockForTesting([seconds] {
      auto now = std::chrono::system_clock::now().time_since_epoch();
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
      return osl::WallTime{ms / 1000 - seconds, static_cast<uint32_t>(ms % 1000)};
    });
  }
  static void putRight() { osl::setClockForTesting({}); }
};

// Whether the client's descriptor still leads to the server, read under
// the handle's lock as every caller of the client does: the idle timer
// closes the connection under that lock.
bool socketOpen(st_ldapcext* h) {
  pthread_mutex_lock(&h->mutex);
  int fd = -1;
  bool open = false;
  if (ldap_get_option(h->ld, LDAP_OPT_DESC, &fd) == LDAP_OPT_SUCCESS && fd >= 0) {
    char target[256] = {};
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    open = n > 0 && std::string(target, n).rfind("socket:", 0) == 0;
  }
  pthread_mutex_unlock(&h->mutex);
  return open;
}

bool waitForIdleClose(st_ldapcext* h) {
  for (int i = 0; i < 2000; ++i) {  // generous: loaded CI machines are slow
    if (!socketOpen(h)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The handle's timer thread, read under its lock: a cancelled timer thread
// clears it under that lock as it ends.
pthread_t timerThreadOf(st_ldapcext* h) {
  pthread_mutex_lock(&h->mutex);
  pthread_t thread = h->timer_thread;
  pthread_mutex_unlock(&h->mutex);
  return thread;
}

class CextIdleTimer : public testing::Test {
 protected:
  void SetUp() override {
    h_ = openBound("ldap://127.0.0.1:" + std::to_string(server_.port()), server_.settings(), 0);
    ASSERT_TRUE(h_);
  }
  SlapdServer server_;
  Handle h_;
};

TEST_F(CextIdleTimer, SettingTheTimeOut) {
  EXPECT_EQ(ldap_cext_set_timeout(h_.get(), -1), 89);
  EXPECT_EQ(timerThreadOf(h_.get()), pthread_t{});
  EXPECT_EQ(ldap_cext_set_timeout(h_.get(), 10), 0);
  EXPECT_EQ(h_->idle_seconds, 30);
  EXPECT_NE(timerThreadOf(h_.get()), pthread_t{});
  EXPECT_EQ(ldap_cext_set_timeout(h_.get(), 0), 0);
  EXPECT_EQ(timerThreadOf(h_.get()), pthread_t{});
  EXPECT_EQ(ldap_cext_set_timeout(h_.get(), 60), 0);
  EXPECT_EQ(h_->idle_seconds, 60);
  EXPECT_NE(timerThreadOf(h_.get()), pthread_t{});
  EXPECT_EQ(ldap_cext_set_timeout(nullptr, 30), 89);
}

TEST_F(CextIdleTimer, NextCallAfterTheIdleCloseWorksWithFailover) {
  ClockBehind clock(29);  // the 30-second deadline falls a second from now
  ASSERT_EQ(ldap_cext_set_timeout(h_.get(), 30), 0);
  ASSERT_TRUE(waitForIdleClose(h_.get()));
  // With the clock right, the search's ping puts the next close a whole
  // time-out away, however slowly the machine runs.
  ClockBehind::putRight();
  Found found = searchChildren(h_.get(), "dc=test", LDAP_CEXT_FAILOVER);
  EXPECT_EQ(found.code, 0);
  EXPECT_TRUE(socketOpen(h_.get()));
  // Still bound as root after the reconnect.
  EXPECT_EQ(slapd_test::ldapModify(server_.settings(), testEntry("t"), true), 0);
  EXPECT_EQ(ldap_cext_delete_s(h_.get(), "cn=t,dc=test"), 0);
  // A search pings the timer with the clock behind again: it closes the
  // connection once more a second later.
  ClockBehind::setBehind(29);
  EXPECT_EQ(searchChildren(h_.get(), "dc=test", 0).code, 0);
  ASSERT_TRUE(waitForIdleClose(h_.get()));
}

TEST_F(CextIdleTimer, WithoutFailoverTheIdleCloseShowsAsServerDown) {
  ClockBehind clock(29);
  ASSERT_EQ(ldap_cext_set_timeout(h_.get(), 30), 0);
  ASSERT_TRUE(waitForIdleClose(h_.get()));
  EXPECT_EQ(searchChildren(h_.get(), "dc=test", 0).code, 0x51);
}

TEST_F(CextIdleTimer, ActivityKeepsTheConnection) {
  ASSERT_EQ(ldap_cext_set_timeout(h_.get(), 30), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(searchChildren(h_.get(), "dc=test", 0).code, 0);
    EXPECT_EQ(ldap_cext_is_changed(h_.get()), 0);
  }
  EXPECT_TRUE(socketOpen(h_.get()));
}

TEST_F(CextIdleTimer, UnbindEndsTheTimerInEveryState) {
  ASSERT_EQ(ldap_cext_set_timeout(h_.get(), 30), 0);
  h_.reset();  // timer waiting
  ClockBehind clock(29);
  Handle closed =
      openBound("ldap://127.0.0.1:" + std::to_string(server_.port()), server_.settings(), 0);
  ASSERT_EQ(ldap_cext_set_timeout(closed.get(), 30), 0);
  ASSERT_TRUE(waitForIdleClose(closed.get()));
  EXPECT_EQ(ldap_cext_unbind(closed.release()), 0);  // timer after the close
}

TEST(CextDebug, TevDebugSwitchesTheTraceLines) {
  SlapdServer server;
  std::string list = "ldap://127.0.0.1:" + std::to_string(server.port());
  auto traceOf = [&](const char* level) {
    ::setenv("TEV_DEBUG", level, 1);
    testing::internal::CaptureStderr();
    Handle h(ldap_cext_open(list.c_str(), 0, 0));
    EXPECT_TRUE(h);
    ldap_cext_set_timeout(h.get(), 30);
    ldap_cext_set_timeout(h.get(), 0);
    h.reset();
    return testing::internal::GetCapturedStderr();
  };
  std::string shown = traceOf("8192");
  EXPECT_NE(shown.find("Started timer ("), std::string::npos) << shown;
  EXPECT_NE(shown.find("Cancelling timer ("), std::string::npos) << shown;
  EXPECT_EQ(traceOf("0"), "");
  ::unsetenv("TEV_DEBUG");
}

TEST(CextDebug, EveryDebugLevelKeepsTheBindPasswordOut) {
  SlapdServer server;
  std::string list = "ldap://127.0.0.1:" + std::to_string(server.port());
  ::setenv("TEV_DEBUG", "65535", 1);
  testing::internal::CaptureStderr();
  Handle h = openBound(list, server.settings(), 0);
  EXPECT_TRUE(h);
  h.reset();
  std::string shown = testing::internal::GetCapturedStderr();
  ::unsetenv("TEV_DEBUG");
  int off = 0;
  ber_set_option(nullptr, LBER_OPT_DEBUG_LEVEL, &off);
  ldap_set_option(nullptr, LDAP_OPT_DEBUG_LEVEL, &off);
  EXPECT_FALSE(shown.empty());
  // Dumps of the bind request would carry the password, split over lines.
  EXPECT_EQ(shown.find("ber_dump"), std::string::npos);
  EXPECT_EQ(shown.find("ldap_write: want="), std::string::npos);
  EXPECT_EQ(shown.find(server.settings().rootPassword), std::string::npos);
}

}  // namespace
}  // namespace tevbkld_test
