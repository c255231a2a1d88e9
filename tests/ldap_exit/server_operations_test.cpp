// What reaches the directory server while requests travel: once the first
// request has filled the core's caches, the directory exit answers the
// core's modification-count reads from the count it keeps for the
// directory's client-cache time, so further requests send the server no
// search; once that time has passed, the next request reads the count again.
// On a private slapd, so that no other test's searches are counted.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <optional>
#include <string>

#include "config_backend.h"
#include "directory_access.h"
#include "oslayer/clock.h"
#include "pyl/pyl.h"
#include "pyl_test/function_calls.h"
#include "slapd_test/silent_server.h"
#include "slapd_test/slapd_server.h"
#include "vela_test/open_descriptors.h"

namespace {

using pyl_test::appDefOf;
using pyl_test::commit;
using pyl_test::getOptionsOf;
using pyl_test::getPolling;
using pyl_test::lastErrorText;
using pyl_test::serviceOf;

constexpr int kRequests = 20;
constexpr int64_t kCacheSeconds = 300;  // the directory's default client-cache time

class ServerOperations : public testing::Test {
 protected:
  void SetUp() override {
    unsetenv("PYLDIREXITS");
    unsetenv("PYLCTIME");
    unsetenv("PYLCSIZE");
    const std::string root = "dc=lxops," + server_.settings().baseDn;
    ASSERT_EQ(slapd_test::ldapModify(server_.settings(), ldap_exit_test::configFor(root), true), 0);
    setenv("PYLDIR", (server_.url() + "/cn=ctx," + root).c_str(), 1);
    ASSERT_EQ(ldap_exit_test::setDirectoryAccess(server_.settings().rootDn,
                                                 server_.settings().rootPassword),
              1)
        << lastErrorText();
    PYLAPPDEF server = appDefOf("LXSERVER");
    ASSERT_EQ(pylServerInitialize(&server, &server_handle_), 1) << lastErrorText();
    PYLAPPDEF client = appDefOf("LXCLIENT");
    ASSERT_EQ(pylClientInitialize(&client, &client_), 1) << lastErrorText();
  }
  void TearDown() override {
    osl::setClockForTesting({});
    for (HPYL* handle : {&client_, &server_handle_}) {
      if (*handle) {
        EXPECT_EQ(pylTerminate(handle), 1) << lastErrorText();
      }
    }
    unsetenv("PYLDIR");
  }

  // A request and its response, each committed.
  void roundTrip() {
    PYLSERVICE service = serviceOf("LXECHO");
    PYLMSG request = pyl_test::messageOf("LXFMT", "how many widgets?");
    HTHEME theme = 0;
    ASSERT_EQ(pylPutRequest(client_, &service, &request, nullptr, nullptr, &theme), 1)
        << lastErrorText();
    ASSERT_TRUE(commit(client_)) << lastErrorText();
    PYLMSG received = pyl_test::messageOf("LXFMT", nullptr);
    PYLGETOPT options = getOptionsOf(PYLGOPT_AUTOALLOC);
    HTHEME serverTheme = 0;
    ASSERT_TRUE(getPolling(pylGetRequest, server_handle_, received, options, serverTheme))
        << lastErrorText();
    PYLMSG response = pyl_test::messageOf("LXFMT", "seven widgets");
    ASSERT_EQ(pylPutResponse(server_handle_, &response, nullptr, nullptr, &serverTheme), 1)
        << lastErrorText();
    ASSERT_TRUE(commit(server_handle_)) << lastErrorText();
    pylFreeBuffer(server_handle_, &received.MsgBuffer);
    pylFreeBuffer(server_handle_, &received.TagBuffer);
    PYLMSG answer = pyl_test::messageOf("LXFMT", nullptr);
    PYLGETOPT answerOptions = getOptionsOf(PYLGOPT_USETHEME | PYLGOPT_AUTOALLOC);
    ASSERT_TRUE(getPolling(pylGetResponse, client_, answer, answerOptions, theme))
        << lastErrorText();
    ASSERT_TRUE(commit(client_)) << lastErrorText();
    pylFreeBuffer(client_, &answer.MsgBuffer);
    pylFreeBuffer(client_, &answer.TagBuffer);
  }

  // Searches the server completed between two readings, less the reading's own.
  long long searchesSince(long long before) {
    const std::optional<long long> now =
        slapd_test::operationsCompleted(server_.settings(), "Search");
    EXPECT_TRUE(now.has_value());
    return now ? *now - before - 1 : -1;
  }
  long long searches() {
    return slapd_test::operationsCompleted(server_.settings(), "Search").value_or(-1);
  }

  slapd_test::SlapdServer server_;
  HPYL client_ = 0;
  HPYL server_handle_ = 0;
};

TEST_F(ServerOperations, RequestsAfterTheFirstSendTheServerNoSearch) {
  ASSERT_NO_FATAL_FAILURE(roundTrip());
  const long long before = searches();
  ASSERT_GE(before, 0);
  for (int i = 0; i < kRequests; ++i) ASSERT_NO_FATAL_FAILURE(roundTrip());
  EXPECT_EQ(searchesSince(before), 0);

  // Past the cache time the count is read again, once for each connection.
  const int64_t later = kCacheSeconds + 1;
  const int64_t start = osl::wallClockMillis();
  osl::setClockForTesting([start] {
    const int64_t at = start + later * 1000;
    return osl::WallTime{at / 1000, static_cast<uint32_t>(at % 1000)};
  });
  const long long atCacheEnd = searches();
  ASSERT_NO_FATAL_FAILURE(roundTrip());
  const long long read = searchesSince(atCacheEnd);
  EXPECT_GE(read, 1);
  EXPECT_LE(read, 4);
}

// A change made on the server while requests travel is seen once the kept
// count has been read again: the count moved, so the directory's own caches
// (routes, searches) let go of what they held too.
TEST_F(ServerOperations, AChangedServiceIsSeenOnceTheCountIsReadAgain) {
  ASSERT_NO_FATAL_FAILURE(roundTrip());
  const std::string service =
      "cn=LXECHO,dc=BusinessService,dc=Vela,dc=lxops," + server_.settings().baseDn;
  ASSERT_EQ(
      slapd_test::ldapModify(server_.settings(), "dn: " + service +
                                                     "\nchangetype: modify\nreplace: routeentry\n"
                                                     "routeentry: 10;LXGONE\n"),
      0);
  const int64_t start = osl::wallClockMillis();
  osl::setClockForTesting([start] {
    const int64_t at = start + (kCacheSeconds + 1) * 1000;
    return osl::WallTime{at / 1000, static_cast<uint32_t>(at % 1000)};
  });
  PYLSERVICE echo = serviceOf("LXECHO");
  PYLMSG request = pyl_test::messageOf("LXFMT", "how many widgets?");
  HTHEME theme = 0;
  EXPECT_EQ(pylPutRequest(client_, &echo, &request, nullptr, nullptr, &theme), 0);
  PYLERROR error = pyl_test::lastError();
  EXPECT_EQ(error.Sub.ReturnCode, static_cast<uint32_t>(PYLRC_INVALID_COMPONENT));
  EXPECT_NE(pyl_test::errorText(error.Sub).find("[LXGONE]"), std::string::npos)
      << pyl_test::errorText(error.Sub);
}

// How a directory server goes away under running clients.
struct Outage {
  const char* name;
  void (*down)(slapd_test::SlapdServer&);
};

void PrintTo(const Outage& outage, std::ostream* os) { *os << outage.name; }

class ServerOutages : public ServerOperations, public testing::WithParamInterface<Outage> {
 protected:
  // Set before the connections open: a frozen server fails a call soon.
  slapd_test::ShortDirectoryTimeout timeout_;
};

// The directory server goes away past the cache time and comes back, again
// and again: each put while it is away either travels on what the caches
// hold or fails within the directory time-out, the first one after it is
// back travels, and no descriptor is left behind.
TEST_P(ServerOutages, APutWhileAwayEndsAndTheNextAfterTravels) {
  ASSERT_NO_FATAL_FAILURE(roundTrip());
  const int64_t start = osl::wallClockMillis();
  const int descriptors = vela_test::openDescriptors();
  for (int outage = 0; outage < 3; ++outage) {
    GetParam().down(server_);
    // Past the cache time, so that the put asks the server.
    osl::setClockForTesting([start, outage] {
      const int64_t at = start + (outage + 1) * (kCacheSeconds + 1) * 1000;
      return osl::WallTime{at / 1000, static_cast<uint32_t>(at % 1000)};
    });
    PYLSERVICE echo = serviceOf("LXECHO");
    PYLMSG request = pyl_test::messageOf("LXFMT", "how many widgets?");
    HTHEME theme = 0;
    if (pylPutRequest(client_, &echo, &request, nullptr, nullptr, &theme) == 0) {
      // What the caches did not hold the server was asked for, and it was away.
      PYLERROR error = pyl_test::lastError();
      EXPECT_EQ(error.Sub.ErrorType, static_cast<uint32_t>(PYLETYPE_TRANSIENT))
          << pyl_test::errorText(error.Sub);
      EXPECT_NE(pyl_test::errorText(error.Sub).find("LDAP_SERVER_DOWN"), std::string::npos)
          << pyl_test::errorText(error.Sub);
    } else {
      // Travelled on what the caches held: not sent, so the next round
      // trip's answer is the only one.
      EXPECT_TRUE(pyl_test::rollback(client_)) << lastErrorText();
    }
    server_.stop();
    server_.start();
    ASSERT_NO_FATAL_FAILURE(roundTrip()) << outage;
  }
  EXPECT_LE(vela_test::openDescriptors(), descriptors + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ServerOutages,
    testing::Values(Outage{"Stopped", [](slapd_test::SlapdServer& s) { s.stop(); }},
                    Outage{"Frozen", [](slapd_test::SlapdServer& s) { s.freeze(); }}),
    [](const testing::TestParamInfo<Outage>& info) { return std::string(info.param.name); });

}  // namespace
