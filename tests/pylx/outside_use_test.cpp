// The server used from outside as a script may use it: one request put
// twice, binary data through a put and a get, a message of one kind handed
// where another is asked for, and a session released or disconnected
// before the messages it made, which stay readable and let the server go,
// and inline-service data carried by the method-4 test exit, which outlive
// the thread's last disconnect, with requests (the server's or the
// script's own), publications and subscriptions alike, and passed on from
// one put's results to the next request.
#include <string>
#include <vector>

#include "com_session_environment.h"
#include "oslayer/shared_library.h"

namespace pylx_test {
namespace {

using CanUnloadNow = HRESULT (*)();

std::string told(const com::ComScript& script) {
  const std::u16string& text = script.error().description;
  return std::string(text.begin(), text.end());
}

class ScriptClientUse : public ComSessions {
 protected:
  // A request for OmService holding bytes, in the directory's format, not
  // persistent.
  static com::ComScript binaryRequest(const std::vector<uint8_t>& bytes) {
    com::ComScript request = make(u"Vela.VelaClientRequest");
    EXPECT_EQ(request.put(u"ServiceName", com::Variant::ofText(u"OmService")), S_OK);
    EXPECT_EQ(request.call(u"SetMsgBuffer", {arrayOf(VT_UI1, bytes)}), S_OK);
    EXPECT_EQ(request.put(u"FormatName", com::Variant::ofText(u"OMREQ")), S_OK);
    EXPECT_EQ(request.put(u"Persistence", com::Variant::ofI4(0)), S_OK);
    return request;
  }

  // The next request waiting for the element; an invalid script when none
  // comes.
  static com::ComScript nextRequest(com::ComScript& element, int32_t waitMillis) {
    com::ComScript options = make(u"Vela.VelaGetOptions");
    EXPECT_EQ(options.put(u"WaitInterval", com::Variant::ofI4(waitMillis)), S_OK);
    com::Variant got;
    EXPECT_EQ(element.call(u"Get", {com::Variant::ofDispatch(options.object())}, &got), S_OK)
        << told(element);
    if (got.vt != VT_DISPATCH || !got.pdispVal) return com::ComScript();
    return com::ComScript(got.pdispVal);
  }
};

// A request of the script's own: it answers the request's interface and
// passes every call on to a request of the server, so the server reaches
// its state as any foreign object's, through DISPID 99 alone (the only
// member the server calls on an argument).
class ForwardingRequest : public IDispatch {
 public:
  explicit ForwardingRequest(IDispatch* inner) : inner_(inner) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IVelaClientRequest) {
      *out = static_cast<IDispatch*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the test's stack.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override {
    return inner_->GetTypeInfo(index, locale, out);
  }
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                        DISPID* ids) override {
    return inner_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exception, UINT* argError) override {
    return inner_->Invoke(id, iid, locale, flags, params, result, exception, argError);
  }

 private:
  IDispatch* inner_;
};

// With the method-4 test exit's client and elements in the directory, and
// every byte value to carry.
class InlineDataUse : public ScriptClientUse {
 protected:
  void SetUp() override {
    ScriptClientUse::SetUp();
    ASSERT_TRUE(environment.addEntries("ils_carrier.ldif"));
  }

  // A data object holding the bytes for the method-4 exit, of the user's
  // type.
  com::ComScript ilsData() const {
    com::ComScript data = make(u"Vela.VelaILSData");
    EXPECT_EQ(data.call(u"SetBuffer", {arrayOf(VT_UI1, bytes), com::Variant::ofI4(-1),
                                       com::Variant::ofI4(4), com::Variant::ofI4(2)}),
              S_OK);
    return data;
  }

  // A request for the exit's service that carries data.
  static com::ComScript requestCarrying(com::ComScript& data) {
    com::ComScript request = binaryRequest({1, 2, 3});
    EXPECT_EQ(request.put(u"ServiceName", com::Variant::ofText(u"OmIlsService")), S_OK);
    EXPECT_EQ(request.put(u"ILSData", com::Variant::ofDispatch(data.object())), S_OK);
    return request;
  }

  // The method-4 data that held reads are the bytes.
  void holdsTheBytes(com::ComScript held) const {
    ASSERT_TRUE(held.valid());
    int32_t length = -1;
    com::Variant lengthRef, back;
    lengthRef.vt = VT_BYREF | VT_INT;
    lengthRef.pintVal = &length;
    ASSERT_EQ(held.call(u"GetBuffer", {lengthRef, com::Variant::ofI4(4)}, &back), S_OK);
    EXPECT_EQ(length, static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(bytesOf(back), bytes);
  }

  const std::vector<uint8_t> bytes = everyByte();
};

TEST_F(ScriptClientUse, ARequestPutTwiceArrivesTwiceWholeWithEveryByteValue) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript element = connected(u"Vela.VelaBusinessElement", u"OmServer");
  const std::vector<uint8_t> bytes = everyByte();
  com::ComScript request = binaryRequest(bytes);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(client.call(u"Put", {com::Variant::ofDispatch(request.object())}), S_OK)
        << round << ": " << told(client);
    ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
  }
  for (int round = 0; round < 2; ++round) {
    com::ComScript received = nextRequest(element, 20000);
    ASSERT_TRUE(received.valid()) << round;
    EXPECT_EQ(body(received), bytes) << round;
  }
  EXPECT_FALSE(nextRequest(element, 0).valid()) << "no third";
  EXPECT_EQ(element.call(u"CommitLocal", {}), S_OK);
}

// A message of another kind is refused as an argument, and nothing is
// sent.
TEST_F(ScriptClientUse, AMessageOfAnotherKindIsRefusedAndNothingGoes) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript element = connected(u"Vela.VelaBusinessElement", u"OmServer");
  putRequest(client);
  com::ComScript received = nextRequest(element, 20000);
  ASSERT_TRUE(received.valid());
  ASSERT_EQ(element.call(u"CommitLocal", {}), S_OK);
  com::ComScript storable = make(u"Vela.VelaStorable");
  com::ComScript request = binaryRequest(everyByte());
  struct Case {
    const char* what;
    com::ComScript* session;
    const char16_t* member;
    IDispatch* argument;
  };
  const Case cases[] = {
      {"a received request to the client", &client, u"Put", received.object()},
      {"a storable to the client", &client, u"Put", storable.object()},
      {"a client request to the element", &element, u"Put", request.object()},
      {"a received request to the element", &element, u"Put", received.object()},
      {"a client request to interpret", &element, u"InterpretMessage", request.object()},
  };
  for (const Case& c : cases) {
    const HRESULT hr = c.session->call(c.member, {com::Variant::ofDispatch(c.argument)});
    EXPECT_TRUE(FAILED(hr)) << c.what << ": " << std::hex << hr;
  }
  EXPECT_FALSE(nextRequest(element, 0).valid());
}

// Released first, a session leaves the messages it made readable, and once
// they go the server may unload; a disconnected one the same.
TEST_F(ScriptClientUse, MessagesOutliveTheirSessionAndThenLetTheServerGo) {
  osl::SharedLibrary server;
  ASSERT_TRUE(server.load("pylx")) << server.error();
  auto canUnload = reinterpret_cast<CanUnloadNow>(server.symbol("DllCanUnloadNow"));
  ASSERT_NE(canUnload, nullptr);
  const std::vector<uint8_t> bytes = everyByte();
  for (bool disconnectFirst : {false, true}) {
    {
      com::ComScript received;
      {
        com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
        com::ComScript element = connected(u"Vela.VelaBusinessElement", u"OmServer");
        com::ComScript request = binaryRequest(bytes);
        ASSERT_EQ(client.call(u"Put", {com::Variant::ofDispatch(request.object())}), S_OK)
            << told(client);
        ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
        received = nextRequest(element, 20000);
        ASSERT_TRUE(received.valid());
        ASSERT_EQ(element.call(u"CommitLocal", {}), S_OK);
        if (disconnectFirst) {
          ASSERT_EQ(element.call(u"Disconnect", {}), S_OK) << told(element);
          ASSERT_EQ(client.call(u"Disconnect", {}), S_OK) << told(client);
        }
      }
      EXPECT_EQ(body(received), bytes) << disconnectFirst;
      com::Variant theme;
      EXPECT_EQ(received.get(u"Theme", &theme), S_OK) << disconnectFirst;
    }
    EXPECT_EQ(canUnload(), S_OK) << disconnectFirst;
  }
}

// Inline-service data of every byte value set on a request reach the
// element's request through the method-4 test exit, which hands them back
// to the put too: the script's request, written back with the put's
// results, reads them. The thread's last disconnect takes the messaging
// layer's blocks: the received request's data and the request's stay
// readable, and the script's own data object keeps what it was set to, for
// the next connect given it.
TEST_F(InlineDataUse, InlineDataOfEveryByteValueReachTheElementAndOutliveTheirSessions) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmIlsClient");
  com::ComScript element = connected(u"Vela.VelaBusinessElement", u"OmIlsServer");
  com::ComScript sent = ilsData();
  com::ComScript request = requestCarrying(sent);
  ASSERT_EQ(client.call(u"Put", {com::Variant::ofDispatch(request.object())}), S_OK)
      << told(client);
  ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
  com::ComScript received = nextRequest(element, 20000);
  ASSERT_TRUE(received.valid());
  ASSERT_EQ(element.call(u"CommitLocal", {}), S_OK);
  com::ComScript data = getObject(received, u"ILSData");
  com::ComScript answered = getObject(request, u"ILSData");
  for (com::ComScript* held : {&data, &answered}) holdsTheBytes(*held);
  ASSERT_EQ(element.call(u"Disconnect", {}), S_OK) << told(element);
  ASSERT_EQ(client.call(u"Disconnect", {}), S_OK) << told(client);
  com::ComScript answeredAfter = getObject(request, u"ILSData");
  for (com::ComScript* held : {&data, &answered, &answeredAfter, &sent}) holdsTheBytes(*held);
  com::ComScript again = make(u"Vela.VelaClient");
  EXPECT_EQ(again.call(u"Connect", {com::Variant::ofText(u"OmIlsClient"), com::Variant::ofI4(0),
                                    com::Variant::missing(), com::Variant::ofText(u""),
                                    com::Variant::ofDispatch(sent.object())}),
            S_OK)
      << told(again);
}

// Publications and subscriptions go to the native server with
// inline-service data, which the method-4 test exit hands back to each
// send: the script's object, written back with the call's results, reads
// them, and still does after the thread's last disconnect.
TEST_F(InlineDataUse, PublicationsAndSubscriptionsReadTheInlineDataTheirSendsReturned) {
  com::ComScript broker = connected(u"Vela.VelaBusinessElement", u"OmIlsBroker");
  com::ComScript client = connected(u"Vela.VelaClient", u"OmIlsClient");
  com::ComScript sent = ilsData();
  com::ComScript subject = make(u"Vela.VelaSubject");
  ASSERT_EQ(subject.put(u"Subject", com::Variant::ofText(u"ils/news")), S_OK);
  struct Case {
    const char16_t* progId;
    const char16_t* member;
  };
  const Case cases[] = {
      {u"Vela.VelaPublication", u"Publish"},
      {u"Vela.VelaSubscription", u"Subscribe"},
      {u"Vela.VelaSubscription", u"RequestUpdates"},
      {u"Vela.VelaSubscription", u"Unsubscribe"},
      {u"Vela.VelaSubscription", u"UnsubscribeAll"},
      {u"Vela.VelaPublication", u"DeletePublication"},
  };
  std::vector<com::ComScript> messages;
  for (const Case& c : cases) {
    const std::u16string member = c.member;
    SCOPED_TRACE(std::string(member.begin(), member.end()));
    com::ComScript message = make(c.progId);
    ASSERT_EQ(message.put(u"ServiceName", com::Variant::ofText(u"OmIlsPubSub")), S_OK);
    ASSERT_EQ(message.put(u"Persistence", com::Variant::ofI4(0)), S_OK);
    ASSERT_EQ(message.put(u"Subject", com::Variant::ofDispatch(subject.object())), S_OK);
    ASSERT_EQ(message.put(u"ILSData", com::Variant::ofDispatch(sent.object())), S_OK);
    if (member == u"Publish") {
      ASSERT_EQ(message.call(u"SetMsgBuffer", {arrayOf(VT_UI1, bytes)}), S_OK);
      ASSERT_EQ(message.put(u"FormatName", com::Variant::ofText(u"OMREQ")), S_OK);
    }
    ASSERT_EQ(client.call(c.member, {com::Variant::ofDispatch(message.object())}), S_OK)
        << told(client);
    ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
    holdsTheBytes(getObject(message, u"ILSData"));
    messages.push_back(message);
  }
  ASSERT_EQ(client.call(u"Disconnect", {}), S_OK) << told(client);
  ASSERT_EQ(broker.call(u"Disconnect", {}), S_OK) << told(broker);
  for (com::ComScript& message : messages) holdsTheBytes(getObject(message, u"ILSData"));
}

// A request of the script's own, put with inline-service data, has the
// put's results written back through DISPID 99: the server's request it
// passes them on to reads the data the put returned, after the put's own
// message went.
TEST_F(InlineDataUse, ARequestOfTheScriptsOwnPassesTheReturnedInlineDataOn) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmIlsClient");
  com::ComScript element = connected(u"Vela.VelaBusinessElement", u"OmIlsServer");
  com::ComScript sent = ilsData();
  com::ComScript inner = requestCarrying(sent);
  ForwardingRequest request(inner.object());
  ASSERT_EQ(client.call(u"Put", {com::Variant::ofDispatch(&request)}), S_OK) << told(client);
  ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
  holdsTheBytes(getObject(inner, u"ILSData"));
  ASSERT_EQ(client.call(u"Disconnect", {}), S_OK) << told(client);
  holdsTheBytes(getObject(inner, u"ILSData"));
}

// The inline-service data a put returned, set on another request (the
// server's or the script's own), go with that request's put after the
// first request kept them and the layer's block behind their handle went:
// the exit carries them to the element and hands them back again.
TEST_F(InlineDataUse, TheInlineDataAPutReturnedGoOnWithAnotherRequest) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmIlsClient");
  com::ComScript element = connected(u"Vela.VelaBusinessElement", u"OmIlsServer");
  for (const bool forwarded : {false, true}) {
    SCOPED_TRACE(forwarded ? "the script's own request" : "the server's request");
    com::ComScript sent = ilsData();
    com::ComScript first = requestCarrying(sent);
    ASSERT_EQ(client.call(u"Put", {com::Variant::ofDispatch(first.object())}), S_OK)
        << told(client);
    ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
    com::ComScript returned = getObject(first, u"ILSData");
    holdsTheBytes(returned);
    com::ComScript inner = requestCarrying(returned);
    ForwardingRequest forwarding(inner.object());
    IDispatch* second = forwarded ? static_cast<IDispatch*>(&forwarding) : inner.object();
    ASSERT_EQ(client.call(u"Put", {com::Variant::ofDispatch(second)}), S_OK) << told(client);
    ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
    holdsTheBytes(getObject(inner, u"ILSData"));
    for (int round = 0; round < 2; ++round) {
      com::ComScript received = nextRequest(element, 20000);
      ASSERT_TRUE(received.valid()) << round;
      holdsTheBytes(getObject(received, u"ILSData"));
    }
    ASSERT_EQ(element.call(u"CommitLocal", {}), S_OK);
  }
}

}  // namespace
}  // namespace pylx_test
