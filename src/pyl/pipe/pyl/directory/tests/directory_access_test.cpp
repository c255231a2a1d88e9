// Directory access for applications and exits, and the process's directory
// credentials.
#include <atomic>
#include <string>
#include <thread>

#include "core/call_gate.h"
#include "directory/directory_access.h"
#include "directory/tests/directory_fixture.h"
#include "exits/core_service_table.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

// The credentials belong to the process and outlast a test, so they are reset before and after
// each one; otherwise the first pair defined would decide the tests that follow.
class CredentialsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    pylResetDirAccess();
  }
  void TearDown() override { pylResetDirAccess(); }
};

// The first pair stays in force: repeating it succeeds, while a change of either the password or
// the user is refused with the same error. A reset opens the way for a new pair.
TEST_F(CredentialsTest, SamePairAgainIsAcceptedAnotherIsRefusedUntilReset) {
  ASSERT_EQ(pylCoreDirAccess("alice", "secret"), 1);
  EXPECT_EQ(pylCoreDirAccess("alice", "secret"), 1);
  EXPECT_EQ(pylCoreDirAccess("alice", "other"), 0);
  EXPECT_RECORDED(PYLRC_CANNOT_REDEFINE_DIR_ACCESS, 4);
  EXPECT_EQ(pylCoreDirAccess("bob", "secret"), 0);
  EXPECT_RECORDED(PYLRC_CANNOT_REDEFINE_DIR_ACCESS, 4);
  ASSERT_EQ(pylResetDirAccess(), 1);
  // The pair refused above is accepted now, and the getter must return it, not the first one.
  EXPECT_EQ(pylCoreDirAccess("alice", "other"), 1);
  const char* user = nullptr;
  const char* password = nullptr;
  pylDirGetAccessCreds(&user, &password);
  EXPECT_STREQ(user, "alice");
  EXPECT_STREQ(password, "other");
}

// Defining a null user and password counts as a definition: a named user is refused afterwards,
// and the null pair may be repeated.
TEST_F(CredentialsTest, NoIdentityIsAnIdentityToo) {
  ASSERT_EQ(pylCoreDirAccess(nullptr, nullptr), 1);
  EXPECT_EQ(pylCoreDirAccess("alice", "secret"), 0);
  EXPECT_RECORDED(PYLRC_CANNOT_REDEFINE_DIR_ACCESS, 4);
  EXPECT_EQ(pylCoreDirAccess(nullptr, nullptr), 1);
  // Both start non-null, so the checks show that the getter really writes null.
  const char* user = "x";
  const char* password = "x";
  pylDirGetAccessCreds(&user, &password);
  EXPECT_EQ(user, nullptr);
  EXPECT_EQ(password, nullptr);
}

// Another thread ends the process's last connection while this one opens a
// connection and defines its identity: the identity must hold as long as
// the connection lives.
TEST_F(CredentialsTest, IdentityHoldsWhileAConnectionOpenedDuringAnotherThreadsEndLives) {
  constexpr int kRounds = 20000;
  std::atomic<bool> opening{true};
  // Each pass opens and ends a connection and then ends this thread's context, so the count of
  // live connections keeps falling towards zero while the main thread opens its own.
  std::thread ender([&] {
    while (opening) {
      endConnection(newConnection());
      // The context is looked up anew each pass, since the pass before has ended it; there may be
      // none.
      if (PylThreadContext* context = contextOfThread(pthread_self())) pylTerminateThread(context);
    }
  });
  int lost = 0;
  for (int round = 0; round < kRounds; ++round) {
    const HPYL handle = newConnection();
    pylCoreDirAccess("alice", "secret");
    // While "alice" is held, a different pair must be refused. An acceptance means the identity
    // was dropped although this round's connection was still open.
    if (pylCoreDirAccess("mallory", "other") == 1) ++lost;
    endConnection(handle);
  }
  // Cleared before the join, since the other thread loops until it sees the change.
  opening = false;
  ender.join();
  EXPECT_EQ(lost, 0);
}

class DirAccessTest : public DirectoryFixtureTest {};

// The exit must be able to read the credentials during its initialisation, but the password
// pointer must be gone from the connection's details once that is over.
TEST_F(DirAccessTest, DirectoryExitSeesTheCredentialsWhileItInitialises) {
  pylResetDirAccess();
  // Defined before the exits are loaded, because the fixture notes what it saw while initialising.
  ASSERT_EQ(pylCoreDirAccess("alice", "secret"), 1);
  setenv("PYLDIREXITS", "pyltestfixdir", 1);
  ASSERT_EQ(pylExitDirInitialize(handle_, nullptr, PYL_ELEMENT_CLIENT), 1);
  EXPECT_EQ(control().directoryUserSeen, 1u);
  EXPECT_EQ(connection().exits.details.DirectoryPassword, nullptr);
  pylResetDirAccess();
}

// One search request and the parameter position at which it must be refused. The name also becomes
// the test's suffix.
struct SearchCheckCase {
  const char* name;
  uint32_t requestSignature;
  uint32_t options;
  const char* startPoint;
  uint32_t searchType;
  const char* searchName;
  int32_t position;  // 0: accepted
};

class SearchCheckTest : public DirectoryFixtureTest,
                        public ::testing::WithParamInterface<SearchCheckCase> {};

// Accepted requests must reach the exit's search function exactly once. Refused ones must not
// reach it at all, which shows that the checks run before the exit is called.
TEST_P(SearchCheckTest, RefusesAtItsPosition) {
  ASSERT_TRUE(loadDirectory());
  const SearchCheckCase& c = GetParam();
  PYLDIRSEARCHREQ_1 request{c.requestSignature, 1,           c.options, c.startPoint,
                            c.searchType,       c.searchName};
  PYLDIRSEARCHRES_1 result{PYLDIRSEARCHRES_SIGNATURE, 1, 0, 0};
  const int32_t accepted = pylCoreDirLookUp(handle_, &request, &result);
  if (c.position == 0) {
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(control().calls[PYLXDIR_SEARCH], 1u);
  } else {
    EXPECT_EQ(accepted, 0);
    EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, c.position);
    EXPECT_EQ(control().calls[PYLXDIR_SEARCH], 0u);
  }
}

// "base" and "no_start" both leave the start point null: the option makes it acceptable, and
// without it the refusal is at position 4. Search type 2 passes and 3 is refused at position 3. A
// missing search name gives 1 and a wrong signature 2.
INSTANTIATE_TEST_SUITE_P(Cases, SearchCheckTest,
                         ::testing::Values(SearchCheckCase{"valid", PYLDIRSEARCHREQ_SIGNATURE, 0,
                                                           "dc=test", 2, "objectclass=Widget", 0},
                                           SearchCheckCase{"base", PYLDIRSEARCHREQ_SIGNATURE,
                                                           PYLDOPT_USE_VELA_BASE, nullptr, 0,
                                                           "objectclass=Widget", 0},
                                           SearchCheckCase{"no_start", PYLDIRSEARCHREQ_SIGNATURE, 0,
                                                           nullptr, 0, "objectclass=Widget", 4},
                                           SearchCheckCase{"no_name", PYLDIRSEARCHREQ_SIGNATURE, 0,
                                                           "dc=test", 0, nullptr, 1},
                                           SearchCheckCase{"bad_signature", 0x12345678, 0,
                                                           "dc=test", 0, "objectclass=Widget", 2},
                                           SearchCheckCase{"type_3", PYLDIRSEARCHREQ_SIGNATURE, 0,
                                                           "dc=test", 3, "objectclass=Widget", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Errors are cleared before each call, so every check sees the record of its own call and not one
// left by the call before.
TEST_F(DirAccessTest, ItemUpdateAndCountChecks) {
  PYLBUFFER item{0, 0, nullptr};
  // The zero signature makes the request invalid; the other arguments of the first call are good.
  const PYLDIRITEMREQ_1 badItem{0, 1, 0};
  clearErrors();
  EXPECT_EQ(pylCoreDirGetItem(handle_, &badItem, &item), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 2);
  clearErrors();
  // The same bad request with handle 0 is reported at position 1 instead of 2, so the handle is
  // checked before the request.
  EXPECT_EQ(pylCoreDirGetItem(0, &badItem, &item), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
  // The signature is right here; the 2 in the second field is what gets refused.
  PYLDIRUPDATEOPT badOptions{PYLDIRUPDATEOPT_SIGNATURE, 2, 0, {}, {}};
  clearErrors();
  EXPECT_EQ(pylCoreDirUpdateItem(handle_, &badOptions, &item), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 2);
  clearErrors();
  EXPECT_EQ(pylCoreDirDeleteItem(handle_, nullptr, &item), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
  clearErrors();
  EXPECT_EQ(pylCoreDirGetModCount(handle_, nullptr), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
  uint32_t count = 0;
  // Handle 0 is not checked here: the count look-up finds no exit.
  clearErrors();
  EXPECT_EQ(pylCoreDirGetModCount(0, &count), 0);
  EXPECT_RECORDED(PYLRC_GET_ATTRIBUTE_FAILURE, 1);
}

using ModCountService = int32_t (*)(HPYL, uint32_t*);

// Calls the count service through the table exits use, first outside a call, then within one, then
// with an exit that throws. After both calls made within one, the exit-service bit must be clear
// again.
TEST_F(DirAccessTest, ExitServicePassesTheGateOnlyDuringACallOnItsConnection) {
  ASSERT_TRUE(loadDirectory());
  auto modCount = reinterpret_cast<ModCountService>(
      pylCoreServiceTable(PYLXTYPE_SERVICE, 5)[PYLCS_DIR_MOD_COUNT]);
  // Starts at 99 so that the 0 expected later proves the count was written.
  uint32_t count = 99;
  EXPECT_EQ(modCount(handle_, &count), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_INVALID_CONTEXT);

  PylThreadContext& context = *pylContextAccess();
  // Marks this thread as being in a call on the connection, which is what lets the same service
  // call through now.
  context.callInProgress = handle_;
  clearErrors();
  EXPECT_EQ(modCount(handle_, &count), 1);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(context.callState & PYLCALLSTATE_EXIT_SERVICE, 0u);

  // The exception must not leave the service: it becomes an ordinary failure with a main code and
  // no sub code, and the state bit is cleared on this way out too.
  control().throwSlot = PYLXDIR_MOD_COUNT;
  EXPECT_EQ(modCount(handle_, &count), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_GET_ATTRIBUTE_FAILURE);
  EXPECT_EQ(subReturnCode(), 0u);
  EXPECT_EQ(context.callState & PYLCALLSTATE_EXIT_SERVICE, 0u);
  // Set by hand above, so it is put back by hand before the fixture ends the connection.
  context.callInProgress = 0;
}

}  // namespace
}  // namespace pyl::test
