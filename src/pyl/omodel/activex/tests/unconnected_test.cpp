// The sessions and the objects that work through them, before any
// connection: errors as a script sees them, the hidden members, argument
// checks, and the storage queue and directory agent without a session.
#include "com/error_info.h"
#include "script_env.h"

namespace pylx_test {
namespace {

using Unconnected = RegisteredServer;

// The low 16 bits carry the object API's own code: 0x2717 is 10007, the ReturnCode read in the
// first test. 0x8004 above it marks a failure in the interface-defined range. The cast is needed
// because the literal is unsigned and HRESULT is signed.
constexpr HRESULT kNotConnected = static_cast<HRESULT>(0x80042717);

TEST_F(Unconnected, CommitLocalRaisesTheNotConnectedErrorUntilResetError) {
  com::ComScript client = make(u"Vela.VelaClient");
  // Taken while there is no error yet, to see whether it follows what happens to the session
  // later.
  com::ComScript before = getObject(client, u"Error");
  EXPECT_EQ(getI4(before, u"AnyError"), 0);
  EXPECT_EQ(client.call(u"CommitLocal", {}), kNotConnected);
  EXPECT_TRUE(client.error().hasInfo);
  EXPECT_EQ(client.error().source, u"Vela.VelaClient.1");
  // The error names the interface the member was called on, here the current one; the next test
  // makes its call through an obsolete one.
  EXPECT_EQ(client.error().guid, IID_IVelaClient);
  EXPECT_FALSE(client.error().description.empty());
  // A BOOL property read as a number: true is -1, not 1.
  EXPECT_EQ(getI4(client, u"AnyError"), -1);
  // Taken before the failure, it shows it: both share the session's error.
  EXPECT_EQ(getI4(before, u"AnyError"), -1);
  // Held across ResetError. Afterwards the client shows no error while this object still does, so
  // a reset must give the session another error and not clear the one already handed out.
  com::ComScript taken = getObject(client, u"Error");
  com::Variant code;
  // The argument is an index, and 0 asks for the first return code.
  ASSERT_EQ(taken.get(u"ReturnCode", &code, {com::Variant::ofI4(0)}), S_OK);
  EXPECT_EQ(code.lVal, 10007);
  ASSERT_EQ(client.call(u"ResetError", {}), S_OK);
  EXPECT_EQ(getI4(client, u"AnyError"), 0);
  EXPECT_EQ(getI4(taken, u"AnyError"), -1) << "taken before the reset, it keeps its error";
}

TEST_F(Unconnected, ObsoleteInterfacesReportWithTheirOwnIid) {
  com::ComScript element = make(u"Vela.VelaBusinessElement");
  IDispatch* old = nullptr;
  ASSERT_EQ(
      element.object()->QueryInterface(IID_IVelaBusinessElement1, reinterpret_cast<void**>(&old)),
      S_OK);
  com::ComScript obsolete = com::ComScript::holding(old);
  // Gives back the reference QueryInterface added. The wrapper is used further down, so holding()
  // has to keep one of its own.
  old->Release();
  EXPECT_EQ(obsolete.call(u"RollbackLocal", {}), kNotConnected);
  // The source names the same class as ever; the interface identifier alone tells that the call
  // came through the obsolete interface.
  EXPECT_EQ(obsolete.error().guid, IID_IVelaBusinessElement1);
  EXPECT_EQ(obsolete.error().source, u"Vela.VelaBusinessElement.1");
  com::Variant error;
  ASSERT_EQ(obsolete.get(u"Error", &error), S_OK);
  IUnknown* error1 = nullptr;
  // The Error object read through the obsolete interface must also answer to the obsolete error
  // interface. It is released only if the query gave a pointer, so a failure here does not end in
  // a crash.
  EXPECT_EQ(error.pdispVal->QueryInterface(IID_IVelaError1, reinterpret_cast<void**>(&error1)),
            S_OK);
  if (error1) error1->Release();
}

TEST_F(Unconnected, DisconnectSucceedsAndNullActionsReportNothing) {
  com::ComScript client = make(u"Vela.VelaClient");
  // Disconnecting a session that was never connected is no error and leaves IsConnected at 0.
  EXPECT_EQ(client.call(u"Disconnect", {}), S_OK);
  EXPECT_EQ(getI4(client, u"IsConnected"), 0);
  com::ComScript exception = make(u"Vela.VelaExceptionMessage");
  // A script cannot pass a null out pointer; a program through the vtable can.
  com::Ptr<IVelaClient> typed;
  ASSERT_EQ(client.object()->QueryInterface(IID_IVelaClient, typed.putVoid()), S_OK);
  EXPECT_EQ(typed->ReportError(exception.object(), nullptr, com::Variant::missing()), E_POINTER);
  EXPECT_EQ(getI4(client, u"AnyError"), 0) << "nothing was reported";
  // An object of another class is refused without an error object.
  com::ComScript request = make(u"Vela.VelaClientRequest");
  EXPECT_EQ(client.call(u"PutException", {com::Variant::ofDispatch(request.object())}),
            E_INVALIDARG);
  // Now the object is an exception message, so the refusal has to come from the second argument,
  // the 3.
  EXPECT_EQ(client.call(u"PutException",
                        {com::Variant::ofDispatch(exception.object()), com::Variant::ofI4(3)}),
            E_INVALIDARG);
  EXPECT_EQ(getI4(client, u"AnyError"), 0);
}

TEST_F(Unconnected, HandleIsDispid97OnlyByItsExactName) {
  // Both kinds of session have the hidden member, and both must give it the same number.
  for (const char16_t* progId : {u"Vela.VelaClient", u"Vela.VelaBusinessElement"}) {
    com::ComScript session = make(progId);
    DISPID id = 0;
    ASSERT_EQ(session.idOf(u"Handle", &id), S_OK);
    EXPECT_EQ(id, 97);
    // Automation names are usually found whatever their case; this one is not, so the lowercase
    // spelling must count as unknown.
    EXPECT_EQ(session.idOf(u"handle", &id), DISP_E_UNKNOWNNAME);
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"Handle"), const_cast<LPOLESTR>(u"Nothing")};
    DISPID ids[2] = {};
    // The second name stands for a parameter. One unknown name makes the whole request fail, even
    // though "Handle" alone would be found.
    EXPECT_EQ(session.object()->GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
    com::Variant handle;
    ASSERT_EQ(session.get(u"Handle", &handle), S_OK);
    EXPECT_EQ(handle.vt, VT_I4);
    EXPECT_EQ(handle.lVal, 0);
  }
}

TEST_F(Unconnected, AFailedWorkflowCallKeepsTheSourceThemeAndGivesNoNewOne) {
  com::ComScript client = make(u"Vela.VelaClient");
  com::ComScript service = make(u"Vela.VelaBusinessService");
  ASSERT_EQ(service.put(u"Name", com::Variant::ofText(u"OmService")), S_OK);
  for (const char16_t* member : {u"InsertWorkflow", u"ReplaceWorkflow"}) {
    int32_t source = 1234;
    com::Variant sourceRef, made;
    // Passed by reference, as a script passes a variable, so the method could overwrite the
    // caller's number. It must not when the call fails: source has to be 1234 afterwards.
    sourceRef.vt = VT_BYREF | VT_I4;
    sourceRef.plVal = &source;
    EXPECT_EQ(client.call(member, {sourceRef, com::Variant::ofDispatch(service.object())}, &made),
              kNotConnected);
    EXPECT_EQ(source, 1234);
    EXPECT_EQ(client.error().guid, IID_IVelaClient);
  }
  com::Ptr<IVelaClient> typed;
  ASSERT_EQ(client.object()->QueryInterface(IID_IVelaClient, typed.putVoid()), S_OK);
  // made starts at 99 so that the 0 expected below proves that the method cleared its result and
  // did not just leave it alone.
  int32_t source = 1234, made = 99;
  EXPECT_EQ(typed->InsertWorkflow(&source, service.object(), VARIANT_TRUE, &made), kNotConnected);
  EXPECT_EQ(source, 1234);
  EXPECT_EQ(made, 0);
  // Taken, as a script host takes it, so no later call sees it.
  IErrorInfo* raised = nullptr;
  // GetErrorInfo hands over the thread's error object and clears it there; S_OK means there was
  // one, S_FALSE that there was none. The caller owns the reference, hence the Release.
  ASSERT_EQ(GetErrorInfo(0, &raised), S_OK);
  ASSERT_NE(raised, nullptr);
  raised->Release();
}

TEST_F(Unconnected, ArgumentsOfTheWrongKindAreRefusedBeforeAnyCall) {
  com::ComScript client = make(u"Vela.VelaClient");
  com::ComScript element = make(u"Vela.VelaBusinessElement");
  com::ComScript request = make(u"Vela.VelaClientRequest");
  com::ComScript response = make(u"Vela.VelaClientResponse");
  com::ComScript beRequest = make(u"Vela.VelaBeRequest");
  // A variant of type VT_DISPATCH with a null pointer. The cases below tell it from an object of
  // the wrong class: null gives E_POINTER, the wrong class E_INVALIDARG.
  const com::Variant nothing = com::Variant::ofDispatch(nullptr);
  // One call and the result it must give. The session is held by pointer because its error is read
  // after the call.
  struct Case {
    com::ComScript* session;
    const char16_t* member;
    std::vector<com::Variant> args;
    HRESULT result;
  };
  // Neither session is connected, so a call that got past its argument checks could answer with
  // the not-connected error. Each case expects the argument's own code, which shows that the
  // checks come first.
  const Case cases[] = {
      {&client, u"Put", {com::Variant::ofDispatch(response.object())}, E_INVALIDARG},
      {&client, u"Put", {nothing}, E_POINTER},
      {&client, u"Publish", {com::Variant::ofDispatch(request.object())}, E_INVALIDARG},
      {&client,
       u"Connect",
       {com::Variant::ofText(u"OmClient"), com::Variant::ofI4(0),
        com::Variant::ofText(u"not a definition")},
       E_INVALIDARG},
      {&element, u"Put", {com::Variant::ofDispatch(beRequest.object())}, E_INVALIDARG},
      {&element, u"Put", {nothing}, E_POINTER},
      {&client, u"InterpretMessage", {com::Variant::ofDispatch(request.object())}, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.session->call(c.member, c.args), c.result)
        << std::string(c.member, c.member + std::char_traits<char16_t>::length(c.member));
    // These refusals are bare result codes: no error object is raised with them, unlike the
    // not-connected failures above.
    EXPECT_FALSE(c.session->error().hasInfo)
        << std::string(c.member, c.member + std::char_traits<char16_t>::length(c.member));
  }
  EXPECT_EQ(getI4(client, u"AnyError"), 0) << "no call reached the object API";
}

TEST_F(Unconnected, StorageQueueWithoutASession) {
  com::ComScript queue = make(u"Vela.VelaStorageQueue");
  // Closing a queue that was never opened fails, in contrast to Disconnect on a session that was
  // never connected.
  EXPECT_EQ(queue.call(u"Close", {}), E_FAIL);
  EXPECT_EQ(getI4(queue, u"IsOpen"), 0);
  com::ComScript storable = make(u"Vela.VelaStorable");
  // A storable object and a name, but no session to open the queue through. The refusal must leave
  // the queue closed, as IsOpen shows next.
  EXPECT_EQ(queue.call(u"Open",
                       {com::Variant::ofDispatch(storable.object()), com::Variant::ofText(u"Q")}),
            E_INVALIDARG);
  EXPECT_EQ(getI4(queue, u"IsOpen"), 0);
  DISPID id = 0;
  // Two hidden names lead to the same member, number 7. They too are found only in their exact
  // spelling.
  ASSERT_EQ(queue.idOf(u"ClientOpen", &id), S_OK);
  EXPECT_EQ(id, 7);
  ASSERT_EQ(queue.idOf(u"BeOpen", &id), S_OK);
  EXPECT_EQ(id, 7);
  EXPECT_EQ(queue.idOf(u"clientopen", &id), DISP_E_UNKNOWNNAME);
}

TEST_F(Unconnected, DirectoryAgentBeforeLookupAndItemValues) {
  com::ComScript agent = make(u"Vela.VelaDirectoryAgent");
  com::Variant matches;
  // There are no matches to give until a lookup has been made, and reading them early is an error
  // and not an empty result.
  EXPECT_EQ(agent.get(u"Matches", &matches), E_FAIL);
  DISPID id = 0;
  ASSERT_EQ(agent.idOf(u"ClientLookup", &id), S_OK);
  EXPECT_EQ(id, 7);
  com::ComScript item = make(u"Vela.VelaDirectoryItem");
  EXPECT_EQ(agent.call(u"Lookup",
                       {com::Variant::ofDispatch(item.object()), com::Variant::ofText(u"o=demo"),
                        com::Variant::ofText(u"x"), com::Variant::ofI4(0)}),
            E_INVALIDARG);
  ASSERT_EQ(item.put(u"DN", com::Variant::ofText(u"cn=a,o=demo")), S_OK);
  // The name cn is added twice on purpose: the second value must stand beside the first and not
  // replace it. Counting from 0, the item then holds cn=a, cn=b, sn=c.
  for (const auto& [name, value] :
       {std::pair{u"cn", u"a"}, std::pair{u"cn", u"b"}, std::pair{u"sn", u"c"}})
    ASSERT_EQ(item.call(u"AddAttribute", {com::Variant::ofText(name), com::Variant::ofText(value)}),
              S_OK);
  // Uses EXPECT because a fatal gtest assertion can only stand in a function returning void. A
  // result that is not a text becomes "?", which matches none of the values stored.
  auto value = [&](std::vector<com::Variant> args) {
    com::Variant v;
    EXPECT_EQ(item.get(u"AttributeValue", &v, args), S_OK);
    return v.vt == VT_BSTR ? std::u16string(com::bstrView(v.bstrVal)) : std::u16string(u"?");
  };
  // A name without a number means its first value, the same as number 0; number 1 is then the
  // second value, "b".
  EXPECT_EQ(value({com::Variant::ofText(u"cn")}),
            value({com::Variant::ofText(u"cn"), com::Variant::ofI4(0)}));
  EXPECT_EQ(value({com::Variant::ofText(u"cn"), com::Variant::ofI4(1)}), u"b");
  com::Variant name;
  ASSERT_EQ(item.get(u"AttributeName", &name, {com::Variant::ofI4(2)}), S_OK);
  // With a number first, the position counts over all attributes, so 2 is the third one added,
  // sn=c. The second argument is ignored, since sn has no value number 5.
  EXPECT_EQ(value({com::Variant::ofI4(2), com::Variant::ofI4(5)}), u"c") << "index 2, 5 unused";
  com::Variant text;
  // An array is neither a name nor a position.
  EXPECT_EQ(item.get(u"AttributeValue", &text, {arrayOf(VT_I4, std::vector<int32_t>{1})}),
            E_INVALIDARG);
  EXPECT_EQ(getText(item, u"DN"), u"cn=a,o=demo");
}

TEST_F(Unconnected, InformationObjectsWithoutContent) {
  com::ComScript exception = make(u"Vela.VelaExceptionInfo");
  EXPECT_EQ(getI4(exception, u"HasUserData"), 0);
  com::Variant data;
  ASSERT_EQ(exception.get(u"UserData", &data), S_OK);
  // An exception without user data gives an empty byte array and not an empty variant, so a script
  // can treat the result as an array in either case.
  EXPECT_EQ(data.vt, VT_ARRAY | VT_UI1);
  EXPECT_TRUE(bytesOf(data).empty());
  com::ComScript info = make(u"Vela.VelaMessageInfo");
  com::Variant first, second;
  ASSERT_EQ(info.get(u"BeRequest", &first), S_OK);
  ASSERT_EQ(info.get(u"BeRequest", &second), S_OK);
  // Both variants are alive here, so the two pointers cannot be equal or different merely because
  // an address was used again.
  EXPECT_NE(first.pdispVal, second.pdispVal) << "every read makes a new object";
  com::ComScript theme = make(u"Vela.VelaThemeInfo");
  com::Variant id;
  ASSERT_EQ(theme.get(u"ThemeId", &id), S_OK);
  // The identifier keeps its full length of 24 bytes even in an object that was never filled.
  EXPECT_EQ(bytesOf(id).size(), 24u);
  com::ComScript error = make(u"Vela.VelaError");
  EXPECT_EQ(getI4(error, u"AnyError"), 0);
}

}  // namespace
}  // namespace pylx_test
