// Moving to another server when the one in use is lost.
#include <algorithm>
#include <chrono>
#include <random>

#include "handle_fixture.h"
#include "oslayer/clock.h"
#include "silent_servers.h"
#include "slapd_test/silent_server.h"

namespace tevbkld_test {
namespace {

using slapd_test::SlapdServer;

std::string sharedPassword() {
  std::random_device random;
  return "pw-" + std::to_string(random()) + std::to_string(random());
}

// Two servers A and B with the same root DN and password; the handle is
// bound to A as root.
class CextFailover : public testing::Test {
 protected:
  CextFailover() : password_(sharedPassword()), a_(password_), b_(password_) {}
  void SetUp() override {
    ASSERT_EQ(slapd_test::ldapModify(b_.settings(), testEntry("only-on-b"), true), 0);
    list_ = "ldap://127.0.0.1:" + std::to_string(a_.port()) +
            ";ldap://127.0.0.1:" + std::to_string(b_.port());
    h_ = openBound(list_, a_.settings(), LDAP_CEXT_FAILOVER);
    ASSERT_TRUE(h_);
    ASSERT_EQ(current(), serverUrl(a_.settings()));
  }
  std::string current() { return take(ldap_cext_get_server(h_.get())); }
  bool foundOnB(const Found& found) {
    return std::count(found.dns.begin(), found.dns.end(), "cn=only-on-b,dc=test") == 1;
  }

  std::string password_;
  SlapdServer a_;
  SlapdServer b_;
  std::string list_;
  Handle h_;
};

TEST_F(CextFailover, SearchMovesToTheNextServerBoundWithTheStoredCredentials) {
  a_.stop();
  Found found = searchChildren(h_.get(), "dc=test", LDAP_CEXT_FAILOVER);
  EXPECT_EQ(found.code, 0);
  EXPECT_TRUE(foundOnB(found));
  EXPECT_EQ(current(), serverUrl(b_.settings()));
  // Only the root may add: the new connection is bound as root.
  EXPECT_EQ(ldap_cext_delete_s(h_.get(), "cn=only-on-b,dc=test"), 0);
}

TEST_F(CextFailover, BothServersDownReturnsTheLastCodeAndKeepsTheOldServer) {
  a_.stop();
  b_.stop();
  EXPECT_EQ(searchChildren(h_.get(), "dc=test", LDAP_CEXT_FAILOVER).code, 0x51);
  EXPECT_EQ(current(), serverUrl(a_.settings()));
  // The next operation tries the whole list again.
  b_.start();
  EXPECT_EQ(searchChildren(h_.get(), "dc=test", LDAP_CEXT_FAILOVER).code, 0);
  EXPECT_EQ(current(), serverUrl(b_.settings()));
}

TEST_F(CextFailover, OtherCodesDoNotMove) {
  EXPECT_EQ(searchChildren(h_.get(), "cn=nothing,dc=test", LDAP_CEXT_FAILOVER).code, 32);
  EXPECT_EQ(ldap_cext_compare_s(h_.get(), "dc=test", "dc", "test", LDAP_CEXT_FAILOVER), 6);
  EXPECT_EQ(ldap_cext_compare_s(h_.get(), "dc=test", "dc", "other", LDAP_CEXT_FAILOVER), 5);
  EXPECT_EQ(current(), serverUrl(a_.settings()));
}

TEST_F(CextFailover, WithoutTheFlagServerDownIsReturnedAtOnce) {
  a_.stop();
  EXPECT_EQ(searchChildren(h_.get(), "dc=test", 0).code, 0x51);
  // Again on the lost connection: still a plain code, no signal.
  EXPECT_EQ(searchChildren(h_.get(), "dc=test", 0).code, 0x51);
  EXPECT_EQ(current(), serverUrl(a_.settings()));
}

TEST_F(CextFailover, CompareAndBindMoveToo) {
  a_.stop();
  EXPECT_EQ(
      ldap_cext_compare_s(h_.get(), "cn=only-on-b,dc=test", "cn", "only-on-b", LDAP_CEXT_FAILOVER),
      6);
  EXPECT_EQ(current(), serverUrl(b_.settings()));
  b_.stop();
  a_.start();
  EXPECT_EQ(ldap_cext_simple_bind_s(h_.get(), a_.settings().rootDn.c_str(), password_.c_str(),
                                    LDAP_CEXT_FAILOVER),
            0);
  EXPECT_EQ(current(), serverUrl(a_.settings()));
}

TEST_F(CextFailover, RecordedSearchIsReissuedUnderTheCallersId) {
  // A must not answer before it is lost, or its answer would be the result.
  a_.freeze();
  int id = ldap_cext_search(h_.get(), "dc=test", LDAP_SCOPE_ONELEVEL, "(cn=only-on-b)", nullptr, 0,
                            LDAP_CEXT_FAILOVER | LDAP_CEXT_RECORD);
  ASSERT_GT(id, 0);
  ASSERT_NE(h_->searches, nullptr);
  a_.stop();
  ASSERT_EQ(searchChildren(h_.get(), "dc=test", LDAP_CEXT_FAILOVER).code, 0);
  ASSERT_EQ(current(), serverUrl(b_.settings()));

  LDAPMessage* res = nullptr;
  timeval wait{10, 0};
  // The whole chain; the client names it by its first or its last message
  // depending on when the answer arrived.
  const int type = ldap_cext_result(h_.get(), id, 1, &wait, &res);
  EXPECT_TRUE(type == LDAP_RES_SEARCH_ENTRY || type == LDAP_RES_SEARCH_RESULT) << type;
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(ldap_cext_count_entries(h_.get(), res), 1);
  EXPECT_EQ(ldap_cext_result2error(h_.get(), res, 1), 0);
}

// A server that takes requests and answers none is lost once the directory
// time-out has run out: the calls move on instead of failing every time.
TEST_F(CextFailover, AServerThatStopsAnsweringIsLeftAfterTheTimeout) {
  slapd_test::ShortDirectoryTimeout timeout;
  // The time-out is the connection's from its opening.
  h_ = openBound(list_, a_.settings(), LDAP_CEXT_FAILOVER);
  ASSERT_TRUE(h_);
  a_.freeze();
  Found found = searchChildren(h_.get(), "dc=test", LDAP_CEXT_FAILOVER);
  EXPECT_EQ(found.code, 0);
  EXPECT_TRUE(foundOnB(found));
  EXPECT_EQ(current(), serverUrl(b_.settings()));
}

TEST_F(CextFailover, ABindPassesASilentServerFirstInTheList) {
  slapd_test::ShortDirectoryTimeout timeout;
  slapd_test::SilentServer silent;
  Handle h(ldap_cext_open((silent.url() + ";" + serverUrl(b_.settings())).c_str(), 0,
                          LDAP_CEXT_FAILOVER));
  ASSERT_TRUE(h);
  EXPECT_EQ(ldap_cext_simple_bind_s(h.get(), b_.settings().rootDn.c_str(), password_.c_str(),
                                    LDAP_CEXT_FAILOVER),
            0);
  EXPECT_EQ(take(ldap_cext_get_server(h.get())), serverUrl(b_.settings()));
  // Without the bit the time-out is the caller's answer.
  Handle alone(ldap_cext_open(silent.url().c_str(), 0, 0));
  ASSERT_TRUE(alone);
  EXPECT_EQ(ldap_cext_simple_bind_s(alone.get(), nullptr, nullptr, 0), 0x55);
}

// A server found silent is tried after the others for a while: new
// handles of the process open the server that answers, and a move does not
// go back to the silent one first.
TEST_F(CextFailover, AServerFoundSilentIsTriedLastForAWhile) {
  slapd_test::ShortDirectoryTimeout timeout;
  slapd_test::SilentServer silent;
  const std::string list = silent.url() + ";" + serverUrl(b_.settings());
  for (int i = 0; i < 3; ++i) {
    Handle h(ldap_cext_open(list.c_str(), 0, LDAP_CEXT_FAILOVER));
    ASSERT_TRUE(h);
    EXPECT_EQ(ldap_cext_simple_bind_s(h.get(), b_.settings().rootDn.c_str(), password_.c_str(),
                                      LDAP_CEXT_FAILOVER),
              0);
    EXPECT_EQ(take(ldap_cext_get_server(h.get())), serverUrl(b_.settings())) << i;
  }
  // Only the first handle reached it, and it only once.
  EXPECT_EQ(silent.connections(), 1);

  // A frozen server of the list: the change check leaves it, and a new
  // handle opens the other server at once.
  h_ = openBound(list_, a_.settings(), LDAP_CEXT_FAILOVER);
  ASSERT_TRUE(h_);
  ASSERT_GE(ldap_cext_is_changed(h_.get()), 0);
  a_.freeze();
  EXPECT_EQ(ldap_cext_is_changed(h_.get()), 1);
  EXPECT_EQ(current(), serverUrl(b_.settings()));
  Handle fresh(ldap_cext_open(list_.c_str(), 0, LDAP_CEXT_FAILOVER));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(take(ldap_cext_get_server(fresh.get())), serverUrl(b_.settings()));

  // Once the while is over, the list's first server comes first again.
  osl::setClockForTesting([] {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return osl::WallTime{ms / 1000 + 2 * tevbkld::kSilentServerSeconds,
                         static_cast<uint32_t>(ms % 1000)};
  });
  Handle later(ldap_cext_open(list_.c_str(), 0, LDAP_CEXT_FAILOVER));
  osl::setClockForTesting({});
  ASSERT_TRUE(later);
  EXPECT_EQ(take(ldap_cext_get_server(later.get())), serverUrl(a_.settings()));
}

TEST_F(CextFailover, BindsDropRecordsAndAbandonDropsItsOwn) {
  const uint32_t both = LDAP_CEXT_FAILOVER | LDAP_CEXT_RECORD;
  ASSERT_GT(ldap_cext_search(h_.get(), "dc=test", 1, "(cn=*)", nullptr, 0, LDAP_CEXT_RECORD), 0);
  EXPECT_EQ(h_->searches, nullptr);  // recording needs the fail-over bit too
  char* attrs[] = {const_cast<char*>("cn"), nullptr};
  int first = ldap_cext_search(h_.get(), "dc=test", 1, "(cn=*)", attrs, 0, both);
  int second = ldap_cext_search(h_.get(), "dc=test", 1, "(cn=*)", nullptr, 1, both);
  ASSERT_NE(h_->searches, nullptr);
  EXPECT_EQ(h_->searches->msgid, first);
  ASSERT_NE(h_->searches->next, nullptr);
  EXPECT_EQ(h_->searches->next->msgid, second);
  EXPECT_STREQ(h_->searches->attrs[0], "cn");

  ldap_cext_abandon(h_.get(), first);
  ASSERT_NE(h_->searches, nullptr);
  EXPECT_EQ(h_->searches->msgid, second);
  EXPECT_EQ(h_->searches->next, nullptr);

  ldap_cext_simple_bind_s(h_.get(), "cn=nobody,dc=test", "wrong", 0);
  EXPECT_EQ(h_->searches, nullptr);
}

// A search whose answer was taken to its last message is done: neither is
// its record kept for ever, nor is it sent again after a move, where its
// answer would turn up a second time.
TEST_F(CextFailover, ASearchAnsweredWholeIsNoLongerRecorded) {
  const uint32_t both = LDAP_CEXT_FAILOVER | LDAP_CEXT_RECORD;
  LDAPMessage* res = nullptr;
  timeval wait{10, 0};
  for (const int all : {LDAP_MSG_ALL, LDAP_MSG_RECEIVED}) {
    for (int i = 0; i < 20; ++i) {
      const int id = ldap_cext_search(h_.get(), "dc=test", LDAP_SCOPE_BASE, "(objectClass=*)",
                                      nullptr, 0, both);
      ASSERT_GT(id, 0);
      // What has arrived so far may stop short of the last message.
      bool last = false;
      while (!last) {
        ASSERT_GT(ldap_cext_result(h_.get(), id, all, &wait, &res), 0) << all;
        for (LDAPMessage* m = ldap_first_message(h_->ld, res); m; m = ldap_next_message(h_->ld, m))
          last = last || ldap_msgtype(m) == LDAP_RES_SEARCH_RESULT;
        ldap_msgfree(res);
      }
      EXPECT_EQ(h_->searches, nullptr) << all << " search " << i;
    }
  }
  // Taken message by message, the search stays recorded up to its last one.
  const int id =
      ldap_cext_search(h_.get(), "dc=test", LDAP_SCOPE_BASE, "(objectClass=*)", nullptr, 0, both);
  ASSERT_EQ(ldap_cext_result(h_.get(), id, LDAP_MSG_ONE, &wait, &res), LDAP_RES_SEARCH_ENTRY);
  ldap_msgfree(res);
  ASSERT_NE(h_->searches, nullptr);
  EXPECT_EQ(h_->searches->msgid, id);
  ASSERT_EQ(ldap_cext_result(h_.get(), id, LDAP_MSG_ONE, &wait, &res), LDAP_RES_SEARCH_RESULT);
  ldap_msgfree(res);
  EXPECT_EQ(h_->searches, nullptr);

  a_.stop();
  ASSERT_EQ(searchChildren(h_.get(), "dc=test", LDAP_CEXT_FAILOVER).code, 0);
  ASSERT_EQ(current(), serverUrl(b_.settings()));
  timeval brief{0, 300000};
  EXPECT_EQ(ldap_cext_result(h_.get(), LDAP_RES_ANY, LDAP_MSG_ALL, &brief, &res), 0);
  if (res) ldap_msgfree(res);
}

// An answer deleted whole while it waited in the client's queue can no
// longer be taken: its search is done, and its record goes with it.
TEST_F(CextFailover, ASearchWhoseAnswerIsDeletedIsNoLongerRecorded) {
  const uint32_t both = LDAP_CEXT_FAILOVER | LDAP_CEXT_RECORD;
  LDAPMessage* res = nullptr;
  timeval wait{10, 0};
  const int id =
      ldap_cext_search(h_.get(), "dc=test", LDAP_SCOPE_BASE, "(objectClass=*)", nullptr, 0, both);
  ASSERT_GT(id, 0);
  // Waiting for later searches reads the first one's answer into the queue.
  int deleted = -1;
  for (int round = 0; round < 50 && deleted != 0; ++round) {
    const int later =
        ldap_cext_search(h_.get(), "dc=test", LDAP_SCOPE_BASE, "(objectClass=*)", nullptr, 0, 0);
    ASSERT_GT(later, 0);
    ASSERT_EQ(ldap_cext_result(h_.get(), later, LDAP_MSG_ALL, &wait, &res), LDAP_RES_SEARCH_RESULT);
    ldap_msgfree(res);
    deleted = ldap_cext_msgdelete(h_.get(), id);
  }
  ASSERT_EQ(deleted, 0);
  EXPECT_EQ(h_->searches, nullptr);
  // Nothing of it is awaited any more, nor sent again after a move.
  EXPECT_EQ(ldap_cext_result(h_.get(), id, LDAP_MSG_ALL, &wait, &res), -1);
  a_.stop();
  ASSERT_EQ(searchChildren(h_.get(), "dc=test", LDAP_CEXT_FAILOVER).code, 0);
  ASSERT_EQ(current(), serverUrl(b_.settings()));
  timeval brief{0, 300000};
  res = nullptr;
  EXPECT_EQ(ldap_cext_result(h_.get(), LDAP_RES_ANY, LDAP_MSG_ALL, &brief, &res), 0);
  if (res) ldap_msgfree(res);
}

TEST_F(CextFailover, FailedBindKeepsTheStoredCredentials) {
  EXPECT_EQ(ldap_cext_simple_bind_s(h_.get(), a_.settings().rootDn.c_str(), "wrong", 0), 49);
  a_.stop();
  EXPECT_EQ(searchChildren(h_.get(), "dc=test", LDAP_CEXT_FAILOVER).code, 0);
  EXPECT_EQ(ldap_cext_delete_s(h_.get(), "cn=only-on-b,dc=test"), 0);
}

TEST_F(CextFailover, ChangeCheckAfterAMoveReportsAChange) {
  ASSERT_GE(ldap_cext_is_changed(h_.get()), 0);
  EXPECT_EQ(ldap_cext_is_changed(h_.get()), 0);
  a_.stop();
  EXPECT_EQ(ldap_cext_is_changed(h_.get()), 1);
  EXPECT_EQ(current(), serverUrl(b_.settings()));
}

}  // namespace
}  // namespace tevbkld_test
