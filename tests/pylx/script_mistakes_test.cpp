// A script's mistakes against an open storage queue, a storable, a
// directory agent after its look-up and an item it handed out: each is
// refused by the dispatch layer or the member, and the objects go on as
// they were (the queue open and holding nothing the refused calls gave it,
// the item's values kept).
#include <string>
#include <vector>

#include "com/safearray.h"
#include "com_session_environment.h"
#include "vela_test/script_variants.h"

namespace pylx_test {
namespace script_mistakes {

using vela_test::byteMatrix;
using vela_test::ofType;
using vela_test::variableOf;

com::Variant textVector() {
  com::Variant v;
  v.vt = VT_ARRAY | VT_BSTR;
  v.parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
  return v;
}

std::string described(const com::ComScript& object) {
  const std::u16string& text = object.error().description;
  return std::string(text.begin(), text.end());
}

class ScriptMistakes : public ComSessions {
 protected:
  // The storage queue OMKEEP opened through client for input and output,
  // outside units of work.
  static com::ComScript openedQueue(com::ComScript& client) {
    com::ComScript queue = make(u"Vela.VelaStorageQueue");
    EXPECT_EQ(queue.call(u"Open", {com::Variant::ofDispatch(client.object()),
                                   com::Variant::ofText(u"OMKEEP"), com::Variant::ofI4(1 | 2 | 8)}),
              S_OK)
        << described(queue);
    return queue;
  }
};

TEST_F(ScriptMistakes, AreRefusedAndTheObjectsGoOn) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript queue = openedQueue(client);
  com::ComScript storable = make(u"Vela.VelaStorable");
  ASSERT_EQ(storable.call(u"SetMsgBuffer", {com::Variant::ofText(u"abc")}), S_OK);
  com::ComScript retrieve = outsideUnitOfWork(u"Vela.VelaRetrieveOptions");
  ASSERT_EQ(retrieve.put(u"WaitInterval", com::Variant::ofI4(0)), S_OK);
  com::ComScript agent = make(u"Vela.VelaDirectoryAgent");
  ASSERT_EQ(agent.call(u"Lookup", {com::Variant::ofDispatch(client.object()),
                                   com::Variant::ofText(u"dc=Client,dc=Vela,o=demo"),
                                   com::Variant::ofText(u"cn=OmClient"), com::Variant::ofI4(2)}),
            S_OK)
      << described(agent);
  com::ComScript item = callObject(agent, u"Item", {com::Variant::ofI4(0)});
  const std::u16string dn = getText(item, u"DN");

  const std::u16string nul(u"OM\0KEEP", 7);
  const auto object = [](com::ComScript& o) { return com::Variant::ofDispatch(o.object()); };
  const auto text = [](std::u16string_view t) { return com::Variant::ofText(t); };
  const com::Variant one = com::Variant::ofI4(1);
  struct Case {
    const char* what;
    com::ComScript* target;
    const char16_t* member;
    WORD flags;
    std::vector<com::Variant> args;
    HRESULT result;
  };
  const Case cases[] = {
      {"Store of Empty", &queue, u"Store", DISPATCH_METHOD, {ofType(VT_EMPTY)}, E_POINTER},
      {"Store of Null", &queue, u"Store", DISPATCH_METHOD, {ofType(VT_NULL)}, E_POINTER},
      {"Store of a text", &queue, u"Store", DISPATCH_METHOD, {text(u"x")}, DISP_E_TYPEMISMATCH},
      {"Store, text options",
       &queue,
       u"Store",
       DISPATCH_METHOD,
       {object(storable), text(u"x")},
       E_INVALIDARG},
      {"Store, number options",
       &queue,
       u"Store",
       DISPATCH_METHOD,
       {object(storable), one},
       E_INVALIDARG},
      {"Store, retrieve options",
       &queue,
       u"Store",
       DISPATCH_METHOD,
       {object(storable), object(retrieve)},
       E_INVALIDARG},
      {"Store of three",
       &queue,
       u"Store",
       DISPATCH_METHOD,
       {object(storable), ofType(VT_EMPTY), ofType(VT_EMPTY)},
       DISP_E_BADPARAMCOUNT},
      {"Store of none", &queue, u"Store", DISPATCH_METHOD, {}, DISP_E_BADPARAMCOUNT},
      {"Retrieve, text options", &queue, u"Retrieve", DISPATCH_METHOD, {text(u"x")}, E_INVALIDARG},
      {"Retrieve, a storable",
       &queue,
       u"Retrieve",
       DISPATCH_METHOD,
       {object(storable)},
       E_INVALIDARG},
      {"Open of Null",
       &queue,
       u"Open",
       DISPATCH_METHOD,
       {ofType(VT_NULL), text(u"OMKEEP")},
       E_POINTER},
      {"Open of a text",
       &queue,
       u"Open",
       DISPATCH_METHOD,
       {text(u"c"), text(u"OMKEEP")},
       DISP_E_TYPEMISMATCH},
      {"Open, NUL in the name",
       &queue,
       u"Open",
       DISPATCH_METHOD,
       {object(client), text(nul)},
       E_INVALIDARG},
      {"Open, NUL in the model",
       &queue,
       u"Open",
       DISPATCH_METHOD,
       {object(client), text(u"OMKEEP"), com::Variant::ofI4(0), text(nul)},
       E_INVALIDARG},
      {"Open without a name",
       &queue,
       u"Open",
       DISPATCH_METHOD,
       {object(client)},
       DISP_E_BADPARAMCOUNT},
      {"IsOpen of one", &queue, u"IsOpen", DISPATCH_PROPERTYGET, {one}, DISP_E_BADPARAMCOUNT},
      {"SetMsgBuffer of a matrix",
       &storable,
       u"SetMsgBuffer",
       DISPATCH_METHOD,
       {byteMatrix()},
       E_INVALIDARG},
      {"SetMsgBuffer of texts",
       &storable,
       u"SetMsgBuffer",
       DISPATCH_METHOD,
       {textVector()},
       E_INVALIDARG},
      {"SetMsgBuffer of Null",
       &storable,
       u"SetMsgBuffer",
       DISPATCH_METHOD,
       {ofType(VT_NULL)},
       E_INVALIDARG},
      {"SetMsgBuffer of a null variable",
       &storable,
       u"SetMsgBuffer",
       DISPATCH_METHOD,
       {variableOf(nullptr)},
       E_INVALIDARG},
      {"SetMsgBuffer, text length",
       &storable,
       u"SetMsgBuffer",
       DISPATCH_METHOD,
       {text(u"abcd"), text(u"x")},
       DISP_E_TYPEMISMATCH},
      {"SetMsgBuffer, length -2",
       &storable,
       u"SetMsgBuffer",
       DISPATCH_METHOD,
       {text(u"abcd"), com::Variant::ofI4(-2)},
       E_FAIL},
      {"SetMsgBuffer, length 9",
       &storable,
       u"SetMsgBuffer",
       DISPATCH_METHOD,
       {text(u"abcd"), com::Variant::ofI4(9)},
       E_FAIL},
      {"MsgId of a matrix",
       &storable,
       u"MsgId",
       DISPATCH_PROPERTYPUT,
       {byteMatrix()},
       E_INVALIDARG},
      {"FormatName with a NUL",
       &storable,
       u"FormatName",
       DISPATCH_PROPERTYPUT,
       {text(nul)},
       E_INVALIDARG},
      {"Lookup, NUL in the start",
       &agent,
       u"Lookup",
       DISPATCH_METHOD,
       {object(client), text(nul), text(u"cn=OmClient"), com::Variant::ofI4(2)},
       E_INVALIDARG},
      {"Lookup, text search type",
       &agent,
       u"Lookup",
       DISPATCH_METHOD,
       {object(client), text(u"o=demo"), text(u"cn=OmClient"), text(u"x")},
       DISP_E_TYPEMISMATCH},
      {"Lookup of three",
       &agent,
       u"Lookup",
       DISPATCH_METHOD,
       {object(client), text(u"o=demo"), text(u"cn=OmClient")},
       DISP_E_BADPARAMCOUNT},
      {"Item of a text", &agent, u"Item", DISPATCH_METHOD, {text(u"x")}, DISP_E_TYPEMISMATCH},
      {"StoreItem of Null", &agent, u"StoreItem", DISPATCH_METHOD, {ofType(VT_NULL)}, E_POINTER},
      {"StoreItem of a client",
       &agent,
       u"StoreItem",
       DISPATCH_METHOD,
       {object(client)},
       E_INVALIDARG},
      {"DeleteItem, NUL in the name",
       &agent,
       u"DeleteItem",
       DISPATCH_METHOD,
       {text(nul)},
       E_INVALIDARG},
      {"AttributeValue of Null",
       &item,
       u"AttributeValue",
       DISPATCH_PROPERTYGET,
       {ofType(VT_NULL)},
       E_INVALIDARG},
      {"AttributeValue of a null variable",
       &item,
       u"AttributeValue",
       DISPATCH_PROPERTYGET,
       {variableOf(nullptr)},
       E_INVALIDARG},
      {"AttributeName of a text",
       &item,
       u"AttributeName",
       DISPATCH_PROPERTYGET,
       {text(u"x")},
       DISP_E_TYPEMISMATCH},
      {"AddAttribute, NUL in the name",
       &item,
       u"AddAttribute",
       DISPATCH_METHOD,
       {text(nul), text(u"v")},
       E_INVALIDARG},
      {"DN with a NUL", &item, u"DN", DISPATCH_PROPERTYPUT, {text(nul)}, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    com::Variant result;
    const HRESULT hr = c.flags == DISPATCH_PROPERTYPUT ? c.target->put(c.member, c.args[0])
                       : c.flags == DISPATCH_PROPERTYGET
                           ? c.target->get(c.member, &result, c.args)
                           : c.target->call(c.member, c.args, &result);
    EXPECT_EQ(hr, c.result) << c.what;
    EXPECT_TRUE(result.vt == VT_EMPTY) << c.what;
    // Only the length rules of the data raise an error object.
    EXPECT_EQ(c.target->error().hasInfo, hr == E_FAIL) << c.what;
  }
  EXPECT_EQ(getI4(queue, u"IsOpen"), -1);
  EXPECT_EQ(getText(storable, u"MsgBufferAsString"), u"abc");
  // Each look-up works on a new agent of the session: the one refused
  // for its NUL left no matches.
  EXPECT_EQ(getI4(agent, u"Matches"), 0);
  EXPECT_EQ(getText(item, u"DN"), dn);
  com::Variant none;
  ASSERT_EQ(queue.call(u"Retrieve", {object(retrieve)}, &none), S_OK);
  EXPECT_TRUE(none.vt == VT_EMPTY || (none.vt == VT_DISPATCH && !none.pdispVal))
      << "no refused call stored anything";
}

// Every byte value, NUL among them, and text outside the BMP go through a
// storage queue unchanged.
TEST_F(ScriptMistakes, AStorableKeepsEveryByteThroughTheQueue) {
  com::ComScript client = connected(u"Vela.VelaClient", u"OmClient");
  com::ComScript queue = openedQueue(client);
  com::ComScript store = outsideUnitOfWork(u"Vela.VelaStoreOptions");
  com::ComScript retrieve = outsideUnitOfWork(u"Vela.VelaRetrieveOptions");
  ASSERT_EQ(retrieve.put(u"WaitInterval", com::Variant::ofI4(0)), S_OK);
  const std::vector<uint8_t> bytes = everyByte();
  const std::u16string astral = u"\U0001F600 \U00010348";
  const com::Variant data[] = {arrayOf(VT_UI1, bytes), com::Variant::ofText(astral)};
  for (const com::Variant& given : data) {
    com::ComScript storable = make(u"Vela.VelaStorable");
    ASSERT_EQ(storable.call(u"SetMsgBuffer", {given}), S_OK);
    const std::vector<uint8_t> sent = body(storable);
    ASSERT_EQ(queue.call(u"Store", {com::Variant::ofDispatch(storable.object()),
                                    com::Variant::ofDispatch(store.object())}),
              S_OK)
        << described(queue);
    com::Variant got;
    ASSERT_EQ(queue.call(u"Retrieve", {com::Variant::ofDispatch(retrieve.object())}, &got), S_OK)
        << described(queue);
    ASSERT_EQ(got.vt, VT_DISPATCH);
    ASSERT_NE(got.pdispVal, nullptr);
    com::ComScript kept(got.pdispVal);
    EXPECT_EQ(body(kept), sent);
    if (given.vt == VT_BSTR) {
      EXPECT_TRUE(getText(kept, u"MsgBufferAsString") == astral);
    }
  }
  EXPECT_EQ(queue.call(u"Close", {}), S_OK);
}

}  // namespace script_mistakes
}  // namespace pylx_test
