// The server as a script host drives it over the embedded queue manager and
// the LDIF directory: arguments handed over as variables by reference
// (objects and texts), and
// directory items read after an earlier call failed.
#include <functional>
#include <string>
#include <vector>

#include "com/bstr.h"
#include "com_session_environment.h"

namespace pylx_test {
namespace {

using ScriptUse = ComSessions;

std::string said(const com::ComScript& script) {
  const std::u16string& text = script.error().description;
  return std::string(text.begin(), text.end());
}

// A script variable passed to a member: a VT_BYREF|VT_VARIANT of it.
com::Variant variable(com::Variant& value) {
  com::Variant v;
  v.vt = VT_BYREF | VT_VARIANT;
  v.pvarVal = &value;
  return v;
}

// Every object a member takes may come as a variable, as a script host
// passes `client.Put request`.
TEST_F(ScriptUse, ObjectArgumentsMayBeVariables) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript request = requestFor(u"OmService", u"by reference");
  ASSERT_EQ(request.put(u"FormatName", com::Variant::ofText(u"OMREQ")), S_OK);
  ASSERT_EQ(request.put(u"Persistence", com::Variant::ofI4(0)), S_OK);
  com::ComScript log = make(u"Vela.VelaLogInformation");
  ASSERT_EQ(log.put(u"UserText", com::Variant::ofText(u"a log line from a script")), S_OK);
  com::ComScript queue = make(u"Vela.VelaStorageQueue");
  com::ComScript agent = make(u"Vela.VelaDirectoryAgent");
  com::Variant requestVariable = com::Variant::ofDispatch(request.object());
  com::Variant logVariable = com::Variant::ofDispatch(log.object());
  com::Variant clientVariable = com::Variant::ofDispatch(client.object());
  struct Case {
    const char* what;
    std::function<HRESULT()> call;
    std::function<bool()> done;
  };
  const Case cases[] = {
      {"Put", [&] { return client.call(u"Put", {variable(requestVariable)}); },
       [&] { return getI4(request, u"Theme") != 0; }},
      {"WriteLog", [&] { return client.call(u"WriteLog", {variable(logVariable)}); },
       [] { return true; }},
      {"Open",
       [&] {
         return queue.call(u"Open", {variable(clientVariable), com::Variant::ofText(u"OMKEEP")});
       },
       [&] { return getI4(queue, u"IsOpen") == -1; }},
      {"Lookup",
       [&] {
         return agent.call(
             u"Lookup",
             {variable(clientVariable), com::Variant::ofText(u"dc=Client,dc=Vela,o=demo"),
              com::Variant::ofText(u"cn=OmClient"), com::Variant::ofI4(2)});
       },
       [&] { return getI4(agent, u"Matches") == 1; }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), S_OK) << c.what << ": " << said(client);
    EXPECT_TRUE(c.done()) << c.what;
  }
  EXPECT_EQ(client.call(u"RollbackLocal", {}), S_OK);
  EXPECT_EQ(requestVariable.vt, VT_DISPATCH) << "the script's variable is its own";
  EXPECT_EQ(requestVariable.pdispVal, request.object());
}

// A text in a variable is taken as a literal one is: a subject reaches the
// core (which refuses publishing to a server that is not native), an
// attribute name finds its attribute.
TEST_F(ScriptUse, TextArgumentsMayBeVariables) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript request = requestFor(u"OmService", u"news");
  com::ComScript agent = make(u"Vela.VelaDirectoryAgent");
  ASSERT_EQ(agent.call(u"Lookup", {com::Variant::ofDispatch(client.object()),
                                   com::Variant::ofText(u"dc=Client,dc=Vela,o=demo"),
                                   com::Variant::ofText(u"cn=OmClient"), com::Variant::ofI4(2)}),
            S_OK)
      << said(agent);
  com::ComScript item = callObject(agent, u"Item", {com::Variant::ofI4(0)});
  com::Variant topic = com::Variant::ofText(u"news"), attribute = com::Variant::ofText(u"cn");
  for (bool asVariable : {false, true}) {
    const com::Variant subject = asVariable ? variable(topic) : topic;
    EXPECT_EQ(client.call(u"Publish", {com::Variant::ofDispatch(request.object()), subject}),
              static_cast<HRESULT>(0x80040042))
        << asVariable;
    EXPECT_NE(said(client).find("PubSub"), std::string::npos) << asVariable;
    com::Variant value;
    EXPECT_EQ(item.get(u"AttributeValue", &value, {asVariable ? variable(attribute) : attribute}),
              S_OK)
        << asVariable;
    ASSERT_EQ(value.vt, VT_BSTR) << asVariable;
    EXPECT_EQ(com::bstrView(value.bstrVal), u"OmClient") << asVariable;
  }
}

// Reading items leaves the session's error alone: a failure before the
// look-up is not the failure of an item past the matches.
TEST_F(ScriptUse, AnItemPastTheMatchesIsNothingAfterAnEarlierFailure) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript agent = make(u"Vela.VelaDirectoryAgent");
  const HRESULT noSuchTheme = static_cast<HRESULT>(0x8004000A);
  struct Case {
    const char* name;
    int32_t index;
    bool found;
  };
  const Case cases[] = {
      {"cn=OmClient", 0, true}, {"cn=OmClient", 1, false}, {"cn=Nobody", 0, false}};
  for (const Case& c : cases) {
    ASSERT_EQ(client.call(u"CloseTheme", {com::Variant::ofI4(12345)}), noSuchTheme);
    const std::string name = c.name;
    ASSERT_EQ(agent.call(u"Lookup", {com::Variant::ofDispatch(client.object()),
                                     com::Variant::ofText(u"dc=Client,dc=Vela,o=demo"),
                                     com::Variant::ofText(std::u16string(name.begin(), name.end())),
                                     com::Variant::ofI4(2)}),
              S_OK)
        << said(agent);
    com::Variant item;
    EXPECT_EQ(agent.call(u"Item", {com::Variant::ofI4(c.index)}, &item), S_OK)
        << name << " " << c.index << ": " << said(agent);
    EXPECT_EQ(item.vt == VT_DISPATCH && item.pdispVal != nullptr, c.found)
        << name << " " << c.index;
    EXPECT_EQ(getI4(client, u"AnyError"), -1) << "the earlier failure stays the session's";
  }
}

}  // namespace
}  // namespace pylx_test
