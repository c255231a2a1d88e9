/*
 * Exercises building, combining, validating and converting workflows against a live test
 * connection, checking results, block sizes and the return code and position of recorded errors.
 * The fixture turns short route lists into version 5 workflows and remembers each block, so its
 * destructor can release whatever the tested calls left alive. Several operations free or take
 * over their inputs, so tests adjust that list around such calls. Errors stay recorded between
 * calls, which is why a test clears them before expecting another position.
 */
#include <cstring>
#include <string>
#include <vector>

#include "core/buffer_blocks.h"
#include "core/tests/test_support.h"
#include "core/text_fields.h"
#include "pylxtra/pyl_error_codes.h"
#include "workflow/workflow.h"

namespace pyl {
namespace {

// Only the type has to be given. The defaults form a well-formed route name and a nonzero code
// page, so a case changes just the property it tests.
struct RouteSpec {
  int32_t type;
  const char* queue = "Q@QM@NET@MQSeries";
  const char* codePage = "850";
  uint32_t flags = 0;
};

class Workflows : public test::ConnectionTest {
 protected:
  // Element names are numbered from E0 within each workflow, so after a combination a test can
  // tell which route landed where. The returned block belongs to the fixture, and a call that
  // frees it must be matched by removing it from owned_.
  PYLWFLOW_5* make(const std::vector<RouteSpec>& routes, const char* service = "SVC") {
    PYLSERVICE definition{PYLSERVICE_SIGNATURE, 1, {}, 0x44};
    copyField(definition.ServiceName, service);
    PYLWFLOW_5* workflow = nullptr;
    EXPECT_EQ(pylReallocateWorkflow(connection_, &definition, routes.size(), &workflow), 1);
    for (uint32_t i = 0; i < routes.size(); ++i) {
      PYLWROUTE_4* route = pylWorkflowRoute(workflow, i);
      route->Type = routes[i].type;
      route->Flags = routes[i].flags;
      copyField(route->TargetQueue, routes[i].queue);
      copyField(route->TargetCodePage, routes[i].codePage);
      copyField(route->TargetElement, ("E" + std::to_string(i)).c_str());
    }
    owned_.push_back(workflow);
    return workflow;
  }
  // Registers a workflow that came out of a tested call rather than out of make, so that it is
  // released too.
  PYLWFLOW_5* keep(PYLWFLOW_5* workflow) {
    owned_.push_back(workflow);
    return workflow;
  }

  std::vector<void*> owned_;  // context blocks, released by the thread's end in real use

 public:
  // A pointer whose block was already released is no longer found by libraryBlock and is skipped.
  // The same lookup skips null.
  ~Workflows() override {
    for (void* w : owned_)
      if (libraryBlock(w)) pylBufferRelease(0, w);
  }
};

TEST_F(Workflows, NewWorkflowCarriesTheService) {
  PYLWFLOW_5* w = make({{PYL_APPTYPE_SERVER}});
  EXPECT_EQ(w->Version, 5u);
  EXPECT_EQ(w->RouteCount, 1u);
  EXPECT_EQ(w->Service.Options, 0x44u);
  EXPECT_STREQ(w->Service.ServiceName, "SVC");
  EXPECT_STREQ(w->Service.Component, "$$Client");
  // The size of the whole block with exactly one route, so a change of the version 5 layout shows
  // up here.
  EXPECT_EQ(libraryBlock(w)->size, 1756u);
}

struct ValidationCase {
  const char* name;
  uint32_t flags;
  std::vector<RouteSpec> routes;
  // The expected error position, which is also the number of the rule in checkRouteType.
  int position;  // 0: accepted
};

// Covers the positions 1 to 8 and two accepted lists. The flag values combine the validation
// flags: 0x80 checks names, 0x40 marks a bridge route and 0x20 a transformation, so 0xC0 is a
// bridge route with its names checked.
TEST_F(Workflows, ValidationPositions) {
  const char* other = "R@QM@OTHER@MQSeries";
  const ValidationCase cases[] = {
      {"client not last", 0x80, {{PYL_APPTYPE_CLIENT}, {PYL_APPTYPE_SERVER}}, 1},
      {"client last of a bridge route", 0xC0, {{PYL_APPTYPE_BRIDGE}, {PYL_APPTYPE_CLIENT}}, 1},
      {"bridge outside a bridge route", 0x80, {{PYL_APPTYPE_BRIDGE}}, 2},
      {"server in a bridge route", 0x40, {{PYL_APPTYPE_SERVER}}, 3},
      {"restricted transformation server",
       0x20,
       {{PYL_APPTYPE_SERVER, "Q@QM@NET@MQSeries", "850", 1}},
       4},
      {"native server in a transformation", 0x20, {{PYL_APPTYPE_NATIVE_SERVER}}, 5},
      {"native server before a native client",
       0x80,
       {{PYL_APPTYPE_NATIVE_SERVER}, {PYL_APPTYPE_NATIVE_CLIENT}},
       6},
      {"native server and client on two subnets",
       0x80,
       {{PYL_APPTYPE_NATIVE_SERVER}, {PYL_APPTYPE_CLIENT, other}},
       7},
      {"native server and client, subnet in other case",
       0x80,
       {{PYL_APPTYPE_NATIVE_SERVER}, {PYL_APPTYPE_CLIENT, "C@QM@net@MQSeries"}},
       0},
      {"unknown type", 0x80, {{PYL_APPTYPE_UNKNOWN}}, 8},
      {"server then client", 0x80, {{PYL_APPTYPE_SERVER}, {PYL_APPTYPE_CLIENT}}, 0},
  };
  for (const auto& c : cases) {
    // Each case must start without a recorded error, or mainError could still show the result of
    // the case before.
    clearErrors();
    int32_t accepted = pylValidateWorkflow(connection_, c.flags, make(c.routes));
    EXPECT_EQ(accepted, c.position == 0 ? 1 : 0) << c.name;
    if (c.position) {
      EXPECT_EQ(test::mainError().returnCode, PYLRC_NOT_SUPPORTED) << c.name;
      EXPECT_EQ(test::mainError().position, c.position) << c.name;
    }
  }
}

// Only the last name is malformed. With 0x80 it is checked and refused; 0x180 adds
// PYLWF_SKIP_LAST_NAME, and the same workflow passes.
TEST_F(Workflows, ValidationChecksRouteNamesUnlessTheLastIsSkipped) {
  PYLWFLOW_5* w = make({{PYL_APPTYPE_SERVER}, {PYL_APPTYPE_CLIENT, "no-at-signs"}});
  EXPECT_EQ(pylValidateWorkflow(connection_, 0x80, w), 0);
  EXPECT_RECORDED(PYLRC_INVALID_QNAME, 1);
  EXPECT_EQ(pylValidateWorkflow(connection_, 0x180, w), 1);
}

TEST_F(Workflows, ValidationByVersion) {
  PYLWFLOW_5* v5 = make({{PYL_APPTYPE_SERVER}, {PYL_APPTYPE_CLIENT}});
  void* v4 = nullptr;
  ASSERT_EQ(pylCoreBuildWFlow(connection_, v5, 4, &v4), 1);
  // The cast only satisfies the parameter type. Validation reads Version first and then goes
  // through the routes in the version 4 layout.
  EXPECT_EQ(pylValidateWorkflow(connection_, 0x80, static_cast<PYLWFLOW_5*>(v4)), 1);
  void* v3 = nullptr;
  ASSERT_EQ(pylCoreBuildWFlow(connection_, v5, 3, &v3), 1);
  EXPECT_EQ(pylValidateWorkflow(connection_, 0x80, static_cast<PYLWFLOW_5*>(v3)), 0);
  EXPECT_RECORDED(PYLRC_NOT_SUPPORTED, 1);
  EXPECT_NE(std::string(pylContextAccess()->errorInfo.Main.Data).find("Dax3.0"), std::string::npos);
  // With no flags validation accepts the workflow before it looks at Version, so even version 1
  // passes.
  static_cast<PYLWFLOW_5*>(v3)->Version = 1;
  EXPECT_EQ(pylValidateWorkflow(connection_, 0, static_cast<PYLWFLOW_5*>(v3)), 1);
}

// One route without a usable number turns the code page of all routes into "0", whichever route it
// is. The second half shows that text such as "abc" counts as zero, and that 437 in the other
// route is overwritten.
TEST_F(Workflows, CodePageZeroAnywhereMakesAllZero) {
  PYLWFLOW_5* w = make({{PYL_APPTYPE_SERVER, "Q@QM@NET@MQSeries", "0"},
                        {PYL_APPTYPE_SERVER, "Q@QM@NET@MQSeries", "850"}});
  ASSERT_EQ(pylValidateWorkflow(connection_, 0x80, w), 1);
  EXPECT_STREQ(pylWorkflowRoute(w, 0)->TargetCodePage, "0");
  EXPECT_STREQ(pylWorkflowRoute(w, 1)->TargetCodePage, "0");
  PYLWFLOW_5* letters = make({{PYL_APPTYPE_SERVER, "Q@QM@NET@MQSeries", "abc"},
                              {PYL_APPTYPE_SERVER, "Q@QM@NET@MQSeries", "437"}});
  ASSERT_EQ(pylValidateWorkflow(connection_, 0x80, letters), 1);
  EXPECT_STREQ(pylWorkflowRoute(letters, 1)->TargetCodePage, "0");
}

TEST_F(Workflows, CombiningWorkflows) {
  PYLWFLOW_5* second =
      make({{PYL_APPTYPE_SERVER}, {PYL_APPTYPE_SERVER}, {PYL_APPTYPE_CLIENT}}, "SECOND");
  PYLWFLOW_5* first = make({{PYL_APPTYPE_SERVER}, {PYL_APPTYPE_BRIDGE}}, "FIRST");
  // Drops first, the workflow made last. The order of the two make calls therefore matters: made
  // the other way round, this would drop second, which the combination leaves alive.
  owned_.pop_back();  // replaced (and freed) by the combination
  ASSERT_EQ(pylModifyWorkflow(connection_, 0, &first, second), 1);
  keep(first);
  ASSERT_EQ(first->RouteCount, 5u);
  EXPECT_STREQ(first->Service.ServiceName, "SECOND");
  // Two routes of first, then three of second: 2 + 3 = 5, with the element numbers starting over
  // at the third route.
  const char* order[] = {"E0", "E1", "E0", "E1", "E2"};
  for (uint32_t i = 0; i < 5; ++i)
    EXPECT_STREQ(pylWorkflowRoute(first, i)->TargetElement, order[i]);

  PYLWFLOW_5* serverLast = make({{PYL_APPTYPE_SERVER}}, "SERVER");
  PYLWFLOW_5* none = nullptr;
  // The last route is a server, so no route is taken. The call still succeeds and yields an empty
  // workflow with the service record of its source.
  ASSERT_EQ(pylModifyWorkflow(connection_, PYLWF_CLIENT_ROUTE_ONLY, &none, serverLast), 1);
  keep(none);
  EXPECT_EQ(none->RouteCount, 0u);
  EXPECT_STREQ(none->Service.ServiceName, "SERVER");
}

TEST_F(Workflows, RouteBackToTheClient) {
  PYLWFLOW_5* w = make({{PYL_APPTYPE_SERVER}, {PYL_APPTYPE_SERVER}, {PYL_APPTYPE_NATIVE_CLIENT}});
  // A second pointer to the same block: the call redirects back, while w still names the original
  // and stays owned by the fixture.
  PYLWFLOW_5* back = w;
  ASSERT_EQ(pylRouteRtnToClient(connection_, &back), 1);
  keep(back);
  ASSERT_EQ(back->RouteCount, 1u);
  EXPECT_EQ(pylWorkflowRoute(back, 0)->Type, PYL_APPTYPE_NATIVE_CLIENT);
  EXPECT_NE(libraryBlock(w), nullptr);  // the given workflow is not freed

  // The three refusals follow in the order the function checks them: null workflow, no routes,
  // last route not a client.
  PYLWFLOW_5* nothing = nullptr;
  EXPECT_EQ(pylRouteRtnToClient(connection_, &nothing), 0);
  EXPECT_RECORDED(PYLRC_INVALID_RESPONSE, 1);
  clearErrors();
  PYLWFLOW_5* empty = make({});
  EXPECT_EQ(pylRouteRtnToClient(connection_, &empty), 0);
  EXPECT_RECORDED(PYLRC_INVALID_RESPONSE, 2);
  clearErrors();
  PYLWFLOW_5* serverLast = make({{PYL_APPTYPE_SERVER}});
  EXPECT_EQ(pylRouteRtnToClient(connection_, &serverLast), 0);
  EXPECT_RECORDED(PYLRC_INVALID_RESPONSE, 3);
}

// Uses two routes so that the offset of the second one is tested in each layout, not just the copy
// of the first.
TEST_F(Workflows, OlderLayouts) {
  PYLWFLOW_5* w = make({{PYL_APPTYPE_SERVER, "Q@QM@NET@MQSeries", "850", 4}, {PYL_APPTYPE_CLIENT}});
  pylWorkflowRoute(w, 0)->TargetRelease = 300;
  void* v3 = nullptr;
  ASSERT_EQ(pylCoreBuildWFlow(connection_, w, 3, &v3), 1);
  // Smaller than the version 4 block for the same two routes, which is 412 + 2 * 548 = 1508 bytes.
  EXPECT_EQ(libraryBlock(v3)->size, 1228u);
  auto* old3 = static_cast<PYLWFLOW_3*>(v3);
  EXPECT_EQ(old3->Version, 3u);
  EXPECT_EQ(old3->RouteCount, 2u);
  EXPECT_STREQ(old3->Service.ServiceName, "SVC");
  EXPECT_EQ(pylWorkflowRoute(old3, 0)->Flags, 4u);
  EXPECT_STREQ(pylWorkflowRoute(old3, 1)->TargetElement, "E1");
  void* v4 = nullptr;
  ASSERT_EQ(pylCoreBuildWFlow(connection_, w, 4, &v4), 1);
  EXPECT_EQ(libraryBlock(v4)->size, 412u + 2 * 548u);
  auto* old4 = static_cast<PYLWFLOW_4*>(v4);
  EXPECT_EQ(pylWorkflowRoute(old4, 0)->TargetRelease, 300);
  EXPECT_STREQ(pylWorkflowRoute(old4, 0)->TargetCodePage, "850");
  void* v2 = nullptr;
  EXPECT_EQ(pylCoreBuildWFlow(connection_, w, 2, &v2), 0);
  EXPECT_RECORDED(PYLRC_NOT_SUPPORTED, 1);
}

TEST_F(Workflows, InsertTransformationInFrontOfTheSend) {
  PYLWFLOW_5* send = make({{PYL_APPTYPE_SERVER}, {PYL_APPTYPE_CLIENT}}, "SEND");
  PYLWFLOW_5* transform = make({{PYL_APPTYPE_SERVER, "X@QM@NET@MQSeries"}}, "XFORM");
  // Both blocks are freed during the call, transform by the combination and send because the flag
  // says the send owns it. The two are the latest entries of owned_, so cutting two off the end
  // removes exactly them.
  owned_.resize(owned_.size() - 2);  // the send takes both over
  uint32_t sendFlags = PYLSEND_OWNS_WORKFLOW;
  PYLWFLOW_5* sendWorkflow = send;
  pylInsertXForm(connection_, sendFlags, sendWorkflow, &transform);
  keep(sendWorkflow);
  EXPECT_EQ(sendWorkflow, transform);
  // One transformation route in front of the two of the send, under the service record of the
  // send.
  EXPECT_EQ(sendWorkflow->RouteCount, 3u);
  EXPECT_STREQ(sendWorkflow->Service.ServiceName, "SEND");
  EXPECT_STREQ(pylWorkflowRoute(sendWorkflow, 0)->TargetQueue, "X@QM@NET@MQSeries");
  EXPECT_TRUE(sendFlags & PYLSEND_OWNS_WORKFLOW);
  EXPECT_EQ(libraryBlock(send), nullptr);
}

// A server as last route gives 4, response allowed. A client adds 8 for notification, making 12. A
// native message without a workflow gives just 2, and the no-response flag suppresses both
// workflow bits.
TEST_F(Workflows, MessageStatusOfAReceivedWorkflow) {
  EXPECT_EQ(pylMessageStatus(0, make({{PYL_APPTYPE_SERVER}})), 4);
  EXPECT_EQ(pylMessageStatus(0, make({{PYL_APPTYPE_CLIENT}})), 12);
  EXPECT_EQ(pylMessageStatus(PYLRECV_NATIVE, nullptr), 2);
  EXPECT_EQ(pylMessageStatus(PYLRECV_NO_RESPONSE, make({{PYL_APPTYPE_CLIENT}})), 0);
}

}  // namespace
}  // namespace pyl
