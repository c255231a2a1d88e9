// Sessions connected through the COM server in the test process: storage
// queues reached through a session, directory look-ups in the LDIF
// directory, theme operations on the theme a put made, and gets that find
// nothing.
#include <filesystem>
#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/safearray.h"
#include "com_session_environment.h"

namespace pylx_test {
namespace {

using Connected = ComSessions;

// The bits add up to 11. The queue is opened once with this value and then serves both Store and
// Retrieve, so the value has to allow both directions.
constexpr int32_t kInOutNoUnitOfWork = 1 | 2 | 8;

// Cuts each UTF-16 unit down to one char, which keeps ASCII text intact and garbles anything else.
// That is enough for failure messages and for the ASCII texts compared here.
std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// A message's state: version, timestamp (2), type, status, then the ids.
constexpr LONG kStateMsgId = 5;

// The bytes of a byte-vector element of an object's DISPID 99 state.
std::vector<int32_t> stateField(com::ComScript& object, LONG index) {
  // The state is a SAFEARRAY of variants, and index counts its elements from 0.
  // SafeArrayGetElement copies the chosen element out, so element holds a byte array of its own
  // beside the one in state.
  com::Variant state, element;
  std::vector<com::Variant> none;
  EXPECT_EQ(object.invoke(99, DISPATCH_PROPERTYGET, none, &state), S_OK);
  EXPECT_EQ(SafeArrayGetElement(state.parray, &index, element.put()), S_OK);
  std::vector<int32_t> bytes;
  // Starting at -1 makes the loop below run zero times when the bound can't be read, so the caller
  // gets an empty vector. A 24-byte id has the upper bound 23 and gives 24 values.
  LONG upper = -1;
  SafeArrayGetUBound(element.parray, 1, &upper);
  for (LONG i = 0; i <= upper; ++i) {
    uint8_t byte = 0;
    SafeArrayGetElement(element.parray, &i, &byte);
    bytes.push_back(byte);
  }
  return bytes;
}

// Stores and retrieves a small and a large message over one queue whose client object is already
// gone, then checks the empty queue, options of the wrong kind, and a storable that is read after
// Close.
TEST_F(Connected, AStorageQueueStoresRetrievesAndOutlivesTheSessionObject) {
  // Declared outside the inner block because it must survive the client, which is released at the
  // block's closing brace.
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
  // A storable that was not stored yet reports an id of 24 zero bytes. The check before the store
  // shows that the later difference comes from the store itself.
  const std::vector<int32_t> blank(24, 0);
  EXPECT_EQ(stateField(storable, kStateMsgId), blank);
  // This test commits nothing, so each store has to take effect at once for the following Retrieve
  // to find its message. The same object serves the large store and later stands in as options of
  // the wrong kind.
  com::ComScript store = outsideUnitOfWork(u"Vela.VelaStoreOptions");
  ASSERT_EQ(queue.call(u"Store", {com::Variant::ofDispatch(storable.object()),
                                  com::Variant::ofDispatch(store.object())}),
            S_OK)
      << narrow(queue.error().description);
  EXPECT_NE(stateField(storable, kStateMsgId), blank) << "the store's state is written back";
  com::ComScript retrieve = outsideUnitOfWork(u"Vela.VelaRetrieveOptions");
  // With no wait, the last Retrieve returns at once from the empty queue. The earlier ones need no
  // wait because their message is already stored.
  ASSERT_EQ(retrieve.put(u"WaitInterval", com::Variant::ofI4(0)), S_OK);
  com::Variant got;
  ASSERT_EQ(queue.call(u"Retrieve", {com::Variant::ofDispatch(retrieve.object())}, &got), S_OK)
      << narrow(queue.error().description);
  // Both checks are fatal because the next statement wraps the pointer: a result without an object
  // must end the test here.
  ASSERT_EQ(got.vt, VT_DISPATCH);
  ASSERT_NE(got.pdispVal, nullptr);
  com::ComScript kept(got.pdispVal);
  EXPECT_EQ(getText(kept, u"MsgBufferAsString"), u"abc");
  // A retrieve that succeeds leaves no failure-trace dump, also for a
  // message of 200 KiB.
  EXPECT_TRUE(std::filesystem::is_empty(environment.home() + "/ffdc"));
  std::u16string large(200 * 1024, u'a');
  // Replaces the fill with a repeating run of 23 letters: index 22 gives w, index 23 gives a
  // again, and the last index, 204799, gives h. Because 23 shares no factor with a power of two, a
  // lost or doubled block of, say, 4096 characters shifts the pattern and shows up in the
  // comparison.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char16_t>(u'a' + i % 23);
  com::ComScript big = make(u"Vela.VelaStorable");
  ASSERT_EQ(big.call(u"SetMsgBuffer", {com::Variant::ofText(large)}), S_OK);
  ASSERT_EQ(queue.call(u"Store", {com::Variant::ofDispatch(big.object()),
                                  com::Variant::ofDispatch(store.object())}),
            S_OK)
      << narrow(queue.error().description);
  com::Variant gotLarge;
  ASSERT_EQ(queue.call(u"Retrieve", {com::Variant::ofDispatch(retrieve.object())}, &gotLarge), S_OK)
      << narrow(queue.error().description);
  ASSERT_EQ(gotLarge.vt, VT_DISPATCH);
  ASSERT_NE(gotLarge.pdispVal, nullptr);
  com::ComScript keptLarge(gotLarge.pdispVal);
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of 204800 characters.
  EXPECT_TRUE(getText(keptLarge, u"MsgBufferAsString") == large);
  EXPECT_TRUE(std::filesystem::is_empty(environment.home() + "/ffdc"));
  // Nothing more waits: S_OK and Nothing.
  com::Variant none;
  ASSERT_EQ(queue.call(u"Retrieve", {com::Variant::ofDispatch(retrieve.object())}, &none), S_OK);
  EXPECT_TRUE(none.vt == VT_EMPTY || (none.vt == VT_DISPATCH && !none.pdispVal));
  // Options of another kind are refused.
  EXPECT_EQ(queue.call(u"Retrieve", {com::Variant::ofDispatch(store.object())}, &none),
            E_INVALIDARG);
  EXPECT_EQ(queue.call(u"Close", {}), S_OK);
  // A boolean property read as an I4 gives -1 for true, as VARIANT_TRUE is, and 0 for false.
  EXPECT_EQ(getI4(queue, u"IsOpen"), 0);
  EXPECT_EQ(getText(kept, u"MsgBufferAsString"), u"abc") << "the storable keeps its queue";
}

// Looks up an entry through the client's session and reads its name and one attribute from the
// item handed out.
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
  // Items count from 0, so with one match index 0 is the last valid one. Index 5, asked for
  // further down, lies beyond it and gives S_OK without an object instead of an error.
  com::ComScript item = callObject(agent, u"Item", {com::Variant::ofI4(0)});
  EXPECT_EQ(narrow(getText(item, u"DN")), "cn=OmClient,dc=Client,dc=Vela,o=demo");
  com::Variant cn;
  ASSERT_EQ(item.get(u"AttributeValue", &cn, {com::Variant::ofText(u"cn")}), S_OK);
  EXPECT_EQ(com::bstrView(cn.bstrVal), u"OmClient");
  com::Variant beyond;
  ASSERT_EQ(agent.call(u"Item", {com::Variant::ofI4(5)}, &beyond), S_OK);
  EXPECT_TRUE(beyond.vt == VT_EMPTY || (beyond.vt == VT_DISPATCH && !beyond.pdispVal));
}

// Follows Matches from 0 to 1 and back to 0 without a second look-up: the agent's own result list
// changes with what it stores and deletes.
TEST_F(Connected, ADirectoryItemIsStoredOnceAndDeleted) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript agent = make(u"Vela.VelaDirectoryAgent");
  // Has to come first although it finds nothing: it is the one call here that hands the agent a
  // connected client, as StoreItem and DeleteItem take just an item or a DN.
  ASSERT_EQ(agent.call(u"Lookup", {com::Variant::ofDispatch(client.object()),
                                   com::Variant::ofText(u"dc=Client,dc=Vela,o=demo"),
                                   com::Variant::ofText(u"cn=OmExtra"), com::Variant::ofI4(2)}),
            S_OK);
  EXPECT_EQ(getI4(agent, u"Matches"), 0);
  const std::u16string dn = u"cn=OmExtra,dc=Client,dc=Vela,o=demo";
  com::ComScript item = make(u"Vela.VelaDirectoryItem");
  ASSERT_EQ(item.put(u"DN", com::Variant::ofText(dn)), S_OK);
  // Class template deduction turns the literals into pointers, so the three pairs have one type
  // despite their different lengths, as a braced list in a range-for requires. The cn value
  // repeats the first part of the DN.
  for (const auto& [name, value] :
       {std::pair{u"objectclass", u"Client"}, std::pair{u"cn", u"OmExtra"},
        std::pair{u"subnet", u"OMNET@MQSeries"}})
    ASSERT_EQ(item.call(u"AddAttribute", {com::Variant::ofText(name), com::Variant::ofText(value)}),
              S_OK);
  // This flag is what makes the second StoreItem of the same item fail.
  ASSERT_EQ(item.put(u"ItemMustNotExist", boolOf(VARIANT_TRUE)), S_OK);
  ASSERT_EQ(agent.call(u"StoreItem", {com::Variant::ofDispatch(item.object())}), S_OK)
      << narrow(agent.error().description);
  const HRESULT again = agent.call(u"StoreItem", {com::Variant::ofDispatch(item.object())});
  // Checks the upper half alone, a failure of the interface facility, and leaves the reason in the
  // lower 16 bits open: 0x8004000A, for example, would pass as 0x80040000. The cast to unsigned
  // keeps the sign of the HRESULT out of the comparison.
  EXPECT_EQ(static_cast<uint32_t>(again) & 0xFFFF0000u, 0x80040000u) << "must not exist";
  // The error names the versioned ProgID, although the object was made by the name without a
  // version.
  EXPECT_EQ(agent.error().source, u"Vela.VelaDirectoryAgent.1");
  EXPECT_EQ(agent.error().guid, IID_IVelaDirectoryAgent);
  // The first store added the item to the matches, and the refused one must not add it again.
  EXPECT_EQ(getI4(agent, u"Matches"), 1);
  ASSERT_EQ(agent.call(u"DeleteItem", {com::Variant::ofText(dn)}), S_OK)
      << narrow(agent.error().description);
  EXPECT_EQ(getI4(agent, u"Matches"), 0);
}

// Gives each test a connected client and element of its own, and the service object that
// InsertWorkflow takes. Themes come from real traffic between the two sessions through newTheme.
class ConnectedThemes : public Connected {
 protected:
  // The base set-up runs first, before any object is made. When the fatal check fails here, the
  // test body does not run.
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
    // The client puts and commits a request, and the element then waits up to 20 seconds for it.
    // The checks are not fatal because a function that returns a value can't use ASSERT, so 0
    // reports a missing request and the callers test for it.
    putRequest(client);
    com::ComScript options = make(u"Vela.VelaGetOptions");
    EXPECT_EQ(options.put(u"WaitInterval", com::Variant::ofI4(20000)), S_OK);
    com::Variant got;
    EXPECT_EQ(element.call(u"Get", {com::Variant::ofDispatch(options.object())}, &got), S_OK)
        << narrow(element.error().description);
    if (got.vt != VT_DISPATCH || !got.pdispVal) return 0;
    com::ComScript received(got.pdispVal);
    // Commits the get, so the request is gone from the queue and the next call of newTheme
    // receives its own.
    EXPECT_EQ(element.call(u"CommitLocal", {}), S_OK);
    // The number stays usable after the received object is released at this return. A caller that
    // wants the theme closed has to call CloseTheme for it.
    return getI4(received, u"Theme");
  }

  com::ComScript client;
  com::ComScript element;
  com::ComScript service;
};

TEST_F(ConnectedThemes, InsertWorkflowClosesTheSourceOnlyWhenCloseThemeIsLeftOut) {
  struct Case {
    const char* what;
    // The trailing arguments of the call, either none or one.
    std::vector<com::Variant> close;
    bool sourceZeroed;
  };
  // The case "1" passes a boolean of 1, which differs from VARIANT_TRUE (-1). It is expected to
  // leave the source open, just as 0 does.
  const Case cases[] = {
      {"left out", {}, true},
      {"1", {boolOf(1)}, false},
      {"0", {boolOf(VARIANT_FALSE)}, false},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh theme, since the first case closes the one it is given.
    int32_t source = newTheme();
    ASSERT_NE(source, 0);
    // Keeps the number, because the call may overwrite source with 0 through the reference.
    const int32_t before = source;
    com::Variant sourceRef;
    // By reference, so the server writes its result straight into the local variable, which must
    // stay alive during the call.
    sourceRef.vt = VT_BYREF | VT_I4;
    sourceRef.plVal = &source;
    std::vector<com::Variant> args = {sourceRef, com::Variant::ofDispatch(service.object())};
    // An empty list appends nothing, so the first case passes two arguments and not a third one
    // marked as missing.
    args.insert(args.end(), c.close.begin(), c.close.end());
    com::Variant made;
    ASSERT_EQ(element.call(u"InsertWorkflow", args, &made), S_OK)
        << c.what << ": " << narrow(element.error().description);
    EXPECT_NE(made.lVal, 0) << c.what;
    EXPECT_EQ(source, c.sourceZeroed ? 0 : before) << c.what;
    // Querying the returned theme shows that the number belongs to an open theme, not just that it
    // differs from 0.
    com::ComScript info = callObject(element, u"QueryTheme", {com::Variant::ofI4(made.lVal)});
    com::Variant id;
    ASSERT_EQ(info.get(u"ThemeId", &id), S_OK);
    EXPECT_EQ(element.call(u"CloseTheme", {com::Variant::ofI4(made.lVal)}), S_OK);
    // When the source was left open it is still the test's to close. In the first case
    // InsertWorkflow has closed it already.
    if (!c.sourceZeroed) {
      EXPECT_EQ(element.call(u"CloseTheme", {com::Variant::ofI4(before)}), S_OK);
    }
  }
}

// Taken before a success, an error object keeps the failure it showed.
TEST_F(Connected, AnErrorObjectTakenBeforeASuccessKeepsItsError) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  // No theme with this number was handed out in this test, so the close fails and leaves the
  // session with an error to take.
  EXPECT_EQ(client.call(u"CloseTheme", {com::Variant::ofI4(12345)}),
            static_cast<HRESULT>(0x8004000A));
  // Must be taken before the commit: the successful call clears the session's error, and the two
  // AnyError checks then tell the session's present state from the object's kept one.
  com::ComScript taken = getObject(client, u"Error");
  ASSERT_EQ(client.call(u"CommitLocal", {}), S_OK);
  EXPECT_EQ(getI4(client, u"AnyError"), 0);
  EXPECT_EQ(getI4(taken, u"AnyError"), -1);
  com::Variant full, compact;
  ASSERT_EQ(taken.get(u"ErrorText", &full, {com::Variant::ofI4(0)}), S_OK);
  // The second argument, left out in the call before, selects a shorter form of the same text. The
  // test compares lengths and does not fix the wording.
  ASSERT_EQ(taken.get(u"ErrorText", &compact, {com::Variant::ofI4(0), com::Variant::ofI4(0)}),
            S_OK);
  EXPECT_NE(narrow(com::bstrView(full.bstrVal)).find("Cannot close"), std::string::npos);
  EXPECT_LT(com::bstrView(compact.bstrVal).size(), com::bstrView(full.bstrVal).size());
}

// A request goes out with a subject text (the core then refuses pub/sub to
// a server that is not native); without one it never leaves.
TEST_F(Connected, PublishingARequestNeedsASubject) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript request = requestFor(u"OmService", u"news");
  // Refused as a bad argument before it becomes an error of the session, which is why AnyError
  // still reads 0. The call with a subject fails as well, but with a code and a description in the
  // session's error.
  EXPECT_EQ(client.call(u"Publish", {com::Variant::ofDispatch(request.object())}), E_INVALIDARG);
  EXPECT_EQ(getI4(client, u"AnyError"), 0);
  EXPECT_EQ(client.call(u"Publish", {com::Variant::ofDispatch(request.object()),
                                     com::Variant::ofText(u"news")}),
            static_cast<HRESULT>(0x80040042));
  EXPECT_NE(narrow(client.error().description).find("PubSub"), std::string::npos);
}

// What a session sends beside requests and responses, through the session
// object: a reported error and its actions, exception messages with and
// without a service, an alert, a failing queue deletion, and inline data.
TEST_F(ConnectedThemes, ExceptionsAlertsAndInlineDataGoThroughTheSession) {
  // The number itself is not used further. The call matters because it leaves the element with a
  // request received and committed before the exception calls.
  ASSERT_NE(newTheme(), 0);
  com::ComScript exception = make(u"Vela.VelaExceptionMessage");
  ASSERT_EQ(exception.put(u"Elements", com::Variant::ofI4(63)), S_OK);
  ASSERT_EQ(exception.put(u"CallType", com::Variant::ofI4(501)), S_OK);
  ASSERT_EQ(exception.put(u"Status", com::Variant::ofI4(1)), S_OK);
  // CompCode and ReturnCode are indexed properties: the value is passed first and the index, here
  // 0, in the list after it.
  ASSERT_EQ(exception.put(u"CompCode", com::Variant::ofI4(2), {com::Variant::ofI4(0)}), S_OK);
  ASSERT_EQ(exception.put(u"ReturnCode", com::Variant::ofI4(5), {com::Variant::ofI4(0)}), S_OK);
  com::ComScript report = make(u"Vela.VelaReportOptions");
  ASSERT_EQ(report.put(u"DefaultActions", com::Variant::ofI4(0x08)), S_OK);
  // Starts at a value the call is not expected to give, so that 0x08 afterwards must have been
  // written through the reference.
  int32_t actions = 12345;
  com::Variant actionsRef;
  actionsRef.vt = VT_BYREF | VT_I4;
  actionsRef.plVal = &actions;
  ASSERT_EQ(element.call(u"ReportError", {com::Variant::ofDispatch(exception.object()), actionsRef,
                                          com::Variant::ofDispatch(report.object())}),
            S_OK)
      << narrow(element.error().description);
  EXPECT_EQ(actions, 0x08);
  // Without an exception service in the directory the core refuses the put.
  EXPECT_EQ(element.call(u"PutException", {com::Variant::ofDispatch(exception.object())}),
            static_cast<HRESULT>(0x80040000u | 60u));
  EXPECT_EQ(element.error().source, u"Vela.VelaBusinessElement.1");
  // The same exception object goes through once options name a service, so the refusal above came
  // from the missing destination and not from the message.
  com::ComScript named = make(u"Vela.VelaExceptionOptions");
  ASSERT_EQ(named.put(u"ServiceName", com::Variant::ofText(u"OmService")), S_OK);
  EXPECT_EQ(element.call(u"PutException", {com::Variant::ofDispatch(exception.object()),
                                           com::Variant::ofDispatch(named.object())}),
            S_OK)
      << narrow(element.error().description);
  com::ComScript alert = make(u"Vela.VelaLogInformation");
  ASSERT_EQ(alert.put(u"UserText", com::Variant::ofText(u"an alert from the COM test")), S_OK);
  EXPECT_EQ(element.call(u"SendAlert", {com::Variant::ofDispatch(alert.object())}), S_OK)
      << narrow(element.error().description);
  EXPECT_EQ(element.call(u"DeleteStorageQueue", {com::Variant::ofText(u"OM.NO.SUCH.QUEUE")}),
            static_cast<HRESULT>(0x80040000u | 77u));
  // No inline data was set on this session, so the property succeeds and gives no object.
  com::Variant sessionData;
  ASSERT_EQ(client.get(u"ILSData", &sessionData), S_OK);
  EXPECT_TRUE(sessionData.vt == VT_EMPTY ||
              (sessionData.vt == VT_DISPATCH && !sessionData.pdispVal));
  com::ComScript ils = make(u"Vela.VelaILSData");
  // The arguments after the text are length, number and type. A length of -1 takes the whole text,
  // and the 12 characters of "inline bytes" become the 12 bytes read back below.
  ASSERT_EQ(ils.call(u"SetBuffer", {com::Variant::ofText(u"inline bytes"), com::Variant::ofI4(-1),
                                    com::Variant::ofI4(4), com::Variant::ofI4(2)}),
            S_OK);
  int32_t length = 0;
  com::Variant lengthRef, back;
  lengthRef.vt = VT_BYREF | VT_INT;  // the type library's int
  lengthRef.pintVal = &length;
  ASSERT_EQ(ils.call(u"GetBuffer", {lengthRef, com::Variant::ofI4(4)}, &back), S_OK);
  EXPECT_EQ(length, 12);
  EXPECT_EQ(bytesOf(back).size(), 12u);
  // A length of 0 stores empty data for its number and type, which the
  // iteration then gives with its number and type.
  ASSERT_EQ(ils.call(u"SetBuffer", {com::Variant::ofText(u"ignored"), com::Variant::ofI4(0),
                                    com::Variant::ofI4(5), com::Variant::ofI4(2)}),
            S_OK);
  // The number and length that one step of the iteration is expected to give.
  struct Next {
    int32_t number;
    int32_t length;
  };
  // The iteration gives the entries in the order 4, 5. The GetBuffer call above read entry 4 by
  // its number without using up its turn.
  for (const Next& expected : {Next{4, 12}, Next{5, 0}}) {
    int32_t number = -7, type = -7;
    com::Variant numberRef, typeRef, next;
    numberRef.vt = VT_BYREF | VT_INT;
    numberRef.pintVal = &number;
    typeRef.vt = VT_BYREF | VT_I4;
    typeRef.plVal = &type;
    // Reset in each round because lengthRef still points here: the 12 left by GetBuffer would
    // otherwise satisfy the first round even if nothing was written.
    length = -7;
    ASSERT_EQ(ils.call(u"GetNextBuffer", {lengthRef, numberRef, typeRef}, &next), S_OK);
    EXPECT_EQ(number, expected.number);
    EXPECT_EQ(type, 2) << expected.number;
    EXPECT_EQ(length, expected.length) << expected.number;
    EXPECT_EQ(bytesOf(next).size(), static_cast<size_t>(expected.length));
  }
}

// Copies, queries, builds and merges of the theme a request came on.
TEST_F(ConnectedThemes, ThemeOperationsOfTheElement) {
  const int32_t theme = newTheme();
  ASSERT_NE(theme, 0);
  com::Variant copy;
  ASSERT_EQ(element.call(u"CopyTheme", {com::Variant::ofI4(theme)}, &copy), S_OK)
      << narrow(element.error().description);
  EXPECT_NE(copy.lVal, 0);
  com::ComScript info = callObject(element, u"QueryTheme", {com::Variant::ofI4(copy.lVal)});
  // Changes the information object alone. The count reaches a theme when BuildTheme takes the
  // object, which the query of the built theme confirms.
  ASSERT_EQ(info.put(u"RetryCount", com::Variant::ofI4(5)), S_OK);
  int32_t source = copy.lVal;
  com::Variant sourceRef, built;
  sourceRef.vt = VT_BYREF | VT_I4;
  sourceRef.plVal = &source;
  ASSERT_EQ(
      element.call(u"BuildTheme",
                   {sourceRef, com::Variant::ofDispatch(info.object()), com::Variant::ofI4(2)},
                   &built),
      S_OK)
      << narrow(element.error().description);
  EXPECT_EQ(source, 0) << "closed by the build";
  com::ComScript rebuilt = callObject(element, u"QueryTheme", {com::Variant::ofI4(built.lVal)});
  EXPECT_EQ(getI4(rebuilt, u"RetryCount"), 5);
  com::ComScript ete = getObject(rebuilt, u"EteInfo");
  // sourceRef still points at this variable, so a new value is enough to pass the built theme to
  // the next call.
  source = built.lVal;
  com::Variant merged;
  ASSERT_EQ(
      element.call(u"MergeEteInfo", {sourceRef, com::Variant::ofDispatch(ete.object())}, &merged),
      S_OK)
      << narrow(element.error().description);
  EXPECT_EQ(source, 0);
  com::ComScript flow = make(u"Vela.VelaBusinessFlow");
  ASSERT_EQ(flow.put(u"FlowName", com::Variant::ofText(u"OrderFlow")), S_OK);
  ASSERT_EQ(flow.put(u"OperationName", com::Variant::ofText(u"Create")), S_OK);
  EXPECT_EQ(element.call(u"SetBusinessFlow", {com::Variant::ofDispatch(flow.object())}), S_OK)
      << narrow(element.error().description);
  // Two themes are left to close, the merged one and the original, since the copy and the built
  // one were closed by the calls that consumed them.
  EXPECT_EQ(element.call(u"CloseTheme", {com::Variant::ofI4(merged.lVal)}), S_OK);
  EXPECT_EQ(element.call(u"CloseTheme", {com::Variant::ofI4(theme)}), S_OK);
}

TEST_F(Connected, GetsThatFindNothingGiveNothingAndNoError) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript element = connected(u"Vela.VelaBusinessElement", u"OmServer");
  // Pointers let the loop use the two sessions themselves, so the check of the element after the
  // loop sees the state its Get left.
  for (com::ComScript* session : {&client, &element}) {
    com::ComScript options = make(u"Vela.VelaGetOptions");
    ASSERT_EQ(options.put(u"WaitInterval", com::Variant::ofI4(0)), S_OK);
    com::Variant got;
    ASSERT_EQ(session->call(u"Get", {com::Variant::ofDispatch(options.object())}, &got), S_OK)
        << narrow(session->error().description);
    EXPECT_TRUE(got.vt == VT_EMPTY || (got.vt == VT_DISPATCH && !got.pdispVal));
    // An empty queue is a normal outcome: the session must not record it as an error, nor may it
    // set the element's IsTermIndicator.
    EXPECT_EQ(getI4(*session, u"AnyError"), 0);
  }
  EXPECT_EQ(getI4(element, u"IsTermIndicator"), 0);
}

}  // namespace
}  // namespace pylx_test
