// The directory exit loaded on its own and asked through its function
// table, over the LDIF file and over slapd: the records it fills and the
// results it records for unknown names.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config_backend.h"
#include "pyl/pyl_appdef.h"
#include "pyl/pyl_directory_exit.h"
#include "pyl/pyl_error_profile.h"
#include "pylxtra/pyl_error_codes.h"

namespace {

using ldap_exit_test::BackEndKind;
using ldap_exit_test::ConfigBackEnd;

// The last error the exit reported, kept in globals because the callback below is a plain function
// with no way to reach the fixture. Each new report overwrites the one before, and a successful
// lookup need not touch them, so a test that must tell a fresh code from a stale one resets
// lastCode before its call.
uint32_t lastCode = 0;
uint32_t lastOpType = 0;
std::string lastText;

// Stands in for the core's error recording service. Its signature has to stay the one the exit
// calls through PYLCS_RECORD_ERROR, since the cast in SetUp hides a mismatch from the compiler.
void recordError(uint32_t returnCode, uint32_t opType, uint32_t, int32_t, uint32_t, int32_t,
                 const char*, const char*, const char*, const char* message) {
  lastCode = returnCode;
  lastOpType = opType;
  // Assigning a null pointer to a std::string is undefined, so a report without a message becomes
  // empty text.
  lastText = message ? message : "";
}

// Plays the part of the messaging core towards the exit: it loads the library, takes the
// descriptor from the entry point, builds a control block around the function table and
// initialises one instance through slot 0. The tests then call the other slots with that same
// control block, and TearDown ends the instance through slot 1. Errors come back by way of
// recordError, not through the return values, which tell no more than success or failure.
class ExitLookups : public testing::TestWithParam<BackEndKind> {
 protected:
  // The order matters: the environment is set before the exit starts, and the descriptor is
  // fetched before the control block copies from it. After a fatal failure here googletest skips
  // the test body but still runs TearDown.
  void SetUp() override {
    config_ = ConfigBackEnd::make(GetParam());
    setenv("PYLDIR", config_->settings().c_str(), 1);
    // RTLD_NOW makes an unresolved symbol fail here, with dlerror's text, instead of in the middle
    // of a lookup.
    library_ = dlopen(VELA_BINARY_DIR "/lib/libpylldap.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
    auto entry = reinterpret_cast<PYLXENTRY>(dlsym(library_, PYLXENTRY_NAME));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry(&descriptor_), 1);
    // The other service slots stay null, so an exit that came to need another core service during
    // these calls would need an entry here too.
    services_[PYLCS_RECORD_ERROR] = reinterpret_cast<PYLCORESERVICE>(&recordError);
    ctl_.Version = PYLXCTL_VERSION;
    ctl_.InterfaceLevel = descriptor_->InterfaceLevel;
    ctl_.FunctionTable = descriptor_->FunctionTable;
    ctl_.CoreServices = services_.data();
    PYLINITDTL details{};
    // Named copies, because the details take bare pointers into them: user() and password() return
    // by value, and a pointer into the temporary would dangle before the exit is initialised.
    const std::string user = config_->user(), password = config_->password();
    // A back end without a user leaves both pointers null instead of passing empty strings.
    if (!user.empty()) {
      details.DirectoryUser = user.c_str();
      details.DirectoryPassword = password.c_str();
    }
    PYLXINIT init{};
    init.Version = 5;
    init.InitDetails = &details;
    ASSERT_EQ(slot<PYLXINITFUNC>(0)(&ctl_, &init, 0), 1) << lastText;
    lastCode = 0;
  }
  void TearDown() override {
    // Set-up may have stopped before the entry point gave a descriptor, and slot() would then
    // follow a null pointer.
    if (descriptor_) {
      EXPECT_EQ(slot<PYLXTERMFUNC>(1)(&ctl_, 0), 1);
    }
    unsetenv("PYLDIR");
  }

  // Neither the index nor the type is checked: Function has to be the signature that belongs to
  // that slot, and the index must lie below the descriptor's FunctionCount.
  template <class Function>
  Function slot(uint32_t index) {
    return reinterpret_cast<Function>(descriptor_->FunctionTable[index]);
  }

  // Serves the lookups that share one signature: node, subnet, and the error, put and get
  // profiles. The record travels as a void pointer, so the caller must pass the structure that
  // goes with the index.
  int32_t named(uint32_t index, const char* name, void* record) {
    return slot<PYLXDIR_NAMED_FN>(index)(&ctl_, name, record);
  }

  int32_t element(uint32_t index, const char* name, PYLINITDTL& details, PYLEXITLIST& exits) {
    PYLAPPDEF appDef{};
    // Copies at most one byte less than the field into a zeroed structure, so a name that is too
    // long is cut short but stays terminated.
    std::strncpy(appDef.Name, name, sizeof appDef.Name - 1);
    return slot<PYLXDIR_INIT_FN>(index)(&ctl_, &appDef, &details, &exits);
  }

  std::unique_ptr<ConfigBackEnd> config_;
  void* library_ = nullptr;
  const PYLXIT* descriptor_ = nullptr;
  // A member and not a local of SetUp, because ctl_ points into it for as long as the exit is
  // called.
  std::array<PYLCORESERVICE, PYLCS_COUNT> services_{};
  PYLXCTL ctl_{};
};

TEST_P(ExitLookups, DescriptorIsADirectoryExit) {
  EXPECT_EQ(descriptor_->ExitType, PYLXTYPE_ROUTER);
  EXPECT_EQ(descriptor_->InterfaceLevel, PYLXDIR_LEVEL);
  EXPECT_EQ(descriptor_->FunctionLevel, 1u);
  EXPECT_EQ(descriptor_->FunctionCount, PYLXDIR_FUNCTIONS);
  EXPECT_EQ(dlsym(library_, "initialise"), nullptr);  // only the entry point leaves it
}

TEST_P(ExitLookups, AnInstanceNotInitialisedAnswersNothing) {
  // Works on a copy so that the fixture's own instance keeps its context for TearDown. The copy
  // shares the function table and services, which is why the error still reaches recordError.
  PYLXCTL other = ctl_;
  other.HandleContext = 0;
  PYLNODEREC node{};
  EXPECT_EQ(slot<PYLXDIR_NAMED_FN>(PYLXDIR_NODE)(&other, "LXNODE", &node), 0);
  EXPECT_EQ(lastCode, PYLRC_DIRECTORY_UNAVAILABLE);
  EXPECT_EQ(slot<PYLXTERMFUNC>(1)(&other, 0), 1);  // nothing to end
}

TEST_P(ExitLookups, ElementsGiveTheirInitialisationDetails) {
  PYLINITDTL server{};
  PYLEXITLIST exits{};
  ASSERT_EQ(element(PYLXDIR_INIT_SERVER, "LXSERVER", server, exits), 1) << lastText;
  EXPECT_STREQ(server.InputQueue, "LXSQ@QML@NETL@MQSeries");
  EXPECT_STREQ(server.Text1, "LXCOMP");
  EXPECT_EQ(server.Confirmation, 1u);
  EXPECT_STREQ(server.ErrorProfile, "LXERR");
  ASSERT_EQ(exits.Count, 1u);
  EXPECT_STREQ(exits.Names[0], "pylloopback");

  PYLINITDTL client{};
  ASSERT_EQ(element(PYLXDIR_INIT_CLIENT, "LXCLIENT", client, exits), 1) << lastText;
  // The queue name is joined from the entry's attributes: networknamelo LXCQ, networknamehi QML
  // and subnet NETL@MQSeries give LXCQ@QML@NETL@MQSeries.
  EXPECT_STREQ(client.InputQueue, "LXCQ@QML@NETL@MQSeries");
  EXPECT_EQ(client.Confirmation, 0u);
  EXPECT_STREQ(client.ErrorProfile, "LXERR");
}

// The reply route to an element: its release (this one) and its route
// flags, 2 when its inline services convert XML, 1 when it is a client
// that lists the formats it accepts.
TEST_P(ExitLookups, ElementsGiveTheirReplyRoute) {
  struct Case {
    uint32_t slot;
    const char* name;
    uint32_t flags;
  };
  // The flags add up: LXXMLCLIENT both converts XML (2) and lists its formats (1), which gives 3.
  const Case cases[] = {{PYLXDIR_INIT_CLIENT, "LXCLIENT", 0},
                        {PYLXDIR_INIT_CLIENT, "LXXMLCLIENT", 3},
                        {PYLXDIR_INIT_SERVER, "LXSERVER", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PYLINITDTL details{};
    PYLEXITLIST exits{};
    ASSERT_EQ(element(c.slot, c.name, details, exits), 1) << lastText;
    EXPECT_EQ(details.ReplyRouteNumber, 320u);
    EXPECT_EQ(details.ReplyRouteFlags, c.flags);
  }
}

TEST_P(ExitLookups, RecordsOfNodesSubnetsAndProfiles) {
  PYLNODEREC node{};
  ASSERT_EQ(named(PYLXDIR_NODE, "LXNODE", &node), 1) << lastText;
  EXPECT_STREQ(node.NodeName, "LXNODE");
  EXPECT_STREQ(node.DeadLetterQueue, "LXDLQ");
  EXPECT_EQ(node.CacheSize, 12u);

  PYLSUBNETDTL subnet{};
  ASSERT_EQ(named(PYLXDIR_SUBNET, "NETL", &subnet), 1) << lastText;
  EXPECT_STREQ(subnet.TransformationService, "LXXFORM");
  EXPECT_STREQ(subnet.ErrorProfile, "LXERR");
  EXPECT_STREQ(subnet.ExceptionService, "");

  PYLERRPROFILE error{};
  ASSERT_EQ(named(PYLXDIR_ERR_PROFILE, "LXERR", &error), 1) << lastText;
  EXPECT_EQ(error.Version, PYLERRPROFILE_VERSION_1);
  EXPECT_EQ(error.MaxMsg, 25);

  PYLPUTPROFILE put{};
  // A preset other than zero, so that the check below can tell a field left alone from one that
  // was cleared.
  put.Expiry = -1;
  ASSERT_EQ(named(PYLXDIR_PUT_PROFILE, "LXPUT", &put), 1) << lastText;
  EXPECT_EQ(put.Priority, 5);
  EXPECT_EQ(put.FieldMask, 0x2u);  // the priority alone overrides
  EXPECT_EQ(put.Expiry, -1);       // what the entry leaves out stays

  PYLGETPROFILE get{};
  ASSERT_EQ(named(PYLXDIR_GET_PROFILE, "LXGET", &get), 1) << lastText;
  EXPECT_EQ(get.WaitLength, 30);
  EXPECT_EQ(get.FieldMask, 0x2u);

  PYLMSGFMTDTL format{};
  // Message formats take more arguments than the other records, so this lookup cannot go through
  // named().
  ASSERT_EQ(slot<PYLXDIR_MSG_FORMAT_FN>(PYLXDIR_MSG_FORMAT)(&ctl_, "LXFMT", &format, "", 1, 0), 1)
      << lastText;
  EXPECT_EQ(format.Version, 1u);
}

// The call is wrapped in a std::function so that lookups with different signatures fit in one
// table.
struct UnknownCase {
  const char* what;
  std::function<int32_t()> call;
  uint32_t code;
};

TEST_P(ExitLookups, UnknownNamesGiveTheirResults) {
  PYLNODEREC node{};
  PYLERRPROFILE error{};
  PYLPUTPROFILE put{};
  PYLGETPROFILE get{};
  PYLSUBNETDTL subnet{};
  PYLMSGFMTDTL format{};
  PYLINITDTL details{};
  PYLEXITLIST exits{};
  // The lambdas capture the records above by reference and run in the loop below. The last case
  // asks for an entry that does exist, but as a client: the server lookup must not accept it.
  const UnknownCase cases[] = {
      {"node", [&]() { return named(PYLXDIR_NODE, "NONODE", &node); }, PYLRC_UNKNOWN_NODE},
      {"error profile", [&]() { return named(PYLXDIR_ERR_PROFILE, "NOERR", &error); },
       PYLRC_UNKNOWN_ERRPROFILE},
      {"put profile", [&]() { return named(PYLXDIR_PUT_PROFILE, "NOPUT", &put); },
       PYLRC_UNKNOWN_PUTPROFILE},
      {"get profile", [&]() { return named(PYLXDIR_GET_PROFILE, "NOGET", &get); },
       PYLRC_UNKNOWN_GETPROFILE},
      {"subnet", [&]() { return named(PYLXDIR_SUBNET, "NONET", &subnet); }, PYLRC_UNKNOWN_OBJECT},
      {"format",
       [&]() {
         return slot<PYLXDIR_MSG_FORMAT_FN>(PYLXDIR_MSG_FORMAT)(&ctl_, "NOFMT", &format, "", 1, 0);
       },
       PYLRC_UNKNOWN_MSGFORMAT},
      {"client", [&]() { return element(PYLXDIR_INIT_CLIENT, "NOCLIENT", details, exits); },
       PYLRC_UNKNOWN_CLIENT},
      {"server", [&]() { return element(PYLXDIR_INIT_SERVER, "NOSERVER", details, exits); },
       PYLRC_UNKNOWN_SERVER},
      {"a client is no server",
       [&]() { return element(PYLXDIR_INIT_SERVER, "LXCLIENT", details, exits); },
       PYLRC_UNKNOWN_SERVER},
  };
  for (const UnknownCase& c : cases) {
    // Without the reset a call that recorded nothing could pass on the previous case's code, as
    // the two server cases at the end expect the same one. The 99 does the same for the operation
    // type.
    lastCode = 0;
    lastOpType = 99;
    EXPECT_EQ(c.call(), 0) << c.what;
    EXPECT_EQ(lastCode, c.code) << c.what;
    EXPECT_EQ(lastOpType, PYLOPTYPE_PYL) << c.what << ": the reason is a messaging code";
  }
}

TEST_P(ExitLookups, ServicesGiveTheirRoutes) {
  // The routes follow the workflow header in the same block, so the buffer holds the header and
  // space for four routes, all zeroed by the vector.
  std::vector<uint8_t> room(sizeof(PYLWFLOW_5) + 4 * sizeof(PYLWROUTE_4));
  auto* workflow = reinterpret_cast<PYLWFLOW_5*>(room.data());
  std::strcpy(workflow->Service.ServiceName, "LXECHO");
  // RouteCount goes both ways: the caller gives the number of routes there is room for, and the
  // exit puts back the number it has or needs. With 0 the first call fails and leaves 2, which
  // then serves as the capacity of the second call.
  workflow->RouteCount = 0;
  PYLSMCTRL_3 control{};
  auto service = slot<PYLXDIR_SERVICE_FN>(PYLXDIR_SERVICE);
  EXPECT_EQ(service(&ctl_, 0, &control, workflow), 0);  // no room: the count it needs
  EXPECT_EQ(lastCode, PYLRC_BUFFER_TOO_SMALL);
  EXPECT_EQ(workflow->RouteCount, 2u);  // the component and the reply
  ASSERT_EQ(service(&ctl_, 0, &control, workflow), 1) << lastText;
  EXPECT_STREQ(workflow->Routes[0].TargetComponent, "LXCOMP");
  EXPECT_STREQ(workflow->Routes[0].TargetElement, "LXSERVER");
  EXPECT_STREQ(workflow->Routes[0].TargetQueue, "LXSQ@QML@NETL@MQSeries");

  std::strcpy(workflow->Service.ServiceName, "NOSUCH");
  EXPECT_EQ(service(&ctl_, 0, &control, workflow), 0);
  EXPECT_EQ(lastCode, PYLRC_UNKNOWN_SERVICE);
  EXPECT_EQ(lastText, "NOSUCH");
}

// A service the route cache cannot route: the exit's result names the
// entry that is missing or wrong.
TEST_P(ExitLookups, DirectoryMistakesNameTheEntry) {
  struct Case {
    const char* service;
    uint32_t code;
    const char* text;
  };
  // The cases go down the chain from service to component to element: no route at all, a component
  // that is missing, an element that is missing, and an element that is there but lacks
  // attributes. Unlike an unknown service, each of these services has an entry of its own.
  const Case cases[] = {
      {"LXNOROUTE", PYLRC_INVALID_SERVICE, "Business service [LXNOROUTE] has no route"},
      {"LXLOSTCOMP", PYLRC_INVALID_COMPONENT,
       "Business component [LXNOSUCHCOMP] of service [LXLOSTCOMP] not found"},
      {"LXLOSTELEM", PYLRC_INVALID_ELEMENT,
       "Business element [LXNOSUCHELEMENT] of component [LXLOSTELEMENT] not found"},
      {"LXNOQUEUESVC", PYLRC_INVALID_ELEMENT,
       "Business element [LXNOQUEUE] cannot be read: it lacks networknamehi, networknamelo, "
       "inlineservice"},
  };
  std::vector<uint8_t> room(sizeof(PYLWFLOW_5) + 4 * sizeof(PYLWROUTE_4));
  auto* workflow = reinterpret_cast<PYLWFLOW_5*>(room.data());
  auto service = slot<PYLXDIR_SERVICE_FN>(PYLXDIR_SERVICE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    // Clears the previous case's name and routes. It has to come before the name and the count are
    // written, as both lie in the same block.
    std::memset(room.data(), 0, room.size());
    std::strcpy(workflow->Service.ServiceName, c.service);
    workflow->RouteCount = 4;
    PYLSMCTRL_3 control{};
    lastCode = 0;
    EXPECT_EQ(service(&ctl_, 0, &control, workflow), 0);
    EXPECT_EQ(lastCode, c.code);
    EXPECT_EQ(lastText, c.text);
  }
}

TEST_P(ExitLookups, TransformationWhenTheComponentOrClientRefusesTheFormat) {
  struct Case {
    const char* component;
    const char* client;  // a reply route to this client instead
    const char* format;
    int32_t result;
    uint32_t answer;
  };
  // LXORDERS takes ORDER but not LXFMT, so LXFMT needs a transformation and ORDER does not. For a
  // reply the component is $$Client and the client entry's own format list decides. Result 0 means
  // that the component or client was not found, which is different from result 1 with answer 0,
  // where no transformation is needed.
  const Case cases[] = {{"LXORDERS", nullptr, "LXFMT", 1, PYLXFORM_NEEDED},
                        {"LXORDERS", nullptr, "ORDER", 1, 0},
                        {"LXCOMP", nullptr, "LXFMT", 1, 0},  // no input list: anything goes
                        {"LXNOCOMP", nullptr, "LXFMT", 0, 0},
                        {"$$Client", "LXXMLCLIENT", "LXFMT", 1, PYLXFORM_NEEDED},
                        {"$$Client", "LXXMLCLIENT", "ORDER", 1, 0},
                        {"$$Client", "LXCLIENT", "LXFMT", 1, 0},
                        {"$$Client", "LXNOCLIENT", "LXFMT", 0, 0}};
  auto transformation = slot<PYLXDIR_TRANSFORM_FN>(PYLXDIR_TRANSFORM);
  for (const Case& c : cases) {
    PYLWROUTE_4 route{};
    std::strcpy(route.TargetComponent, c.component);
    if (c.client) {
      route.Type = PYL_APPTYPE_CLIENT;
      std::strcpy(route.TargetElement, c.client);
    }
    // Several cases expect 0, so the answer starts at another value to show that the call really
    // wrote it.
    uint32_t answer = 99;
    lastCode = 0;
    EXPECT_EQ(transformation(&ctl_, &route, c.format, PYLXFORM_QUESTION, &answer), c.result)
        << c.component << " " << c.format;
    if (c.result) {
      EXPECT_EQ(answer, c.answer) << c.component << " " << c.format;
    } else {
      EXPECT_EQ(lastCode, PYLRC_INVALID_COMPONENT);
    }
  }
}

TEST_P(ExitLookups, BridgesLeadFromTheElementsSubnet) {
  PYLINITDTL details{};
  PYLEXITLIST exits{};
  // Sets the element up first, because the bridge search starts from its subnet. LXSERVER sits in
  // NETL and the target queue in NETR, so the route leads to the bridge's queue in NETL, LXBQ, and
  // not to FARQ itself.
  ASSERT_EQ(element(PYLXDIR_INIT_SERVER, "LXSERVER", details, exits), 1) << lastText;
  std::vector<uint8_t> room(sizeof(PYLWFLOW_5) + 4 * sizeof(PYLWROUTE_4));
  auto* workflow = reinterpret_cast<PYLWFLOW_5*>(room.data());
  workflow->RouteCount = 4;
  auto bridge = slot<PYLXDIR_BRIDGE_FN>(PYLXDIR_BRIDGE);
  ASSERT_EQ(bridge(&ctl_, "FARQ@QMR@NETR@MQSeries", workflow), 1) << lastText;
  ASSERT_EQ(workflow->RouteCount, 1u);
  EXPECT_STREQ(workflow->Routes[0].TargetElement, "LXBRIDGE");
  EXPECT_STREQ(workflow->Routes[0].TargetQueue, "LXBQ@QML@NETL@MQSeries");
  // The successful call left 1 here, so the capacity is put back before the next one.
  workflow->RouteCount = 4;
  EXPECT_EQ(bridge(&ctl_, "FARQ@QMX@NETX@MQSeries", workflow), 0);
  EXPECT_EQ(lastCode, PYLRC_UNKNOWN_BRIDGE);
  EXPECT_EQ(bridge(&ctl_, "no route name", workflow), 0);
  EXPECT_EQ(lastCode, PYLRC_UNKNOWN_BRIDGE);
}

// Runs every test above once for each back end, with the same expectations. The name from kindName
// becomes part of the test's name, so it must be unique and hold only characters googletest
// accepts there.
INSTANTIATE_TEST_SUITE_P(BackEnds, ExitLookups,
                         testing::Values(BackEndKind::File, BackEndKind::Slapd),
                         [](const auto& info) { return ldap_exit_test::kindName(info.param); });

}  // namespace
