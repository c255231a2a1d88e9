// The directory look-ups against the fixture directory exits.
#include <cstring>
#include <string>

#include "core/buffer_blocks.h"
#include "core/route_handles.h"
#include "core/tests/failure_records.h"
#include "core/text_fields.h"
#include "directory/directory_item.h"
#include "directory/directory_lookups.h"
#include "directory/lookup_caches.h"
#include "directory/tests/directory_fixture.h"
#include "pyl/pyl_appdef.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

// The final 0 leaves the flags of the service empty; the look-up flags travel as a separate
// argument.
PYLSERVICE serviceNamed(const char* name) {
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, {}, 0};
  copyField(service.ServiceName, name);
  return service;
}

class LookUpTest : public DirectoryFixtureTest {
 protected:
  // The details set here are what the reply route is built from: the input queue comes back as its
  // TargetQueue, the element name as its TargetElement, flags 4 as Flags and number 7 as
  // TargetRelease.
  void SetUp() override {
    DirectoryFixtureTest::SetUp();
    PYLINITDTL& details = connection().exits.details;
    copyField(details.InputQueue, "CLQ@QM1@SUBNETA@MQSeries");
    details.ReplyRouteFlags = 4;
    details.ReplyRouteNumber = 7;
    copyField(details.ReplyCodePage, "1252");
    copyField(connection().elementName, "CLIENT1");
  }
  // Releases the workflow of an earlier call first, so a test may look up several times, and a
  // failed look-up can be told by workflow_ still being null.
  int32_t lookUpService(const char* name, uint32_t flags) {
    PYLSERVICE service = serviceNamed(name);
    release();
    return pylServiceLookUp(handle_, &service, flags, &smCtrl_, &workflow_);
  }
  void release() {
    if (workflow_) pylBufferRelease(0, workflow_);
    workflow_ = nullptr;
  }
  // The workflow goes back before the base class ends the connection.
  void TearDown() override {
    release();
    DirectoryFixtureTest::TearDown();
  }
  PYLSMCTRL_3 smCtrl_{};
  PYLWFLOW_5* workflow_ = nullptr;
};

TEST_F(LookUpTest, ServiceRouteEndsWithTheReplyRoute) {
  ASSERT_TRUE(loadDirectory());
  ASSERT_EQ(lookUpService("PAYMENTS", 0), 1);
  // One route comes from the directory and the reply route is appended behind it, which makes two.
  ASSERT_EQ(workflow_->RouteCount, 2u);
  EXPECT_STREQ(pylWorkflowRoute(workflow_, 0)->TargetElement, "PAYSRV");
  const PYLWROUTE_4& reply = *pylWorkflowRoute(workflow_, 1);
  EXPECT_EQ(reply.Type, PYL_APPTYPE_CLIENT);
  EXPECT_STREQ(reply.TargetQueue, "CLQ@QM1@SUBNETA@MQSeries");
  EXPECT_STREQ(reply.TargetElement, "CLIENT1");
  EXPECT_STREQ(reply.TargetComponent, "$$Client");
  EXPECT_EQ(reply.Flags, 4u);
  EXPECT_EQ(reply.TargetRelease, 7);
  EXPECT_EQ(smCtrl_.EteStyle, 7u);
}

TEST_F(LookUpTest, DatagramGetsNoReplyRoute) {
  ASSERT_TRUE(loadDirectory());
  ASSERT_EQ(lookUpService("LEDGER", PYLSVC_NO_REPLY), 1);
  // Both routes are the directory's own: the last one is still Audit, where a request would have
  // ended with $$Client.
  ASSERT_EQ(workflow_->RouteCount, 2u);
  EXPECT_STREQ(pylWorkflowRoute(workflow_, 1)->TargetComponent, "Audit");
}

TEST_F(LookUpTest, MissingServiceGivesUnknownServiceWithItsName) {
  ASSERT_TRUE(loadDirectory());
  EXPECT_EQ(lookUpService("NOSUCH", 0), 0);
  EXPECT_RECORDED(PYLRC_UNKNOWN_SERVICE, 1);
  EXPECT_EQ(mainText(), "NOSUCH");
  EXPECT_EQ(workflow_, nullptr);
}

TEST_F(LookUpTest, EmptyServiceNameAsksNoExit) {
  ASSERT_TRUE(loadDirectory());
  EXPECT_EQ(lookUpService("", 0), 0);
  EXPECT_RECORDED(PYLRC_UNKNOWN_SERVICE, 1);
  EXPECT_EQ(mainText(), "Null service name");
  // The empty name is turned down before the walk over the exits begins, so the exit's call count
  // stays at 0.
  EXPECT_EQ(control().calls[PYLXDIR_SERVICE], 0u);
}

// loadDirectory is left out on purpose, so there is no exit to ask. The flag alone then decides
// the code: a plain service is unknown, while a transformation service is disallowed. The errors
// are cleared in between so that the second check cannot read the first result.
TEST_F(LookUpTest, WithoutDirectoryExitsTheTransformationServiceIsDisallowed) {
  EXPECT_EQ(lookUpService("PAYMENTS", 0), 0);
  EXPECT_RECORDED(PYLRC_UNKNOWN_SERVICE, 1);
  clearErrors();
  EXPECT_EQ(lookUpService("XFORM", PYLSVC_TRANSFORMATION), 0);
  EXPECT_RECORDED(PYLRC_TRANSFORM_DISALLOWED, 1);
  EXPECT_EQ(mainText(), "XFORM");
}

// With an exit loaded, the transformation flag no longer changes the code, unlike in the test
// without exits. The sub code of 0 shows that an exit which merely does not know a name is not
// reported as a failed exit.
TEST_F(LookUpTest, TransformationServiceTheExitsDoNotKnowKeepsTheirError) {
  ASSERT_TRUE(loadDirectory());
  EXPECT_EQ(lookUpService("XFORM", PYLSVC_TRANSFORMATION), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_UNKNOWN_SERVICE);
  EXPECT_EQ(mainText(), "XFORM");
  EXPECT_EQ(subReturnCode(), 0u);
}

// The exit's "too small", answered by the second call, is no failure:
// nothing is logged or dumped for it.
TEST_F(LookUpTest, ExitAskingForRoomIsCalledAgainWithIt) {
  ASSERT_TRUE(loadDirectory());
  PrivateFailureRecords records;
  // With failure capture switched off, finding no dumps below would prove nothing.
  ASSERT_TRUE(ffdcFlags() & PYLFFDC_ON);
  control().askForRoutes = 9;
  ASSERT_EQ(lookUpService("PAYMENTS", 0), 1);
  // The two calls are the refused one and its repeat. The answer still has 2 routes, because the 9
  // only sets how much room the exit asks for.
  EXPECT_EQ(control().calls[PYLXDIR_SERVICE], 2u);
  EXPECT_EQ(workflow_->RouteCount, 2u);
  EXPECT_EQ(records.dumps(), 0u);
  EXPECT_EQ(loggedErrorCount(records, "PYLRC_BUFFER_TOO_SMALL"), 0u) << records.logged();
}

TEST_F(LookUpTest, SecondExitAnswersWhatTheFirstDoesNotKnow) {
  // The order is reversed here: pyltestfixdir2 is asked first and does not know PAYMENTS, so
  // control(0) counts the miss and control(1) the answer. The miss must leave no error behind once
  // a later exit has answered.
  ASSERT_TRUE(loadDirectory("pyltestfixdir2:pyltestfixdir"));
  ASSERT_EQ(lookUpService("PAYMENTS", 0), 1);
  EXPECT_EQ(control(0).calls[PYLXDIR_SERVICE], 1u);
  EXPECT_EQ(control(1).calls[PYLXDIR_SERVICE], 1u);
  EXPECT_EQ(mainError().returnCode, 0u);
}

// Only an exit that does not know the name passes the question on. Any other code ends the walk,
// so the second exit's count stays at 0. The caller still sees an unknown service as the main
// result, with the planted code kept beneath it as the sub result.
TEST_F(LookUpTest, OtherFailureStopsTheWalkAndBecomesTheSubResult) {
  ASSERT_TRUE(loadDirectory("pyltestfixdir:pyltestfixdir2"));
  control().failSlot = PYLXDIR_SERVICE;
  control().failCode = PYLRC_LDAP_SEARCH_FAILURE;
  EXPECT_EQ(lookUpService("SECONDONLY", 0), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_UNKNOWN_SERVICE);
  EXPECT_EQ(subReturnCode(), PYLRC_LDAP_SEARCH_FAILURE);
  EXPECT_EQ(control(1).calls[PYLXDIR_SERVICE], 0u);
}

// The exception must not reach the caller: the look-up returns 0 as for any failed exit, and the
// sub result tells that an exception was the cause.
TEST_F(LookUpTest, ExceptionInsideTheExitIsCaughtAsTheSubResult) {
  ASSERT_TRUE(loadDirectory());
  control().throwSlot = PYLXDIR_SERVICE;
  EXPECT_EQ(lookUpService("PAYMENTS", 0), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_UNKNOWN_SERVICE);
  EXPECT_EQ(subReturnCode(), PYLRC_EXCEPTION_CAUGHT);
  EXPECT_EQ(pylContextAccess()->errorStatus.Sub.Position, 1000);
}

TEST_F(LookUpTest, BridgeToAKnownSubnet) {
  ASSERT_TRUE(loadDirectory());
  PylRoute route{};
  // The subnet is the third of the parts separated by @ in the queue address, here SUBNETB.
  ASSERT_EQ(pylBridgeLookUp(handle_, "Q@QM@SUBNETB@MQSeries", &route), 1);
  ASSERT_NE(route.bridgeWorkflow, nullptr);
  EXPECT_EQ(route.bridgeWorkflow->RouteCount, 1u);
  EXPECT_STREQ(pylWorkflowRoute(route.bridgeWorkflow, 0)->TargetElement, "BRIDGE1");
  // The look-up hands this workflow to the caller. The fixture releases only workflow_, so the
  // test has to return this one itself.
  pylBufferRelease(0, route.bridgeWorkflow);
}

// One way for a bridge look-up to fail, with the main error it must leave: the exit either answers
// by itself that it has no such bridge, or returns the planted exitCode.
struct BridgeFailureCase {
  uint32_t exitCode;  // 0: the exit does not know the subnet
  uint32_t returnCode;
  int32_t position;
};

class BridgeFailureTest : public LookUpTest,
                          public ::testing::WithParamInterface<BridgeFailureCase> {};

TEST_P(BridgeFailureTest, NamesBothSubnets) {
  ASSERT_TRUE(loadDirectory());
  // The message takes its first subnet from the connection and its second from the queue address,
  // so the connection needs a known name here.
  copyField(connection().subnet, "SUBNETA");
  if (GetParam().exitCode) {
    control().failSlot = PYLXDIR_BRIDGE;
    control().failCode = GetParam().exitCode;
  }
  PylRoute route{};
  EXPECT_EQ(pylBridgeLookUp(handle_, "Q@QM@SUBNETC@MQSeries", &route), 0);
  EXPECT_RECORDED(GetParam().returnCode, GetParam().position);
  EXPECT_EQ(mainText(), "No [SUBNETA] to [SUBNETC] bridge available/configured");
  EXPECT_EQ(route.bridgeWorkflow, nullptr);
}

// A subnet the exit does not know ends as an unknown bridge at position 1. The exit's own bridge
// unavailable code becomes the main code unchanged, and position 2 tells the two paths apart.
INSTANTIATE_TEST_SUITE_P(Cases, BridgeFailureTest,
                         ::testing::Values(BridgeFailureCase{0, PYLRC_UNKNOWN_BRIDGE, 1},
                                           BridgeFailureCase{PYLRC_BRIDGE_UNAVAILABLE,
                                                             PYLRC_BRIDGE_UNAVAILABLE, 2}));

TEST_F(LookUpTest, MessageFormatDetails) {
  ASSERT_TRUE(loadDirectory());
  PYLMSGFMTDTL details{};
  // The lower-case name finds the format that other tests ask for as ORDERS, so case does not
  // matter to the look-up.
  ASSERT_EQ(pylMsgFormatLookUp(handle_, "orders", &details, nullptr, 0), 1);
  EXPECT_EQ(details.EteFlags, 5u);
  EXPECT_EQ(details.SendRequest, 9u);
  EXPECT_EQ(details.EteReport, 1u);
  EXPECT_EQ(pylMsgFormatLookUp(handle_, "NOFORMAT", &details, nullptr, 0), 0);
  EXPECT_EQ(mainError().returnCode, PYLRC_UNKNOWN_MSGFORMAT);
}

TEST_F(LookUpTest, MessageFormatWithoutExitsNamesTheFormat) {
  PYLMSGFMTDTL details{};
  EXPECT_EQ(pylMsgFormatLookUp(handle_, "ORDERS", &details, nullptr, 0), 0);
  EXPECT_RECORDED(PYLRC_UNKNOWN_MSGFORMAT, 1);
  EXPECT_EQ(mainText(), "ORDERS");
}

TEST_F(LookUpTest, TransformationNeededForTheFirstRoute) {
  ASSERT_TRUE(loadDirectory());
  ASSERT_EQ(lookUpService("PAYMENTS", 0), 1);
  // Starting from -1 shows that the look-up writes the answer both times: 1 when a transformation
  // is needed, and 0 when it fails.
  int32_t needed = -1;
  // The trailing blanks are not part of the name: this finds the same format as ORDERS.
  EXPECT_EQ(pylTransformLookUp(handle_, workflow_, "ORDERS  ", &needed), 1);
  EXPECT_EQ(needed, 1);
  EXPECT_EQ(pylTransformLookUp(handle_, workflow_, "INVOICES", &needed), 0);
  EXPECT_EQ(needed, 0);
  EXPECT_RECORDED(PYLRC_INVALID_COMPONENT, 2);
  EXPECT_EQ(mainText(), "Payments");
}

// A server asks it of every response: the answer stands while the directory
// does, for the same route and format.
TEST_F(LookUpTest, TransformationAnswerIsKeptUntilTheCountMoves) {
  ASSERT_TRUE(loadDirectory());
  configureFormatCache(connection().directory.formatCache, 0, 5);
  ASSERT_EQ(lookUpService("PAYMENTS", 0), 1);
  // Returns the exit's running total of transformation calls. A total that stays the same from one
  // use to the next means the kept answer was used.
  const auto askedAfter = [&](const char* format) {
    int32_t needed = -1;
    EXPECT_EQ(pylTransformLookUp(handle_, workflow_, format, &needed), 1) << format;
    EXPECT_EQ(needed, 1) << format;
    return control().calls[PYLXDIR_TRANSFORM];
  };
  // The total goes 1, 1, 2, 3. The first question reaches the exit, and the padded name is the
  // same format and is answered from the kept one. A moved modification count makes the kept
  // answer stale, and a changed target element makes it a different route.
  EXPECT_EQ(askedAfter("ORDERS"), 1u);
  EXPECT_EQ(askedAfter("ORDERS  "), 1u);
  ++control().modCount;
  EXPECT_EQ(askedAfter("ORDERS"), 2u);
  copyField(pylWorkflowRoute(workflow_, 0)->TargetElement, "PAYSRV2");
  EXPECT_EQ(askedAfter("ORDERS"), 3u);
}

// A server's responses go to the reply queues of all its clients in turn:
// the answer of each route stands beside the others', and the place kept
// longest makes room for a route past the last.
TEST_F(LookUpTest, TransformationAnswersOfSeveralRoutesAreKeptAtOnce) {
  ASSERT_TRUE(loadDirectory());
  configureFormatCache(connection().directory.formatCache, 0, 5);
  ASSERT_EQ(lookUpService("PAYMENTS", 0), 1);
  PYLWROUTE_4& first = *pylWorkflowRoute(workflow_, 0);
  // Renames the target of the first route before asking, so PAYSRV0, PAYSRV1 and so on count as
  // separate routes although there is just one workflow.
  const auto askedFor = [&](int element) {
    copyField(first.TargetElement, ("PAYSRV" + std::to_string(element)).c_str());
    int32_t needed = -1;
    EXPECT_EQ(pylTransformLookUp(handle_, workflow_, "ORDERS", &needed), 1) << element;
    EXPECT_EQ(needed, 1) << element;
    return control().calls[PYLXDIR_TRANSFORM];
  };
  const int routes = static_cast<int>(PYL_KEPT_TRANSFORM_ANSWERS);
  // Round 0 asks the exit once for each route, so the total climbs from 1 to routes. The two later
  // rounds add nothing, which holds only if no answer has pushed out another.
  for (int round = 0; round < 3; ++round)
    for (int element = 0; element < routes; ++element)
      EXPECT_EQ(askedFor(element), static_cast<uint32_t>(round == 0 ? element + 1 : routes))
          << "round " << round << " route " << element;
  // One route more than there are places asks the exit and takes the place of PAYSRV0. Asking for
  // PAYSRV0 again therefore costs another call, and the place it takes is not that of the newest
  // route, which is still answered without the exit.
  EXPECT_EQ(askedFor(routes), static_cast<uint32_t>(routes + 1));
  EXPECT_EQ(askedFor(0), static_cast<uint32_t>(routes + 2));  // the longest kept went
  EXPECT_EQ(askedFor(routes), static_cast<uint32_t>(routes + 2));
  ++control().modCount;
  // The moved count overrides even an answer that was used a moment ago.
  EXPECT_EQ(askedFor(routes), static_cast<uint32_t>(routes + 3));
}

// A record look-up reduced to one common signature, so that look-ups with different record types
// can share a single test. The missing code and position are what the main error must hold when no
// entry has the name.
struct NamedCase {
  const char* name;
  int32_t (*lookUp)(HPYL, const char*);
  uint32_t missingCode;
  int32_t missingPosition;
};

// Takes the look-up as a template argument, so each instance is a plain function that fits
// NamedCase::lookUp. The record is dropped, as the test using it checks only the return value and
// the errors; ProfileRecordsAreFilled checks contents.
template <class Record, int32_t (*Function)(HPYL, const char*, Record*)>
int32_t lookUpInto(HPYL handle, const char* name) {
  Record record{};
  return Function(handle, name, &record);
}

int32_t lookUpErrProfile(HPYL handle, const char* name) {
  // The record is handed over as zeroed room of 107 words, 428 bytes, and is not read afterwards.
  uint32_t record[107] = {};
  return pylErrProfileLookUp(handle, name, reinterpret_cast<PYLERRPROFILE*>(record));
}

class NamedRecordTest : public LookUpTest, public ::testing::WithParamInterface<NamedCase> {};

TEST_P(NamedRecordTest, FindsItsEntryAndNamesAMissingOne) {
  ASSERT_TRUE(loadDirectory());
  const NamedCase& c = GetParam();
  EXPECT_EQ(c.lookUp(handle_, c.name), 1);
  // Checked before the failing look-up, as that one replaces the recorded error.
  EXPECT_EQ(mainError().returnCode, 0u);
  EXPECT_EQ(c.lookUp(handle_, "MISSING"), 0);
  EXPECT_RECORDED(c.missingCode, c.missingPosition);
  EXPECT_EQ(mainText(), "MISSING");
}

// Put and get profiles report a missing entry at position 2, error profiles and nodes at position
// 1.
INSTANTIATE_TEST_SUITE_P(
    Records, NamedRecordTest,
    ::testing::Values(NamedCase{"PP1", lookUpInto<PYLPUTPROFILE, pylPutProfileLookUp>,
                                PYLRC_UNKNOWN_PUTPROFILE, 2},
                      NamedCase{"GP1", lookUpInto<PYLGETPROFILE, pylGetProfileLookUp>,
                                PYLRC_UNKNOWN_GETPROFILE, 2},
                      NamedCase{"EP1", lookUpErrProfile, PYLRC_UNKNOWN_ERRPROFILE, 1},
                      NamedCase{"NODE1", lookUpInto<PYLNODEREC, pylNodeLookUp>, PYLRC_UNKNOWN_NODE,
                                1}));

TEST_F(LookUpTest, ProfileRecordsAreFilled) {
  ASSERT_TRUE(loadDirectory());
  PYLPUTPROFILE put{};
  // The entry is PP1 elsewhere; profile names are found in any case too.
  ASSERT_EQ(pylPutProfileLookUp(handle_, "pp1", &put), 1);
  EXPECT_EQ(put.Options, 512u);
  EXPECT_EQ(put.Priority, 5);
  PYLGETPROFILE get{};
  ASSERT_EQ(pylGetProfileLookUp(handle_, "GP1", &get), 1);
  EXPECT_EQ(get.WaitLength, 100);
  PYLNODEREC node{};
  ASSERT_EQ(pylNodeLookUp(handle_, "NODE1", &node), 1);
  EXPECT_STREQ(node.DeadLetterQueue, "NODEDLQ");
}

// The code is the same as for a missing entry with exits loaded, but that one is recorded at
// position 2. Position 1 says that there was no exit to ask.
TEST_F(LookUpTest, ProfileWithoutExitsIsUnknownAtPositionOne) {
  PYLGETPROFILE get{};
  EXPECT_EQ(pylGetProfileLookUp(handle_, "GP1", &get), 0);
  EXPECT_RECORDED(PYLRC_UNKNOWN_GETPROFILE, 1);
}

// Everything but the signature, version and name stays zero, so the name is all the look-up has to
// find the element by.
PYLAPPDEF appDefNamed(const char* name) {
  PYLAPPDEF appDef{};
  appDef.Signature = PYLAPPDEF_SIGNATURE;
  appDef.Version = 3;
  copyField(appDef.Name, name);
  return appDef;
}

TEST_F(LookUpTest, InitialisationRecordNamesExitsMethodAndSubnet) {
  ASSERT_TRUE(loadDirectory("pyltestfixdir2:pyltestfixdir"));
  PYLAPPDEF appDef = appDefNamed("CLIENT1");
  PylExitNames names;
  ASSERT_EQ(
      pylInitRecdLookUp(handle_, &appDef, PYL_ELEMENT_CLIENT, &connection().exits.details, names),
      1);
  EXPECT_EQ(names, (PylExitNames{"pyltestsvc", "pyltestweb"}));
  // The method counts the exits from 0, so 1 is the second one loaded, pyltestfixdir. The call
  // counts below agree: control(1) was asked for the subnet and control(0) was not.
  EXPECT_EQ(connection().exits.directoryMethod, 1);
  EXPECT_STREQ(connection().exits.details.ReplyCodePage, "1252");
  EXPECT_STREQ(connection().directory.subnet.ExceptionService, "EMSSVC");
  // Only the exit of the selected method was asked for the subnet.
  EXPECT_EQ(control(0).calls[PYLXDIR_SUBNET], 0u);
  EXPECT_EQ(control(1).calls[PYLXDIR_SUBNET], 1u);
}

TEST_F(LookUpTest, UnknownClientIsNamed) {
  ASSERT_TRUE(loadDirectory());
  PYLAPPDEF appDef = appDefNamed("STRANGER");
  PylExitNames names;
  EXPECT_EQ(
      pylInitRecdLookUp(handle_, &appDef, PYL_ELEMENT_CLIENT, &connection().exits.details, names),
      0);
  EXPECT_RECORDED(PYLRC_UNKNOWN_CLIENT, 4);
  EXPECT_EQ(mainText(), "STRANGER");
}

// With a dead-letter queue in the environment, a subnet that no exit knows is not a failure. The
// look-up returns 1, the queue stands in as the exception service, and the exit's miss must leave
// neither a code nor a status bit. The fixture's TearDown unsets the variable, so it cannot reach
// the next test.
TEST_F(LookUpTest, UnknownSubnetFallsBackToTheDeadLetterQueue) {
  ASSERT_TRUE(loadDirectory());
  setenv("PYLDEADLETTER", "DLQ1", 1);
  ASSERT_EQ(pylSubNetLookUp(handle_, "Q1@QM1@SUBNETZ@MQSeries"), 1);
  EXPECT_STREQ(connection().directory.subnet.ExceptionService, "DLQ1");
  EXPECT_EQ(mainError().returnCode, 0u);
  EXPECT_EQ(pylContextAccess()->errorStatus.Status, 0u);
}

TEST_F(LookUpTest, InitialisationProfileIsReadIntoTheRecord) {
  ASSERT_TRUE(loadDirectory());
  PYLINITPROFILE profile{};
  ASSERT_EQ(pylInitProfileLookUp(handle_, "IP1", &profile), 1);
  EXPECT_EQ(profile.ElementType, 3);
  EXPECT_STREQ(profile.ElementName, "CLIENTX");
}

TEST_F(LookUpTest, InitialisationProfileFoundTwiceIsUnknown) {
  ASSERT_TRUE(loadDirectory());
  PYLINITPROFILE profile{};
  // A name that is not unique gets the same answer as a missing one; the look-up does not settle
  // for one of the entries.
  EXPECT_EQ(pylInitProfileLookUp(handle_, "TWICE", &profile), 0);
  EXPECT_RECORDED(PYLRC_UNKNOWN_INITPROFILE, 1);
  EXPECT_EQ(mainText(), "TWICE");
}

// The steps build on each other: the search finds 2 matches, the item look-up reads one of them
// into room, and that same buffer is then updated and deleted.
TEST_F(LookUpTest, SearchReadUpdateDeleteAndCount) {
  ASSERT_TRUE(loadDirectory());
  PYLDIRSEARCHREQ_1 request{PYLDIRSEARCHREQ_SIGNATURE, 1, 0, "dc=test", PYLDSEARCH_SUBTREE,
                            "objectclass=Widget"};
  PYLDIRSEARCHRES_1 result{PYLDIRSEARCHRES_SIGNATURE, 1, 0, 0};
  ASSERT_EQ(pylGenLookUp(handle_, &request, &result), 1);
  EXPECT_EQ(result.Matches, 2u);

  char room[128] = {};
  PYLBUFFER item{0, sizeof room, room};
  // Items are numbered from 0, so number 1 is the second match, cn=b,dc=test.
  const PYLDIRITEMREQ_1 second{PYLDIRITEMREQ_SIGNATURE, 1, 1};
  ASSERT_EQ(pylItemLookUp(handle_, &second, &item), 1);
  PYLDIRUPDATEOPT options{PYLDIRUPDATEOPT_SIGNATURE, 1, 0, {}, {}};
  EXPECT_EQ(pylUpdateItem(handle_, &options, &item), 1);
  EXPECT_EQ(pylDeleteItem(handle_, &options, &item), 1);
  uint32_t count = 0;
  ASSERT_EQ(pylModCount(handle_, &count), 1);
  // loadDirectory zeroed the count, and the update and the delete each moved it by one. The search
  // and the item look-up did not.
  EXPECT_EQ(count, 2u);

  // Deleted: the item's own DN names the failure.
  EXPECT_EQ(pylDeleteItem(handle_, &options, &item), 0);
  EXPECT_RECORDED(PYLRC_UNKNOWN_OBJECT, 1);
  EXPECT_EQ(mainText(), "cn=b,dc=test");
}

// An item an application built with the item calls names the failed
// update or delete by its DN.
TEST_F(LookUpTest, ApplicationItemNamesTheFailedChange) {
  ASSERT_TRUE(loadDirectory());
  // The item is built in place in this room, and the buffer below lends the same bytes to the
  // directory calls. It must therefore outlive both changes.
  uint8_t room[128] = {};
  const diritem::Item built{room, sizeof room};
  ASSERT_TRUE(diritem::setDn(built, "cn=gone,dc=test"));
  ASSERT_TRUE(diritem::append(built, "objectclass", "Widget"));
  PYLBUFFER item{0, sizeof room, room};
  PYLDIRUPDATEOPT options{PYLDIRUPDATEOPT_SIGNATURE, 1, 0, {}, {}};
  // Update and delete fail alike. The text comes from the DN inside the item, so no search has to
  // come first.
  for (auto change : {pylUpdateItem, pylDeleteItem}) {
    EXPECT_EQ(change(handle_, &options, &item), 0);
    EXPECT_RECORDED(PYLRC_UNKNOWN_OBJECT, 1);
    EXPECT_EQ(mainText(), "cn=gone,dc=test");
  }
  // Without data there is no DN to read, and a fixed text takes its place.
  PYLBUFFER empty{0, sizeof room, nullptr};
  EXPECT_EQ(pylDeleteItem(handle_, &options, &empty), 0);
  EXPECT_EQ(mainText(), "Unknown DN");
}

TEST_F(LookUpTest, ItemNobodyServesIsNamedByItsNumber) {
  ASSERT_TRUE(loadDirectory());
  char room[64] = {};
  PYLBUFFER item{0, sizeof room, room};
  const PYLDIRITEMREQ_1 request{PYLDIRITEMREQ_SIGNATURE, 1, 3};
  EXPECT_EQ(pylItemLookUp(handle_, &request, &item), 0);
  EXPECT_RECORDED(PYLRC_GET_ATTRIBUTE_FAILURE, 1);
  // A failed read leaves no item whose DN could be named, so the text carries the number asked
  // for.
  EXPECT_EQ(mainText(), "Attribute Nbr = 3");
}

TEST_F(LookUpTest, FailedSearchIsUnknownObjectUnlessTheExitSaidSo) {
  ASSERT_TRUE(loadDirectory());
  PYLDIRSEARCHREQ_1 request{PYLDIRSEARCHREQ_SIGNATURE, 1, 0, "dc=test", PYLDSEARCH_SUBTREE, "cn=*"};
  PYLDIRSEARCHRES_1 result{PYLDIRSEARCHRES_SIGNATURE, 1, 0, 0};
  control().failSlot = PYLXDIR_SEARCH;
  control().failCode = PYLRC_LDAP_SEARCH_FAILURE;
  EXPECT_EQ(pylGenLookUp(handle_, &request, &result), 0);
  // The planted search failure does not become the main code: the caller sees an unknown object,
  // with the search filter as the text.
  EXPECT_RECORDED(PYLRC_UNKNOWN_OBJECT, 1);
  EXPECT_EQ(mainText(), "cn=*");
}

// Changes with no exit to carry them out count as done, even with an empty item. The modification
// count is different, because the caller needs a value and there is none to give.
TEST_F(LookUpTest, WithoutExitsUpdateDeleteAndSearchSucceedQuietly) {
  PYLDIRUPDATEOPT options{PYLDIRUPDATEOPT_SIGNATURE, 1, 0, {}, {}};
  PYLBUFFER item{0, 0, nullptr};
  EXPECT_EQ(pylUpdateItem(handle_, &options, &item), 1);
  EXPECT_EQ(pylDeleteItem(handle_, &options, &item), 1);
  EXPECT_EQ(pylSetLdapService(handle_, "S", "Q"), 1);
  EXPECT_EQ(mainError().returnCode, 0u);
  uint32_t count = 0;
  EXPECT_EQ(pylModCount(handle_, &count), 0);
  EXPECT_RECORDED(PYLRC_GET_ATTRIBUTE_FAILURE, 1);
  EXPECT_EQ(mainText(), "Directory Mod Count");
}

TEST_F(LookUpTest, SetServiceAsksOnlyTheFirstExit) {
  ASSERT_TRUE(loadDirectory("pyltestfixdir:pyltestfixdir2"));
  control().failSlot = PYLXDIR_SET_SERVICE;
  control().failCode = PYLRC_LDAP_MODIFY_FAILURE;
  EXPECT_EQ(pylSetLdapService(handle_, "PAYMENTS", "Q2"), 0);
  EXPECT_EQ(control(1).calls[PYLXDIR_SET_SERVICE], 0u);
  // The planted failure was used up by the first call, so the same request now succeeds at the
  // same exit. The second exit was not tried in its place.
  ASSERT_EQ(pylSetLdapService(handle_, "PAYMENTS", "Q2"), 1);
  EXPECT_STREQ(control().lastServiceQueue, "Q2");
}

}  // namespace
}  // namespace pyl::test
