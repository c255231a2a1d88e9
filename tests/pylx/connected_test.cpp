// Sessions connected through the COM server in the test process: storage
// queues reached through a session, directory look-ups in the LDIF
// directory, theme operations on the theme a put made, and gets that find
// nothing.
#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/safearray.h"
#include "com_session_environment.h"

namespace pylx_test {
namespace {

using Connected = ComSessions;

constexpr int32_t kInOutNoUnitOfWork = 1 | 2 | 8;

std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// A message's state: version, timestamp (2), type, status, then the ids.
constexpr LONG kStateMsgId = 5;

// The bytes of a byte-vector element of an object's DISPID 99 state.
std::vector<int32_t> stateField(com::ComScript& object, LONG index) {
  com::Variant state, element;
  std::vector<com::Variant> none;
  EXPECT_EQ(object.invoke(99, DISPATCH_PROPERTYGET, none, &state), S_OK);
  EXPECT_EQ(SafeArrayGetElement(state.parray, &index, element.put()), S_OK);
  std::vector<int32_t> bytes;
  LONG upper = -1;
  SafeArrayGetUBound(element.parray, 1, &upper);
  for (LONG i = 0; i <= upper; ++i) {
    uint8_t byte = 0;
    SafeArrayGetElement(element.parray, &i, &byte);
    bytes.push_back(byte);
  }
  return bytes;
}

TEST_F(Connected, AStorageQueueStoresRetrievesAndOutlivesTheSessionObject) {
  com::ComScript queue = make(u"Vela.VelaStorageQueue");
  {
    com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
    // The old name, late-bound, is Open.
    ASSERT_EQ(queue.call(u"ClientOpen",
                         {com::Variant::ofDispatch(client.object()),
                          com::Variant::ofText(u"OMKEEP"), com::Variant::ofI4(kInOutNoUnitOfWork)}),
              S_OK)
        << narrow(queue.error().description);
  }
  // The script let go of the client; the queue's session lives on.
  ASSERT_EQ(getI4(queue, u"IsOpen"), -1);
  com::ComScript storable = make(u"Vela.VelaStorable");
  ASSERT_EQ(storable.call(u"SetMsgBuffer", {com::Variant::ofText(u"abc")}), S_OK);
  const std::vector<int32_t> blank(24, 0);
  EXPECT_EQ(stateField(storable, kStateMsgId), blank);
  com::ComScript store = outsideUnitOfWork(u"Vela.VelaStoreOptions");
  ASSERT_EQ(queue.call(u"Store", {com::Variant::ofDispatch(storable.object()),
                                  com::Variant::ofDispatch(store.object())}),
            S_OK)
      << narrow(queue.error().description);
  EXPECT_NE(stateField(storable, kStateMsgId), blank) << "the store's state is written back";
  com::ComScript retrieve = outsideUnitOfWork(u"Vela.VelaRetrieveOptions");
  ASSERT_EQ(retrieve.put(u"WaitInterval", com::Variant::ofI4(0)), S_OK);
  com::Variant got;
  ASSERT_EQ(queue.call(u"Retrieve", {com::Variant::ofDispatch(retrieve.object())}, &got), S_OK)
      << narrow(queue.error().description);
  ASSERT_EQ(got.vt, VT_DISPATCH);
  ASSERT_NE(got.pdispVal, nullptr);
  com::ComScript kept(got.pdispVal);
  EXPECT_EQ(getText(kept, u"MsgBufferAsString"), u"abc");
  // Nothing more waits: S_OK and Nothing.
  com::Variant none;
  ASSERT_EQ(queue.call(u"Retrieve", {com::Variant::ofDispatch(retrieve.object())}, &none), S_OK);
  EXPECT_TRUE(none.vt == VT_EMPTY || (none.vt == VT_DISPATCH && !none.pdispVal));
  // Options of another kind are refused.
  EXPECT_EQ(queue.call(u"Retrieve", {com::Variant::ofDispatch(store.object())}, &none),
            E_INVALIDARG);
  EXPECT_EQ(queue.call(u"Close", {}), S_OK);
  EXPECT_EQ(getI4(queue, u"IsOpen"), 0);
  EXPECT_EQ(getText(kept, u"MsgBufferAsString"), u"abc") << "the storable keeps its queue";
}

TEST_F(Connected, ADirectoryLookupHandsOutItems) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript agent = make(u"Vela.VelaDirectoryAgent");
  ASSERT_EQ(
      agent.call(u"ClientLookup", {com::Variant::ofDispatch(client.object()),
                                   com::Variant::ofText(u"dc=Client,dc=Vela,o=demo"),
                                   com::Variant::ofText(u"cn=OmClient"), com::Variant::ofI4(2)}),
      S_OK)
      << narrow(agent.error().description);
  EXPECT_EQ(getI4(agent, u"Matches"), 1);
  com::ComScript item = callObject(agent, u"Item", {com::Variant::ofI4(0)});
  EXPECT_EQ(narrow(getText(item, u"DN")), "cn=OmClient,dc=Client,dc=Vela,o=demo");
  com::Variant cn;
  ASSERT_EQ(item.get(u"AttributeValue", &cn, {com::Variant::ofText(u"cn")}), S_OK);
  EXPECT_EQ(com::bstrView(cn.bstrVal), u"OmClient");
  com::Variant beyond;
  ASSERT_EQ(agent.call(u"Item", {com::Variant::ofI4(5)}, &beyond), S_OK);
  EXPECT_TRUE(beyond.vt == VT_EMPTY || (beyond.vt == VT_DISPATCH && !beyond.pdispVal));
}

class ConnectedThemes : public Connected {
 protected:
  void SetUp() override {
    Connected::SetUp();
    client = connected(u"Vela.VelaClient", u"OmClient");
    element = connected(u"Vela.VelaBusinessElement", u"OmServer");
    service = make(u"Vela.VelaBusinessService");
    ASSERT_EQ(service.put(u"Name", com::Variant::ofText(u"OmService")), S_OK);
  }
  // The theme of a fresh request as the element received it, which carries
  // the workflow.
  int32_t newTheme() {
    com::ComScript request = make(u"Vela.VelaClientRequest");
    EXPECT_EQ(request.put(u"ServiceName", com::Variant::ofText(u"OmService")), S_OK);
    EXPECT_EQ(request.call(u"SetMsgBuffer", {com::Variant::ofText(u"ping")}), S_OK);
    EXPECT_EQ(request.put(u"FormatName", com::Variant::ofText(u"OMREQ")), S_OK);
    EXPECT_EQ(request.put(u"Persistence", com::Variant::ofI4(0)), S_OK);
    EXPECT_EQ(client.call(u"Put", {com::Variant::ofDispatch(request.object())}), S_OK)
        << narrow(client.error().description);
    EXPECT_EQ(client.call(u"CommitLocal", {}), S_OK);
    com::ComScript options = make(u"Vela.VelaGetOptions");
    EXPECT_EQ(options.put(u"WaitInterval", com::Variant::ofI4(20000)), S_OK);
    com::Variant got;
    EXPECT_EQ(element.call(u"Get", {com::Variant::ofDispatch(options.object())}, &got), S_OK)
        << narrow(element.error().description);
    if (got.vt != VT_DISPATCH || !got.pdispVal) return 0;
    com::ComScript received(got.pdispVal);
    EXPECT_EQ(element.call(u"CommitLocal", {}), S_OK);
    return getI4(received, u"Theme");
  }

  com::ComScript client;
  com::ComScript element;
  com::ComScript service;
};

TEST_F(ConnectedThemes, InsertWorkflowClosesTheSourceOnlyWhenCloseThemeIsLeftOut) {
  struct Case {
    const char* what;
    std::vector<com::Variant> close;
    bool sourceZeroed;
  };
  const Case cases[] = {
      {"left out", {}, true},
      {"1", {boolOf(1)}, false},
      {"0", {boolOf(VARIANT_FALSE)}, false},
  };
  for (const Case& c : cases) {
    int32_t source = newTheme();
    ASSERT_NE(source, 0);
    const int32_t before = source;
    com::Variant sourceRef;
    sourceRef.vt = VT_BYREF | VT_I4;
    sourceRef.plVal = &source;
    std::vector<com::Variant> args = {sourceRef, com::Variant::ofDispatch(service.object())};
    args.insert(args.end(), c.close.begin(), c.close.end());
    com::Variant made;
    ASSERT_EQ(element.call(u"InsertWorkflow", args, &made), S_OK)
        << c.what << ": " << narrow(element.error().description);
    EXPECT_NE(made.lVal, 0) << c.what;
    EXPECT_EQ(source, c.sourceZeroed ? 0 : before) << c.what;
    com::ComScript info = callObject(element, u"QueryTheme", {com::Variant::ofI4(made.lVal)});
    com::Variant id;
    ASSERT_EQ(info.get(u"ThemeId", &id), S_OK);
    EXPECT_EQ(element.call(u"CloseTheme", {com::Variant::ofI4(made.lVal)}), S_OK);
    if (!c.sourceZeroed) {
      EXPECT_EQ(element.call(u"CloseTheme", {com::Variant::ofI4(before)}), S_OK);
    }
  }
}

// Taken before a success, an error object keeps the failure it showed.
TEST_F(Connected, AnErrorObjectTakenBeforeASuccessKeepsItsError) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  EXPECT_EQ(client.call(u"CloseTheme", {com::Variant::ofI4(12345)}),
            static_cast<HRESULT>(0x8004000A));
  com::ComScript taken = getObject(client, u"Error");
  ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
  EXPECT_EQ(getI4(client, u"AnyError"), 0);
  EXPECT_EQ(getI4(taken, u"AnyError"), -1);
  com::Variant full, compact;
  ASSERT_EQ(taken.get(u"ErrorText", &full, {com::Variant::ofI4(0)}), S_OK);
  ASSERT_EQ(taken.get(u"ErrorText", &compact, {com::Variant::ofI4(0), com::Variant::ofI4(0)}),
            S_OK);
  EXPECT_NE(narrow(com::bstrView(full.bstrVal)).find("Cannot close"), std::string::npos);
  EXPECT_LT(com::bstrView(compact.bstrVal).size(), com::bstrView(full.bstrVal).size());
}

// A request goes out with a subject text (the core then refuses pub/sub to
// a server that is not native); without one it never leaves.
TEST_F(Connected, PublishingARequestNeedsASubject) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript request = make(u"Vela.VelaClientRequest");
  ASSERT_EQ(request.put(u"ServiceName", com::Variant::ofText(u"OmService")), S_OK);
  ASSERT_EQ(request.call(u"SetMsgBuffer", {com::Variant::ofText(u"news")}), S_OK);
  EXPECT_EQ(client.call(u"Publish", {com::Variant::ofDispatch(request.object())}), E_INVALIDARG);
  EXPECT_EQ(getI4(client, u"AnyError"), 0);
  EXPECT_EQ(client.call(u"Publish", {com::Variant::ofDispatch(request.object()),
                                     com::Variant::ofText(u"news")}),
            static_cast<HRESULT>(0x80040042));
  EXPECT_NE(narrow(client.error().description).find("PubSub"), std::string::npos);
}

TEST_F(Connected, GetsThatFindNothingGiveNothingAndNoError) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript element = connected(u"Vela.VelaBusinessElement", u"OmServer");
  for (com::ComScript* session : {&client, &element}) {
    com::ComScript options = make(u"Vela.VelaGetOptions");
    ASSERT_EQ(options.put(u"WaitInterval", com::Variant::ofI4(0)), S_OK);
    com::Variant got;
    ASSERT_EQ(session->call(u"Get", {com::Variant::ofDispatch(options.object())}, &got), S_OK)
        << narrow(session->error().description);
    EXPECT_TRUE(got.vt == VT_EMPTY || (got.vt == VT_DISPATCH && !got.pdispVal));
    EXPECT_EQ(getI4(*session, u"AnyError"), 0);
  }
  EXPECT_EQ(getI4(element, u"IsTermIndicator"), 0);
}

}  // namespace
}  // namespace pylx_test
