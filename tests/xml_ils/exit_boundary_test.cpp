// Each XML exit loaded by name through the project's loader and called at
// its boundary with the records the core hands it, over a stand-in core
// service table whose directory answers from entries the test adds: the
// descriptors, the action bits and trailer of a send, the conversion of a
// receive, and the damaged trailers and failures that must leave the
// message as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core_double.h"
#include "ils_config.h"
#include "oslayer/shared_library.h"
#include "pyl/pyl_service_exit.h"
#include "pyl/pyl_workflow.h"
#include "zemils/ils_trailer.h"

namespace {

using ils_core_test::kOrderRecord;
using ils_test::CoreDouble;
using ils_test::DirEntry;

struct LoadedExit {
  osl::SharedLibrary library;
  const PYLXIT* descriptor = nullptr;

  // EXPECT does not stop a constructor, so after a failed load or entry call `descriptor` stays
  // null. slot() must not be used then.
  explicit LoadedExit(const char* name) {
    EXPECT_TRUE(library.load(name)) << library.error();
    auto entry = reinterpret_cast<PYLXENTRY>(library.symbol(PYLXENTRY_NAME));
    EXPECT_NE(entry, nullptr);
    if (entry) {
      EXPECT_EQ(entry(&descriptor), 1);
    }
    library.release();  // exits stay loaded for the life of the process
  }
  template <class F>
  F slot(uint32_t index) const {
    // The cast checks nothing: the caller must give an index below FunctionCount and the signature
    // that really belongs to that slot.
    return reinterpret_cast<F>(descriptor->FunctionTable[index]);
  }
};

// A one-route workflow of version 5.
struct Workflow {
  // Room for the header and exactly one route, zeroed by the vector, so fields not set below are
  // 0.
  std::vector<char> bytes = std::vector<char>(pylWorkflowSize5(1));
  Workflow(int32_t type, const char* element, const char* component, uint32_t flags) {
    auto* flow = reinterpret_cast<PYLWFLOW_5*>(bytes.data());
    flow->Version = 5;
    flow->RouteCount = 1;
    PYLWROUTE_4& route = *pylWorkflowRoute(flow, 0);
    route.Type = type;
    // The copies have no bound, so both names must fit their fields with the terminating NUL.
    std::strcpy(route.TargetElement, element);
    std::strcpy(route.TargetComponent, component);
    route.Flags = flags;
  }
  void* get() { return bytes.data(); }
};

// The message points into `data` without copying it. The string must outlive the message and must
// not be resized while the message is in use.
PYLMSG_3 messageIn(const char* format, std::string& data) {
  PYLMSG_3 message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = 3;
  message.Format = -1;
  // strncpy fills the rest of the field with zeros; a name as long as the field is left without a
  // terminator.
  std::strncpy(message.FormatName, format, sizeof message.FormatName);
  message.MsgLen = static_cast<int32_t>(data.size());
  message.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(data.size()), data.data()};
  return message;
}

// Holds what a call at the boundary needs. `control_` is the anchor passed to init, send, receive
// and term alike, so init comes first and term last.
class ExitBoundary : public testing::Test {
 protected:
  static void SetUpTestSuite() { ils_core_test::ilsConfiguration(); }
  void SetUp() override {
    // These two entries drive the conversions: the component on ILSSERVER takes only "orderxml"
    // and the client only "ORDER", so a message between them needs a map in either direction.
    core_.addEntry(DirEntry{"dc=BusinessComponent",
                            "ILSORDERS",
                            {{"element", "ILSSERVER"}, {"messagelist", "orderxml"}}});
    core_.addEntry(DirEntry{"dc=Client", "ILSCLIENT", {{"messagelist", "ORDER"}}});
    control_ = core_.control();
  }
  // Init on a fresh thread anchor as element type `type` named `name`.
  int32_t init(const LoadedExit& exit, uint32_t type, const char* name) {
    std::memset(&appDef_, 0, sizeof appDef_);
    // `appDef_` is a member, so the pointer put in the record stays valid after this function
    // returns.
    std::strcpy(appDef_.Name, name);
    PYLXINIT record{};
    record.Version = 5;
    record.ElementType = type;
    record.AppDef = &appDef_;
    return exit.slot<PYLXINITFUNC>(PYLXSLOT_INIT)(&control_, &record, PYLXMODE_INSTANCE);
  }
  int32_t term(const LoadedExit& exit) {
    return exit.slot<PYLXTERMFUNC>(PYLXSLOT_TERM)(&control_, PYLXMODE_INSTANCE);
  }
  int32_t send(const LoadedExit& exit, PYLMSG_3& message, Workflow& workflow,
               PYLSERVACT_2& action) {
    PYLSERVSEND record{};
    record.Version = 5;
    record.pMessage = &message;
    record.pWorkflow = workflow.get();
    // Cleared before the call, so bits, buffers and pointers seen afterwards were set by this call
    // and not by an earlier one.
    action = PYLSERVACT_2{};
    action.Version = 1;
    return exit.slot<PYLXSERVICE_SEND_FN>(2)(&control_, &record, &action);
  }
  // A null `trailer` and an empty one look the same to the exit: no pointer and length 0.
  int32_t receive(const LoadedExit& exit, PYLMSG_3& message, const std::vector<char>* trailer,
                  Workflow& workflow, PYLSERVACT_2& action) {
    PYLSERVRCVE record{};
    record.Version = 5;
    record.pMessage = &message;
    record.pWorkflow = workflow.get();
    if (trailer) {
      record.pTrailer = trailer->empty() ? nullptr : trailer->data();
      record.TrailerLength = static_cast<uint32_t>(trailer->size());
    }
    action = PYLSERVACT_2{};
    action.Version = 1;
    return exit.slot<PYLXSERVICE_RCVE_FN>(3)(&control_, &record, &action);
  }

  // New for each test, with its look-up count and error list. The exits stay loaded with their
  // cache, so a test may find a decision already made and can only put an upper limit on look-ups.
  CoreDouble core_;
  PYLXCTL control_{};
  PYLAPPDEF appDef_{};
};

TEST_F(ExitBoundary, DescriptorsNameTheirTypesAndFunctions) {
  const LoadedExit routing("zemilsrt");
  const LoadedExit conversion("zemilsc");
  // Both pointers are tested before the loop below reads through them.
  ASSERT_NE(routing.descriptor, nullptr);
  ASSERT_NE(conversion.descriptor, nullptr);
  // The function counts match the slots used above: the routing exit's 3 end at send, slot 2, and
  // the conversion exit's 4 add receive, slot 3.
  const struct {
    const PYLXIT* d;
    uint32_t type, options, functions;
  } cases[] = {{routing.descriptor, PYLXTYPE_WEB, 1, 3},
               {conversion.descriptor, PYLXTYPE_SERVICE, 7, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.d->Signature, PYLXIT_SIGNATURE);
    EXPECT_EQ(c.d->ExitType, c.type);
    EXPECT_EQ(c.d->InterfaceLevel, 6u);
    EXPECT_EQ(c.d->FunctionLevel, 1u);
    EXPECT_EQ(c.d->Method, 8);
    EXPECT_EQ(c.d->Options, c.options);
    EXPECT_EQ(c.d->FunctionCount, c.functions);
  }
}

// The routing exit initialised for a client that sends the fixed record.
class RoutingExit : public ExitBoundary {
 protected:
  void SetUp() override {
    // The base goes first because it fills `control_`, which init passes to the exit.
    ExitBoundary::SetUp();
    ASSERT_EQ(init(exit_, PYL_APPTYPE_CLIENT, "ILSCLIENT"), 1);
  }
  // Expects a live handler, so a test that ends the handler itself must initialise another before
  // it finishes.
  void TearDown() override { EXPECT_EQ(term(exit_), 1); }

  LoadedExit exit_{"zemilsrt"};
  // Must be declared before `order_`, which is built from it and points into it; members are
  // initialised in the order of declaration.
  std::string data_ = kOrderRecord;
  PYLMSG_3 order_ = messageIn("ORDER", data_);
  Workflow toOrders_{PYL_APPTYPE_SERVER, "ILSSERVER", "ILSORDERS", 3};
};

// Neither flag is enough alone, and a native server is left alone even with the flags value 3 that
// makes the exit act for an ordinary server.
TEST_F(RoutingExit, SetsNoBitsUnlessTheTargetRestrictsAndConverts) {
  const struct {
    const char* name;
    int32_t type;
    uint32_t flags;
  } cases[] = {{"not restricted", PYL_APPTYPE_SERVER, 0},
               {"restricted, no conversion exit", PYL_APPTYPE_SERVER, PYLWROUTE_RESTRICTED_MSGS},
               {"conversion exit, not restricted", PYL_APPTYPE_SERVER, PYLWROUTE_XML_CONVERSION},
               {"native server", PYL_APPTYPE_NATIVE_SERVER, 3}};
  for (const auto& c : cases) {
    Workflow workflow(c.type, "ILSSERVER", "ILSORDERS", c.flags);
    PYLSERVACT_2 action;
    EXPECT_EQ(send(exit_, order_, workflow, action), 1) << c.name;
    EXPECT_EQ(action.Actions, 0u) << c.name;
  }
  // The route's type and flags settle these cases without a read of the directory.
  EXPECT_EQ(core_.lookUps(), 0);
}

TEST_F(RoutingExit, AppendsTheTrailerAndAsksForNoTransformation) {
  PYLSERVACT_2 action;
  ASSERT_EQ(send(exit_, order_, toOrders_, action), 1);
  EXPECT_EQ(action.Actions, 0x440u);
  const std::string map = ":ils:orderToXml";
  // The two names and 26 further bytes: 15 + 8 + 26 = 49.
  ASSERT_EQ(action.Trailer.BufLen, map.size() + std::strlen("orderxml") + 26);
  ZemIlsTrailerContent content;
  // The trailer is read back with the reader from the exits' own library, so the test does not
  // repeat its layout.
  ASSERT_EQ(zemIlsReadTrailer(action.Trailer.pBuffer, action.Trailer.BufLen, content),
            ZemIlsTrailerState::GOOD);
  EXPECT_EQ(content.mapName, map);
  EXPECT_EQ(content.formatName, "orderxml");
  // The data and the format stay the sender's.
  EXPECT_EQ(data_, kOrderRecord);
  EXPECT_EQ(action.pMessage, nullptr);
  // Sent again: decided from the cache, the same trailer buffer reused.
  const void* first = action.Trailer.pBuffer;
  ASSERT_EQ(send(exit_, order_, toOrders_, action), 1);
  // As the buffer is used again, the content of a trailer holds only until the next send on the
  // same handler.
  EXPECT_EQ(action.Trailer.pBuffer, first);
  EXPECT_LE(core_.lookUps(), 1);
}

// Sends that need other maps in turn: each trailer names its own map and
// format, not the last one's.
TEST_F(RoutingExit, EachTrailerNamesTheMapOfItsOwnSend) {
  std::string xml = "<order/>";
  PYLMSG_3 document = messageIn("orderxml", xml);
  // The route names no component, so the element's own entry, which lists "ORDER", decides.
  Workflow toClient{PYL_APPTYPE_CLIENT, "ILSCLIENT", "", 3};
  const struct {
    PYLMSG_3* message;
    Workflow* workflow;
    const char* map;
    // The order is change, repeat, change back. "ORDER" is shorter than "orderxml", so letters
    // left from the earlier trailer would show in the name.
    const char* format;
  } cases[] = {{&order_, &toOrders_, ":ils:orderToXml", "orderxml"},
               {&document, &toClient, ":ils:xmlToOrder", "ORDER"},
               {&document, &toClient, ":ils:xmlToOrder", "ORDER"},
               {&order_, &toOrders_, ":ils:orderToXml", "orderxml"}};
  for (const auto& c : cases) {
    PYLSERVACT_2 action;
    ASSERT_EQ(send(exit_, *c.message, *c.workflow, action), 1) << c.map;
    ASSERT_EQ(action.Actions, 0x440u) << c.map;
    ZemIlsTrailerContent content;
    ASSERT_EQ(zemIlsReadTrailer(action.Trailer.pBuffer, action.Trailer.BufLen, content),
              ZemIlsTrailerState::GOOD);
    EXPECT_EQ(content.mapName, c.map);
    EXPECT_EQ(content.formatName, c.format);
  }
}

// The format name says nothing, but the content is already the XML the component takes. The exit
// therefore corrects only the name: no trailer bit is set and no map is needed.
TEST_F(RoutingExit, RenamesRecognisedContentAndStillAsksForNoTransformation) {
  std::string data = "<ORDER><id>ORD00042</id><qty>12</qty></ORDER>";
  PYLMSG_3 message = messageIn("NOFMT", data);
  PYLSERVACT_2 action;
  ASSERT_EQ(send(exit_, message, toOrders_, action), 1);
  EXPECT_EQ(action.Actions, PYLSACT_NO_TRANSFORM | PYLSACT_FORMAT | PYLSACT_FORMATNAME);
  ASSERT_NE(action.pMessage, nullptr);
  EXPECT_STREQ(action.pMessage->FormatName, "orderxml");
  EXPECT_EQ(action.pMessage->Format, -1);
  EXPECT_EQ(action.pMessage->BackoutCount, -1);
  EXPECT_EQ(action.pMessage->Priority, -2);
  // Without room for the replacement descriptor (a new handler) the format
  // stays, the answer does not change.
  ASSERT_EQ(term(exit_), 1);
  ASSERT_EQ(init(exit_, PYL_APPTYPE_CLIENT, "ILSCLIENT"), 1);
  // Switched on only after init, so that the send alone meets the refusal.
  core_.refuseAllocations = true;
  ASSERT_EQ(send(exit_, message, toOrders_, action), 1);
  EXPECT_EQ(action.Actions, PYLSACT_NO_TRANSFORM);
  EXPECT_EQ(action.pMessage, nullptr);
  core_.refuseAllocations = false;
}

// Unlike the replacement descriptor in the test above, the trailer is not optional: when it cannot
// be allocated the send answers 0.
TEST_F(RoutingExit, WithoutRoomForTheTrailerAttachesNothing) {
  core_.refuseAllocations = true;
  PYLSERVACT_2 action;
  EXPECT_EQ(send(exit_, order_, toOrders_, action), 0);
  EXPECT_EQ(action.Actions, 0u);
  // Allocation works again before TearDown ends the handler.
  core_.refuseAllocations = false;
}

TEST_F(RoutingExit, ErrorIsRecordedAndAnswersZero) {
  // The element exists but no entry has this component name, so the look-up itself works and finds
  // nothing.
  Workflow workflow(PYL_APPTYPE_SERVER, "ILSSERVER", "NOSUCHCOMP", 3);
  PYLSERVACT_2 action;
  EXPECT_EQ(send(exit_, order_, workflow, action), 0);
  EXPECT_EQ(action.Actions, 0u);
  const auto errors = core_.errors();
  // ASSERT, because the lines below index the first error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].returnCode, 20500u);
  EXPECT_EQ(errors[0].text,
            "ZEMRC_UNEXPECTED_CHANGES\nDEST_ILS: BC 'NOSUCHCOMP' was not found in LDAP/LDIF.");
}

class ConversionExit : public ExitBoundary {
 protected:
  void SetUp() override {
    ExitBoundary::SetUp();
    ASSERT_EQ(init(exit_, PYL_APPTYPE_SERVER, "ILSSERVER"), 1);
  }
  void TearDown() override { EXPECT_EQ(term(exit_), 1); }

  std::vector<char> trailerFor(const std::string& map, const std::string& format) {
    // zemIlsWriteTrailer is given no size, so the block must have exactly the length computed for
    // the same two names.
    std::vector<char> block(zemIlsTrailerLength(map, format));
    zemIlsWriteTrailer(block.data(), map, format);
    return block;
  }
  // Copies the result out of the exit's buffer, so it can still be compared after a later call.
  std::string converted(const PYLSERVACT_2& action) {
    return std::string(static_cast<const char*>(action.MsgBuffer.pBuffer),
                       static_cast<size_t>(action.MsgLen));
  }

  LoadedExit exit_{"zemilsc"};
  Workflow workflow_{PYL_APPTYPE_SERVER, "ILSSERVER", "ILSORDERS", 3};
};

// The trailer already names both map and format, which is all the exit needs, hence no look-up at
// the end.
TEST_F(ConversionExit, GoodTrailerConvertsWithoutReadingTheDirectory) {
  std::string data = kOrderRecord;
  PYLMSG_3 message = messageIn("ORDER", data);
  const std::vector<char> trailer = trailerFor(":ils:orderToXml", "orderxml");
  PYLSERVACT_2 action;
  ASSERT_EQ(receive(exit_, message, &trailer, workflow_, action), 1);
  EXPECT_EQ(action.Actions, 0x3u | PYLSACT_FORMAT | PYLSACT_FORMATNAME);
  EXPECT_NE(converted(action).find("<id>ORD00042</id>"), std::string::npos) << converted(action);
  ASSERT_NE(action.pMessage, nullptr);
  EXPECT_EQ(action.pMessage->Signature, static_cast<uint32_t>(PYLMSG_SIGNATURE));
  EXPECT_EQ(action.pMessage->Version, 3u);
  EXPECT_EQ(action.pMessage->Format, -1);
  EXPECT_STREQ(action.pMessage->FormatName, "orderxml");
  EXPECT_EQ(core_.lookUps(), 0);
}

// One handler given trailers of other maps and formats in turn: each
// message is converted by its own trailer's map and renamed to its format.
TEST_F(ConversionExit, EachTrailerConvertsByItsOwnMapAndFormat) {
  // Filled by the first conversion, then used as input for the cases that turn XML into a record
  // and as the expected output of those that go the other way.
  std::string xml;
  {
    std::string data = kOrderRecord;
    PYLMSG_3 message = messageIn("ORDER", data);
    const std::vector<char> trailer = trailerFor(":ils:orderToXml", "orderxml");
    PYLSERVACT_2 action;
    ASSERT_EQ(receive(exit_, message, &trailer, workflow_, action), 1);
    xml = converted(action);
  }
  ASSERT_NE(xml.find("<id>ORD00042</id>"), std::string::npos) << xml;
  const struct {
    const char* map;
    const char* format;
    // Case three keeps the map of case two and changes only the format: the bytes must stay the
    // same while the name becomes ORDERXML2. A name remembered along with the map would fail
    // there.
    bool fromRecord;
  } cases[] = {
      {":ils:xmlToOrder", "ORDER", false},    {":ils:orderToXml", "orderxml", true},
      {":ils:orderToXml", "ORDERXML2", true}, {":ils:xmlToOrder", "ORDER", false},
      {":ils:xmlToOrder", "ORDER", false},
  };
  for (const auto& c : cases) {
    std::string data = c.fromRecord ? kOrderRecord : xml;
    PYLMSG_3 message = messageIn(c.fromRecord ? "ORDER" : "orderxml", data);
    const std::vector<char> trailer = trailerFor(c.map, c.format);
    PYLSERVACT_2 action;
    ASSERT_EQ(receive(exit_, message, &trailer, workflow_, action), 1) << c.map;
    // The expected output is the other form of the input, compared in full and not just searched
    // for the id.
    EXPECT_EQ(converted(action), c.fromRecord ? xml : kOrderRecord) << c.map << " " << c.format;
    ASSERT_NE(action.pMessage, nullptr);
    EXPECT_STREQ(action.pMessage->FormatName, c.format);
  }
  EXPECT_EQ(core_.lookUps(), 0);
}

// A damaged trailer is not an error. The exit falls back on the component's entry, which asks for
// "orderxml", and so arrives at the same conversion the trailer would have named.
TEST_F(ConversionExit, DamagedTrailersAreDecidedByTheCache) {
  std::vector<char> wrong = trailerFor(":ils:orderToXml", "orderxml");
  wrong[3] = 'X';
  std::vector<char> cut = trailerFor(":ils:orderToXml", "orderxml");
  // Leaves 30 of 49 bytes, so the block ends before the names it announces are complete.
  cut.resize(30);
  std::vector<char> longNames = trailerFor(":ils:orderToXml", "orderxml");
  longNames[11] = 0x7F;  // map length far past the end
  for (const std::vector<char>* trailer : {&wrong, &cut, &longNames}) {
    std::string data = kOrderRecord;
    PYLMSG_3 message = messageIn("ORDER", data);
    PYLSERVACT_2 action;
    ASSERT_EQ(receive(exit_, message, trailer, workflow_, action), 1);
    EXPECT_NE(converted(action).find("<id>ORD00042</id>"), std::string::npos);
  }
  // The component's entry was read at most once (the process's cache may
  // hold the decision from an earlier test); the others came from the cache.
  EXPECT_LE(core_.lookUps(), 1);
}

// No trailer at all differs from a damaged one: the message passes unconverted, although its
// component takes only "orderxml".
TEST_F(ConversionExit, NonNativeMessageWithoutTrailerPasses) {
  std::string data = kOrderRecord;
  PYLMSG_3 message = messageIn("ORDER", data);
  PYLSERVACT_2 action;
  EXPECT_EQ(receive(exit_, message, nullptr, workflow_, action), 1);
  EXPECT_EQ(action.Actions, 0u);
  EXPECT_EQ(core_.lookUps(), 0);
}

TEST_F(ConversionExit, NativeMessageIsDecidedForTheElementsComponent) {
  std::string data = kOrderRecord;
  PYLMSG_3 message = messageIn("ORDER", data);
  message.Status = PYLMSGSTATUS_NATIVE;
  // The map named here is not the one needed. The conversion below succeeds only if the exit
  // disregards the trailer of a native message.
  const std::vector<char> ignored = trailerFor(":ils:nosuch", "nothing");
  PYLSERVACT_2 action;
  ASSERT_EQ(receive(exit_, message, &ignored, workflow_, action), 1);
  // The search is not for the ILSORDERS of the workflow but for any name; the entry is found by
  // its element, ILSSERVER. As `core_` is new, the search must have been made in this test.
  EXPECT_EQ(core_.lastSearchName(), "cn=*");
  EXPECT_NE(converted(action).find("<id>ORD00042</id>"), std::string::npos);
}

TEST_F(ConversionExit, FailedConversionLeavesTheMessageAndRecordsTheError) {
  // The id is the one the other tests use; the letters after it are what the map cannot convert.
  std::string data = "ORD00042ABCDE";
  PYLMSG_3 message = messageIn("ORDER", data);
  const std::vector<char> trailer = trailerFor(":ils:orderToXml", "orderxml");
  PYLSERVACT_2 action;
  EXPECT_EQ(receive(exit_, message, &trailer, workflow_, action), 0);
  EXPECT_EQ(action.Actions, 0u);
  EXPECT_EQ(action.pMessage, nullptr);
  EXPECT_EQ(data, "ORD00042ABCDE");
  ASSERT_EQ(core_.errors().size(), 1u);
  // Only a non-zero code is required, so the test does not depend on which error the conversion
  // reports.
  EXPECT_NE(core_.errors()[0].returnCode, 0u);
}

TEST_F(ConversionExit, SendConvertsForTheFirstRoutesClient) {
  std::string data = "<?xml version=\"1.0\" ?>\n<ORDER><id>ORD00042</id><qty>12</qty></ORDER>";
  PYLMSG_3 message = messageIn("orderxml", data);
  // "$$Client" has no entry in the directory; the element ILSCLIENT has one, and it lists "ORDER".
  Workflow reply(PYL_APPTYPE_CLIENT, "ILSCLIENT", "$$Client", PYLWROUTE_RESTRICTED_MSGS);
  PYLSERVACT_2 action;
  ASSERT_EQ(send(exit_, message, reply, action), 1);
  EXPECT_EQ(converted(action), kOrderRecord);
  // The message leaves already converted, so it needs neither a trailer nor a request to skip the
  // transformation.
  EXPECT_FALSE(action.Actions & (PYLSACT_TRAILER | PYLSACT_NO_TRANSFORM));
  ASSERT_NE(action.pMessage, nullptr);
  EXPECT_STREQ(action.pMessage->FormatName, "ORDER");
}

TEST_F(ConversionExit, SendToANativeServerIsDecidedForItsComponent) {
  std::string data = kOrderRecord;
  PYLMSG_3 message = messageIn("ORDER", data);
  // The restricting flag alone is enough here. The routing exit sets no bits for native servers,
  // so this exit converts for them on the send.
  Workflow native(PYL_APPTYPE_NATIVE_SERVER, "ILSSERVER", "ILSORDERS", PYLWROUTE_RESTRICTED_MSGS);
  PYLSERVACT_2 action;
  ASSERT_EQ(send(exit_, message, native, action), 1);
  EXPECT_NE(converted(action).find("<id>ORD00042</id>"), std::string::npos);
  EXPECT_STREQ(action.pMessage->FormatName, "orderxml");
  Workflow open(PYL_APPTYPE_SERVER, "ILSSERVER", "ILSORDERS", PYLWROUTE_XML_CONVERSION);
  // An ordinary server that does not restrict its messages gets the record untouched, even though
  // its entry would call for XML.
  ASSERT_EQ(send(exit_, message, open, action), 1);
  EXPECT_EQ(action.Actions, 0u);
}

// Stands outside the fixtures because their TearDown expects term to succeed, and a refused init
// leaves no handler to end.
TEST(ConversionExitInit, BridgeIsRefused) {
  ils_core_test::ilsConfiguration();
  CoreDouble core;
  PYLXCTL control = core.control();
  const LoadedExit exit("zemilsc");
  PYLXINIT record{};
  record.Version = 5;
  record.ElementType = PYL_APPTYPE_BRIDGE;
  EXPECT_EQ(exit.slot<PYLXINITFUNC>(PYLXSLOT_INIT)(&control, &record, PYLXMODE_INSTANCE), 0);
  // Nothing was hung on the thread's anchor, so no term call is due.
  EXPECT_EQ(control.ThreadContext, 0u);
  const auto errors = core.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].returnCode, 20600u);
  // Line and function are those the exit itself reports with the error. Both are compared exactly,
  // the function name with its quotation marks.
  EXPECT_EQ(errors[0].line, 345);
  EXPECT_EQ(errors[0].function, "\"create\"");
  EXPECT_EQ(errors[0].text, "ZEMRC_CANNOT_LOAD_ILS\nCannot load the inline service on the Bridge.");
}

}  // namespace
