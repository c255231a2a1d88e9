// Handles whose connections run StartTLS: the first connection and every
// one after a move are under TLS with a verified certificate, or not made.
#include <filesystem>
#include <fstream>
#include <random>

#include "handle_fixture.h"

namespace tevbkld_test {
namespace {

using slapd_test::SlapdServer;
using slapd_test::Transport;

std::string url(const SlapdServer& server) {
  return "ldap://127.0.0.1:" + std::to_string(server.port());
}

// Adds LDAP_CEXT_STARTTLS itself, so callers pass only further flags. A refused open shows as an
// empty handle.
Handle openTls(const std::string& list, const std::string& caFile, uint32_t flags) {
  return Handle(ldap_cext_open_tls(list.c_str(), 0, flags | LDAP_CEXT_STARTTLS, caFile.c_str()));
}

// Asks the client library about the live connection, not the flags the handle was opened with. A
// missing handle or connection counts as not under TLS.
bool underTls(st_ldapcext* h) { return h && h->ld && ldap_tls_inplace(h->ld) == 1; }

TEST(CextStartTls, OpensUnderTlsAndBindsThere) {
  SlapdServer server({}, Transport::startTls);
  const slapd_test::SlapdSettings& s = server.settings();
  // Counted before the handle opens, so a bind made during opening would show up in the final
  // count as well.
  const std::optional<long long> binds = slapd_test::operationsCompleted(s, "Bind");
  ASSERT_TRUE(binds);
  Handle h = openTls(url(server), s.caFile, 0);
  ASSERT_TRUE(h);
  EXPECT_TRUE(underTls(h.get()));
  EXPECT_EQ(ldap_cext_simple_bind_s(h.get(), s.rootDn.c_str(), s.rootPassword.c_str(), 0), 0);
  EXPECT_EQ(searchChildren(h.get(), "dc=test", 0).code, 0);
  // Exactly one more bind: opening and StartTLS made none of their own.
  EXPECT_EQ(slapd_test::operationsCompleted(s, "Bind"), *binds + 1);
  // Without the flag the CA file alone asks for nothing.
  Handle plain(ldap_cext_open_tls(url(server).c_str(), 0, 0, s.caFile.c_str()));
  ASSERT_TRUE(plain);
  EXPECT_FALSE(underTls(plain.get()));
}

TEST(CextStartTls, NoTrustedTlsGivesNoHandle) {
  SlapdServer tls({}, Transport::startTls);
  SlapdServer plain;
  const std::string otherCa = slapd_test::makeThrowAwayCa(tls.settings().dir + "/other");
  // The plain server is paired with a CA file that works elsewhere, and the TLS server with CAs
  // that do not vouch for it, so each row has one reason to be refused.
  struct Case {
    const char* what;
    const SlapdServer& server;
    std::string caFile;
  } cases[] = {
      {"a server without TLS", plain, tls.settings().caFile},
      {"a CA that did not sign the certificate", tls, otherCa},
      {"the system's CAs", tls, ""},
      {"a CA file that is not there", tls, tls.settings().dir + "/absent.pem"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(openTls(url(c.server), c.caFile, LDAP_CEXT_FAILOVER), nullptr) << c.what;
  }
  // The same server opens once the right CA is named.
  EXPECT_TRUE(openTls(url(tls), tls.settings().caFile, 0));
}

// Both servers of a failover test must get the same password, because the handle repeats its bind
// on the server it moves to.
std::string tlsSharedPassword() {
  std::random_device random;
  return "pw-" + std::to_string(random()) + std::to_string(random());
}

// A bound to A over TLS; B shares A's root password.
class CextStartTlsFailover : public testing::Test {
 protected:
  CextStartTlsFailover() : password_(tlsSharedPassword()), a_(password_, Transport::startTls) {}

  // A comes first in the list and is still running, so the handle opens and binds there; B is used
  // only once A has stopped.
  void openOn(const SlapdServer& b, const std::string& caFile) {
    h_ = openTls(url(a_) + ";" + url(b), caFile, LDAP_CEXT_FAILOVER);
    ASSERT_TRUE(h_);
    const slapd_test::SlapdSettings& s = a_.settings();
    ASSERT_EQ(ldap_cext_simple_bind_s(h_.get(), s.rootDn.c_str(), s.rootPassword.c_str(), 0), 0);
    ASSERT_TRUE(underTls(h_.get()));
  }
  std::string current() { return take(ldap_cext_get_server(h_.get())); }

  // Declared before `a_` because members are initialised in this order and `a_` is built from the
  // password.
  std::string password_;
  SlapdServer a_;
  Handle h_;
};

TEST_F(CextStartTlsFailover, MoveRunsStartTlsOnTheNextServer) {
  SlapdServer b(password_, Transport::startTls);
  // One file that trusts both servers' CAs.
  const std::string bundle = a_.settings().dir + "/both.pem";
  {
    // The inner block closes the stream, so the bundle is completely written before `openOn` reads
    // it.
    std::ofstream out(bundle);
    for (const std::string& ca : {a_.settings().caFile, b.settings().caFile})
      out << std::ifstream(ca).rdbuf();
  }
  openOn(b, bundle);
  const std::optional<long long> binds = slapd_test::operationsCompleted(b.settings(), "Bind");
  // Stopped after B's binds were counted, so the one extra bind checked below comes from the move.
  a_.stop();
  EXPECT_EQ(searchChildren(h_.get(), "dc=test", LDAP_CEXT_FAILOVER).code, 0);
  EXPECT_EQ(current(), serverUrl(b.settings()));
  EXPECT_TRUE(underTls(h_.get()));
  EXPECT_EQ(slapd_test::operationsCompleted(b.settings(), "Bind"), *binds + 1);
}

TEST_F(CextStartTlsFailover, NoMoveToAServerWithoutTls) {
  // Shares the password but offers no TLS, so the missing StartTLS is what must keep the handle
  // away.
  SlapdServer b(password_);
  openOn(b, a_.settings().caFile);
  const std::optional<long long> binds = slapd_test::operationsCompleted(b.settings(), "Bind");
  ASSERT_TRUE(binds);
  a_.stop();
  // The search ends with the code for a lost server, and the handle still names A.
  EXPECT_EQ(searchChildren(h_.get(), "dc=test", LDAP_CEXT_FAILOVER).code, 0x51);
  EXPECT_EQ(current(), serverUrl(a_.settings()));
  // B never saw the credentials.
  EXPECT_EQ(slapd_test::operationsCompleted(b.settings(), "Bind"), *binds);
}

}  // namespace
}  // namespace tevbkld_test
