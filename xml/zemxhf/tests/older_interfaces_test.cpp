// The older field and message interfaces, used as a script typed against
// them uses them: through the dispatch of the interface itself.
#include "script_env.h"

namespace zemxhf_test {
namespace {

constexpr char16_t kOlderOrder[] =
    u"<order><id>7</id><item>a</item><item>b</item><note>n</note></order>";

class OlderInterfaces : public RegisteredServer {
 protected:
  static com::ComScript parsed() { return parsedXml(kOlderOrder); }
  // The object seen through one of its interfaces, as a typed script variable.
  static com::ComScript as(const com::ComScript& script, const IID& iid) {
    com::Ptr<IDispatch> typed;
    EXPECT_EQ(script.object()->QueryInterface(iid, typed.putVoid()), S_OK);
    return com::ComScript::holding(typed.get());
  }
  // A result object as the member handed it out.
  static com::ComScript held(const com::Variant& v) {
    EXPECT_EQ(v.vt, VT_DISPATCH);
    return com::ComScript::holding(v.vt == VT_DISPATCH ? v.pdispVal : nullptr);
  }
  static com::Ptr<IUnknown> identity(IUnknown* object) {
    com::Ptr<IUnknown> unknown;
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, unknown.putVoid()), S_OK);
    return unknown;
  }
  // The interface a dispatch serves, from its type information.
  static IID servedInterface(const com::ComScript& script) {
    com::Ptr<ITypeInfo> info;
    EXPECT_EQ(script.object()->GetTypeInfo(0, 0, info.put()), S_OK);
    TYPEATTR* attributes = nullptr;
    EXPECT_EQ(info->GetTypeAttr(&attributes), S_OK);
    const IID iid = attributes ? attributes->guid : GUID_NULL;
    if (attributes) info->ReleaseTypeAttr(attributes);
    return iid;
  }
  static com::Variant childOf(com::ComScript& parent, const char16_t* name) {
    com::Variant field;
    EXPECT_EQ(parent.call(u"GetField", {com::Variant::ofText(name)}, &field), S_OK);
    return field;
  }
};

TEST_F(OlderInterfaces, EachQueryMakesATearOffOfTheSameObject) {
  com::ComScript message = parsed();
  com::ComScript id = object(childOf(message, u"id"));
  com::Ptr<IDispatch> first, second;
  ASSERT_EQ(id.object()->QueryInterface(IID_IZemField1, first.putVoid()), S_OK);
  ASSERT_EQ(id.object()->QueryInterface(IID_IZemField1, second.putVoid()), S_OK);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(identity(first.get()).get(), identity(id.object()).get());
  // A tear-off's own queries are the owner's.
  com::Ptr<IDispatch> main;
  ASSERT_EQ(first->QueryInterface(IID_IZemField, main.putVoid()), S_OK);
  EXPECT_EQ(main.get(), id.object());
  com::Ptr<IDispatch> date;
  EXPECT_EQ(first->QueryInterface(IID_IZemDate, date.putVoid()), E_NOINTERFACE);
  com::Ptr<ISupportErrorInfo> support;
  ASSERT_EQ(first->QueryInterface(IID_ISupportErrorInfo, support.putVoid()), S_OK);
  for (const IID* iid : {&IID_IZemField, &IID_IZemField1, &IID_IZemField2, &IID_IZemMessage,
                         &IID_IZemMessage1, &IID_IZemMessage2})
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(*iid), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IZemDate), S_FALSE);
}

TEST_F(OlderInterfaces, FieldMembersThroughIZemField1) {
  com::ComScript message = parsed();
  com::ComScript id = as(object(childOf(message, u"id")), IID_IZemField1);
  EXPECT_EQ(servedInterface(id), IID_IZemField1);
  com::Variant type;
  ASSERT_EQ(id.get(u"Type", &type), S_OK);
  EXPECT_EQ(type.vt, VT_I4);  // a long, not the enumeration
  EXPECT_EQ(type.lVal, 1);    // a text leaf of standalone XML
  EXPECT_EQ(getText(id, u"Value"), u"7");
  ASSERT_EQ(id.put(u"Value", com::Variant::ofText(u"8")), S_OK);
  com::Variant number;
  ASSERT_EQ(id.call(u"GetLong", {}, &number), S_OK);
  EXPECT_EQ(number.lVal, 8);
  // Members the older interface does not have are unknown names.
  DISPID dispid = 0;
  EXPECT_EQ(id.idOf(u"ApplyFormat", &dispid), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id.idOf(u"NsPrefix", &dispid), DISP_E_UNKNOWNNAME);
  // Navigation hands out the current interface.
  com::Variant parent;
  ASSERT_EQ(id.get(u"Parent", &parent), S_OK);
  com::ComScript root = held(parent);
  EXPECT_EQ(servedInterface(root), IID_IZemField);
  EXPECT_EQ(getText(root, u"Name"), u"order");
  // A date comes back as the older date object.
  com::ComScript message2 = make(u"Zem.ZemMessage");
  ASSERT_EQ(message2.call(u"Parse", {com::Variant::ofText(u"<r><d>2004-05-15</d></r>")}), S_OK);
  com::ComScript d = as(object(childOf(message2, u"d")), IID_IZemField1);
  com::Variant date;
  ASSERT_EQ(d.call(u"GetDate", {}, &date), S_OK);
  com::ComScript oldDate = held(date);
  EXPECT_EQ(servedInterface(oldDate), IID_IZemDate1);
  EXPECT_EQ(getI4(oldDate, u"Msecs"), 0);
  EXPECT_EQ(getI4(oldDate, u"Year"), 2004);
  // The source property is the main interface's only.
  std::vector<com::Variant> none;
  com::Variant source;
  EXPECT_EQ(id.invoke(95, DISPATCH_PROPERTYGET, none, &source), DISP_E_MEMBERNOTFOUND);
}

TEST_F(OlderInterfaces, CountsWithoutOptions) {
  com::ComScript message = make(u"Zem.ZemMessage");
  // A group of a typed message counts its schema fields only when asked.
  ASSERT_EQ(message.call(u"Parse", {com::Variant::ofText(kOlderOrder)}), S_OK);
  com::Variant current, older1, older2;
  ASSERT_EQ(message.get(u"NumOfFields", &current, {com::Variant::ofI4(0)}), S_OK);
  ASSERT_EQ(as(message, IID_IZemField1).get(u"NumOfFields", &older1), S_OK);
  ASSERT_EQ(as(message, IID_IZemField2).get(u"NumOfFields", &older2), S_OK);
  EXPECT_EQ(current.lVal, 3);
  EXPECT_EQ(older1.lVal, 3);
  EXPECT_EQ(older2.lVal, 3);
  com::Variant indexed;
  EXPECT_EQ(as(message, IID_IZemField1).get(u"NumOfFields", &indexed, {com::Variant::ofI4(1)}),
            DISP_E_BADPARAMCOUNT);
}

TEST_F(OlderInterfaces, IZemField2HandsOutIZemField2) {
  com::ComScript message = parsed();
  com::ComScript items = as(object(childOf(message, u"item")), IID_IZemField2);
  com::ComScript root = as(message, IID_IZemField2);
  // Each navigation member of the second older interface, on a field's
  // tear-off and on a message's.
  const struct {
    com::ComScript* on;
    const char16_t* name;
    bool property;
    std::vector<com::Variant> args;
  } kNavigation[] = {
      {&items, u"Parent", true, {}},
      {&items, u"At", false, {com::Variant::ofI4(1)}},
      {&items, u"ApplyFormat", false, {com::Variant::ofI4(0)}},
      {&root, u"GetField", false, {com::Variant::ofI4(0)}},
      {&root, u"FindField", false, {com::Variant::ofText(u"nosuch")}},
      {&root, u"ApplyFormat", false, {com::Variant::ofI4(0)}},
  };
  for (const auto& step : kNavigation) {
    SCOPED_TRACE(std::string(step.name, step.name + std::char_traits<char16_t>::length(step.name)));
    com::Variant made;
    const HRESULT hr = step.property ? step.on->get(step.name, &made, step.args)
                                     : step.on->call(step.name, step.args, &made);
    ASSERT_EQ(hr, S_OK);
    com::ComScript result = held(made);
    EXPECT_EQ(servedInterface(result), IID_IZemField2);
    // Asked for IZemField, the new object gives its main interface.
    com::Ptr<IDispatch> main;
    ASSERT_EQ(result.object()->QueryInterface(IID_IZemField, main.putVoid()), S_OK);
    EXPECT_NE(identity(main.get()).get(), identity(step.on->object()).get());
    EXPECT_EQ(identity(main.get()).get(), identity(result.object()).get());
  }
  com::Variant second;
  ASSERT_EQ(items.call(u"At", {com::Variant::ofI4(1)}, &second), S_OK);
  com::ComScript b = held(second);
  EXPECT_EQ(getText(b, u"Value"), u"b");
}

TEST_F(OlderInterfaces, ErrorsNameTheOlderInterface) {
  com::ComScript message = parsed();
  com::ComScript note = object(childOf(message, u"note"));
  com::ComScript older = as(note, IID_IZemField1);
  com::Variant number;
  const HRESULT hr = older.call(u"GetLong", {}, &number);
  ASSERT_TRUE(FAILED(hr));
  EXPECT_EQ(older.error().guid, IID_IZemField1);
  EXPECT_FALSE(older.error().source.size());
  // The current interface's Error sees the same error.
  com::Variant error;
  ASSERT_EQ(note.get(u"Error", &error), S_OK);
  com::ComScript details = object(error);
  EXPECT_EQ(getI4(details, u"ReturnCode"), hr);
  // A later call through the current interface names that one again.
  ASSERT_TRUE(FAILED(note.call(u"GetLong", {}, &number)));
  EXPECT_EQ(note.error().guid, IID_IZemField);
  // Through the message's older interfaces the message class is the source.
  com::ComScript message1 = as(message, IID_IZemMessage1);
  EXPECT_TRUE(FAILED(
      message1.call(u"Parse", {com::Variant::ofText(u"ABCD"), com::Variant::ofText(u"NoSuch")})));
  EXPECT_EQ(message1.error().guid, IID_IZemMessage1);
  EXPECT_EQ(message1.error().source, u"Zem.ZemMessage.1");
  EXPECT_EQ(getText(message, u"XmlDocName"), u"order");
}

TEST_F(OlderInterfaces, MessageMembersThroughIZemMessage1) {
  com::ComScript message = make(u"Zem.ZemMessage");
  com::ComScript older = as(message, IID_IZemMessage1);
  EXPECT_EQ(servedInterface(older), IID_IZemMessage1);
  // Type left out (-1) is the current Parse without options.
  ASSERT_EQ(older.call(u"Parse", {com::Variant::ofText(kOlderOrder)}), S_OK);
  EXPECT_EQ(getText(older, u"XmlDocName"), u"order");
  // The field members act on the root field.
  com::Variant id;
  ASSERT_EQ(older.call(u"GetField", {com::Variant::ofText(u"id")}, &id), S_OK);
  com::ComScript idField = held(id);
  EXPECT_EQ(getText(idField, u"Value"), u"7");
  EXPECT_EQ(getText(older, u"Name"), getText(message, u"Name"));
  EXPECT_EQ(getI4(older, u"NumOfFields"), 3);
  com::Variant text;
  ASSERT_EQ(older.call(u"WriteToString", {}, &text), S_OK);
  com::Variant current;
  ASSERT_EQ(message.call(u"WriteToString", {com::Variant::ofI4(0)}, &current), S_OK);
  EXPECT_EQ(com::bstrView(text.bstrVal), com::bstrView(current.bstrVal));
  com::Variant bytes;
  ASSERT_EQ(older.call(u"Write", {com::Variant::ofText(u"UTF-8")}, &bytes), S_OK);
  EXPECT_EQ(bytes.vt, VT_ARRAY | VT_VARIANT);
  com::Variant copy;
  ASSERT_EQ(older.call(u"Clone", {}, &copy), S_OK);
  EXPECT_EQ(servedInterface(held(copy)), IID_IZemMessage);
  // Create with the default type 2 (a message of a stored format) of a
  // format that is not stored fails as the current Create does.
  EXPECT_EQ(older.call(u"Create", {com::Variant::ofText(u"NoSuch")}),
            message.call(u"Create", {com::Variant::ofText(u"NoSuch"), com::Variant::ofI4(2)}));
}

TEST_F(OlderInterfaces, IZemMessage2ConvertsAndClonesToIZemMessage2) {
  com::ComScript message = parsed();
  com::ComScript older = as(message, IID_IZemMessage2);
  com::Variant copy;
  ASSERT_EQ(older.call(u"Clone", {}, &copy), S_OK);
  com::ComScript clone = held(copy);
  EXPECT_EQ(servedInterface(clone), IID_IZemMessage2);
  EXPECT_EQ(getText(clone, u"XmlDocName"), u"order");
  com::Variant converted;
  ASSERT_EQ(
      older.call(u"Convert", {com::Variant::ofText(u"invoice"), com::Variant::ofI4(1)}, &converted),
      S_OK);
  com::ComScript invoice = held(converted);
  EXPECT_EQ(servedInterface(invoice), IID_IZemMessage2);
  EXPECT_EQ(getText(invoice, u"XmlDocName"), u"invoice");
  com::Variant viaOne;
  ASSERT_EQ(
      as(message, IID_IZemMessage1)
          .call(u"Convert", {com::Variant::ofText(u"invoice"), com::Variant::ofI4(1)}, &viaOne),
      S_OK);
  EXPECT_EQ(servedInterface(held(viaOne)), IID_IZemMessage);
}

}  // namespace
}  // namespace zemxhf_test
