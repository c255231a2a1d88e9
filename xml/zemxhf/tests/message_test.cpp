// Messages and their fields through a script, over standalone XML.
#include <functional>
#include <thread>

#include "com/error_info.h"
#include "forged_state.h"
#include "script_env.h"

namespace zemxhf_test {
namespace {

// The three item elements in a row count as one array field. The order therefore has three fields:
// id at 0, the items at 1 and note at 2.
constexpr char16_t kOrder[] =
    u"<order><id>7</id><item>a</item><item>b</item><item>c</item><note>n</note></order>";

class Messages : public RegisteredServer {
 protected:
  static com::ComScript parsed() { return parsedXml(kOrder); }
  static com::ComScript child(com::ComScript& parent, const com::Variant& index,
                              HRESULT expected = S_OK) {
    com::Variant field;
    // The expected result is checked here, so callers can use the same helper for failures. In
    // that case they get back an empty script, which must not be called.
    EXPECT_EQ(parent.call(u"GetField", {index}, &field), expected);
    return expected == S_OK ? object(field) : com::ComScript();
  }
};

TEST_F(Messages, ParseWalkReadWriteAndWriteOut) {
  com::ComScript message = parsed();
  EXPECT_EQ(getText(message, u"XmlDocName"), u"order");
  com::ComScript id = child(message, com::Variant::ofText(u"id"));
  EXPECT_EQ(getText(id, u"Value"), u"7");
  com::Variant number;
  ASSERT_EQ(id.call(u"GetLong", {}, &number), S_OK);
  EXPECT_EQ(number.lVal, 7);
  // The field is a view into the message: the 42 put here appears in the text that the message
  // writes below.
  ASSERT_EQ(id.put(u"Value", com::Variant::ofText(u"42")), S_OK);
  EXPECT_EQ(getI4(message, u"NumOfFields"), 3);                      // id, the item array, note
  com::ComScript byIndex = child(message, com::Variant::ofR8(1.6));  // rounds to index 2
  EXPECT_EQ(getText(byIndex, u"Value"), u"n");
  com::ComScript items = child(message, com::Variant::ofText(u"item"));
  com::Variant third;
  // The name alone gives the whole array, and At then picks an element counted from 0, so 2 is
  // "c".
  ASSERT_EQ(items.call(u"At", {com::Variant::ofI4(2)}, &third), S_OK);
  com::ComScript c = object(third);
  EXPECT_EQ(getText(c, u"Value"), u"c");
  com::Variant none;
  // A negative index is refused with 20203 (0x4EEB) and does not count from the end.
  EXPECT_EQ(items.call(u"At", {com::Variant::ofI4(-1)}, &none), static_cast<HRESULT>(0x80044EEB));
  com::Variant text;
  ASSERT_EQ(message.call(u"WriteToString", {}, &text), S_OK);
  ASSERT_EQ(text.vt, VT_BSTR);
  const std::u16string written(com::bstrView(text.bstrVal));
  EXPECT_NE(written.find(u"<id>42</id>"), std::u16string::npos);
  // A string result must not begin with a byte order mark, since a script would see it as a
  // character of the text.
  EXPECT_NE(written.front(), 0xFEFF);
  com::Variant bytes;
  ASSERT_EQ(message.call(u"Write", {com::Variant::ofText(u"UTF-8")}, &bytes), S_OK);
  ASSERT_EQ(bytes.vt, VT_ARRAY | VT_VARIANT);
  // The bytes parse back into the same message.
  com::ComScript again = make(u"Zem.ZemMessage");
  // The format name is empty and the options are left empty, while the encoding is named to match
  // the one used by Write, because the bytes are passed without any other word on how to read
  // them.
  ASSERT_EQ(again.call(u"Parse", {bytes, com::Variant::ofText(u""), com::Variant(),
                                  com::Variant::ofText(u"UTF-8")}),
            S_OK);
  com::ComScript idAgain = child(again, com::Variant::ofText(u"id"));
  EXPECT_EQ(getText(idAgain, u"Value"), u"42");
}

TEST_F(Messages, NavigationFailures) {
  com::ComScript message = parsed();
  // Digits in a string are a path (an invalid field name), not an index.
  child(message, com::Variant::ofText(u"2"), static_cast<HRESULT>(0x80044F4F));
  // A left-out argument is also a VT_ERROR, but with DISP_E_PARAMNOTFOUND as its code. This one
  // carries E_FAIL and is refused as an index all the same.
  com::Variant missing;
  missing.vt = VT_ERROR;
  missing.scode = E_FAIL;
  child(message, missing, E_INVALIDARG);
  // A left-out index reaches the member too, which answers for it and
  // replaces the error a failed call before it left.
  com::ComScript note = child(message, com::Variant::ofText(u"note"));
  com::Variant number;
  // The text "n" is no number, so GetLong fails and leaves a description behind, against which the
  // next failure is compared.
  ASSERT_TRUE(FAILED(note.call(u"GetLong", {}, &number)));
  const std::u16string before = note.error().description;
  ASSERT_FALSE(before.empty());
  com::Variant left;
  EXPECT_EQ(message.call(u"GetField", {com::Variant::missing()}, &left), E_INVALIDARG);
  EXPECT_NE(message.error().description, before);
  com::Variant found;
  ASSERT_EQ(message.call(u"FindField", {com::Variant::ofText(u"nosuch")}, &found), S_OK);
  com::ComScript unknown = object(found);
  // Standalone XML is open: an unknown name is an empty element, not an
  // invalid field (an invalid one needs a typed message).
  EXPECT_EQ(getI4(unknown, u"IsInvalid"), 0);
  EXPECT_EQ(getI4(unknown, u"IsEmpty"), -1);
  com::Variant none;
  // The path would be found, but a second argument of 3 is refused with 20402 (0x4FB2), so the
  // call does not quietly ignore it.
  EXPECT_EQ(message.call(u"GetField", {com::Variant::ofText(u"id"), com::Variant::ofI4(3)}, &none),
            static_cast<HRESULT>(0x80044FB2));
}

TEST_F(Messages, ErrorsOfChildrenReachTheParent) {
  com::ComScript message = parsed();
  com::ComScript note = child(message, com::Variant::ofText(u"note"));
  com::Variant number;
  const HRESULT hr = note.call(u"GetLong", {}, &number);
  ASSERT_TRUE(FAILED(hr));
  EXPECT_FALSE(note.error().source.size());  // a field object names no source
  EXPECT_EQ(note.error().guid, IID_IZemField);
  // The help context is the bare return code, which is the HRESULT less the 0x80040000 base.
  EXPECT_EQ(note.error().helpContext, static_cast<DWORD>(hr) - 0x80040000u);
  com::Variant error;
  // A field and its message share one stored error: the call failed on the note, and the message
  // reports it with the same code. Reading Error must not count as a successful call that clears
  // it.
  ASSERT_EQ(message.get(u"Error", &error), S_OK);
  com::ComScript details = object(error);
  EXPECT_EQ(getI4(details, u"ReturnCode"), hr);
  // A null result pointer: E_POINTER and the earlier error stays.
  com::Ptr<IZemField> typed;
  // A script cannot pass a null result pointer, so the typed interface is needed for this check.
  ASSERT_EQ(note.object()->QueryInterface(IID_IZemField, typed.putVoid()), S_OK);
  EXPECT_EQ(typed->GetLong(nullptr), E_POINTER);
  com::Variant still;
  ASSERT_EQ(message.get(u"Error", &still), S_OK);
  EXPECT_EQ(still.vt, VT_DISPATCH);
  // The null pointer is refused without touching the stored error, so the message still has the
  // details of the failed GetLong.
  EXPECT_NE(still.pdispVal, nullptr);
  EXPECT_EQ(getText(note, u"Value"), u"n");  // a successful call clears it
  com::Variant cleared;
  ASSERT_EQ(message.get(u"Error", &cleared), S_OK);
  // No error is a null object and not a failure of the get.
  EXPECT_EQ(cleared.pdispVal, nullptr);
}

TEST_F(Messages, FailedParseKeepsTheMessageAndReportsTheMessageClass) {
  com::ComScript message = parsed();
  const HRESULT hr =
      message.call(u"Parse", {com::Variant::ofText(u"ABCD"), com::Variant::ofText(u"NoSuch")});
  ASSERT_TRUE(FAILED(hr));
  // The exact code is left open. Only the upper half is checked: a failure in the interface
  // facility, where the lower half carries the return code.
  EXPECT_EQ(static_cast<uint32_t>(hr) & 0xFFFF0000u, 0x80040000u);
  EXPECT_EQ(message.error().source, u"Zem.ZemMessage.1");
  EXPECT_EQ(message.error().guid, IID_IZemMessage);
  // The old content must survive, so a parse may replace the message only after it has succeeded.
  EXPECT_EQ(getText(message, u"XmlDocName"), u"order");
}

// An early-bound client asks for the error object after any failure of an
// interface that supports one: an error object an earlier call left untaken
// is never read as that of a later call, through the message, a field of it
// or an older interface.
TEST_F(Messages, AnErrorLeftUntakenIsNotReadAsALaterCalls) {
  com::ComScript message = parsed();
  com::ComScript field = child(message, com::Variant::ofI4(1));
  com::Ptr<IZemMessage> typed;
  ASSERT_EQ(message.object()->QueryInterface(IID_IZemMessage, typed.putVoid()), S_OK);
  com::Ptr<IZemField> typedField;
  ASSERT_EQ(field.object()->QueryInterface(IID_IZemField, typedField.putVoid()), S_OK);
  com::Ptr<IZemMessage1> older;
  ASSERT_EQ(typed->QueryInterface(IID_IZemMessage1, older.putVoid()), S_OK);
  // Each row is one call made right after a failed Parse, through the message, a field, an older
  // interface or with success. The functions capture the typed pointers by reference, so those
  // must outlive the loop.
  const struct {
    const char* what;
    std::function<HRESULT()> call;
    HRESULT hr;
  } cases[] = {
      {"a null result", [&] { return typed->get_FormatName(nullptr); }, E_POINTER},
      {"a field's null result", [&] { return typedField->get_Name(nullptr); }, E_POINTER},
      {"an older interface's null result", [&] { return older->get_FormatName(nullptr); },
       E_POINTER},
      {"a success",
       [&] {
         VARIANT_BOOL root = 0;
         return typedField->get_IsRoot(&root);
       },
       S_OK},
  };
  for (const auto& k : cases) {
    com::Variant bytes = com::Variant::ofText(u"ABCD");
    com::Variant none = com::Variant::missing();
    // The Parse fails and its error object is left on the thread on purpose. The typed call is
    // used because a script wrapper may fetch the error object itself and so spoil the setup.
    ASSERT_TRUE(FAILED(typed->Parse(bytes, com::Bstr(u"NoSuch").get(), none, none))) << k.what;
    EXPECT_EQ(k.call(), k.hr) << k.what;
    IErrorInfo* left = nullptr;
    // S_FALSE means the thread has no error object. Were the one from Parse still there, an
    // early-bound client would read its text as the reason for the E_POINTER it just got.
    EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE) << k.what;
    // Should an object be there after all, it is now owned here and has to be released.
    if (left) left->Release();
  }
}

TEST_F(Messages, FieldCopyWithinAThreadOnly) {
  com::ComScript message = parsed();
  com::ComScript id = child(message, com::Variant::ofText(u"id"));
  com::ComScript note = child(message, com::Variant::ofText(u"note"));
  // The value is copied and not linked: note takes over the text "7" of id.
  ASSERT_EQ(note.put(u"Value", com::Variant::ofDispatch(id.object())), S_OK);
  EXPECT_EQ(getText(note, u"Value"), u"7");

  com::ComScript foreign;
  // The source field is made on another thread, which is joined before the field is used. Nothing
  // runs at the same time; the put is refused purely for the thread the field came from.
  std::thread([&] {
    com::ComScript other = make(u"Zem.ZemMessage");
    EXPECT_EQ(other.call(u"Parse", {com::Variant::ofText(u"<x><y>9</y></x>")}), S_OK);
    foreign = child(other, com::Variant::ofText(u"y"));
  }).join();
  // 20315 is 0x4F5B, hence 0x80044F5B. The refusal comes before the target is changed, so id still
  // reads 7.
  EXPECT_EQ(id.put(u"Value", com::Variant::ofDispatch(foreign.object())),
            static_cast<HRESULT>(0x80044F5B));
  EXPECT_NE(id.error().description.find(u"Interthread field copying is not supported."),
            std::u16string::npos);
  EXPECT_EQ(getText(id, u"Value"), u"7");
}

TEST_F(Messages, ForgedSourceVectorsAreRefused) {
  com::ComScript message = parsed();
  com::ComScript id = child(message, com::Variant::ofText(u"id"));
  std::vector<com::Variant> none;
  com::Variant real;
  ASSERT_EQ(id.invoke(95, DISPATCH_PROPERTYGET, none, &real), S_OK);
  com::Variant pid, tid;
  LONG i0 = 0, i1 = 1;
  SafeArrayGetElement(real.parray, &i0, &pid);
  SafeArrayGetElement(real.parray, &i1, &tid);
  com::Variant address = ofType(VT_I8, 0);
  address.llVal = 0x10000;  // no live field there
  const com::Variant forgedAnswers[] = {vectorOf({pid, tid, address}),
                                        com::Variant::ofText(u"source")};
  for (const com::Variant& answer : forgedAnswers) {
    com::Ptr<IDispatch> source = forged(IID_IZemField, answer);
    EXPECT_EQ(id.put(u"Value", com::Variant::ofDispatch(source.get())), E_UNEXPECTED);
  }
  EXPECT_EQ(getText(id, u"Value"), u"7");
}

TEST_F(Messages, TypedGettersAndValueObjects) {
  com::ComScript message = make(u"Zem.ZemMessage");
  ASSERT_EQ(message.call(
                u"Parse",
                {com::Variant::ofText(u"<r><n>7.5</n><d>2004-05-15</d><q>p:a</q><b>01FF</b></r>")}),
            S_OK);
  com::ComScript n = child(message, com::Variant::ofText(u"n"));
  com::Variant number;
  ASSERT_EQ(n.call(u"GetDouble", {}, &number), S_OK);
  EXPECT_EQ(number.dblVal, 7.5);
  com::ComScript d = child(message, com::Variant::ofText(u"d"));
  com::Variant date;
  // GetDate gives a separate date object. Changing its day leaves the field at 2004-05-15 until
  // the object is put back.
  ASSERT_EQ(d.call(u"GetDate", {}, &date), S_OK);
  com::ComScript dateObject = object(date);
  EXPECT_EQ(getI4(dateObject, u"Year"), 2004);
  EXPECT_EQ(getI4(dateObject, u"Status"), 1);
  // Putting the date object back stores its state into the field.
  ASSERT_EQ(dateObject.put(u"Day", com::Variant::ofI4(16)), S_OK);
  ASSERT_EQ(d.put(u"Value", com::Variant::ofDispatch(dateObject.object())), S_OK);
  EXPECT_EQ(getText(d, u"Value"), u"2004-05-16");
  com::Variant null;
  null.vt = VT_DISPATCH;
  null.pdispVal = nullptr;
  // A null object is an error and not an empty value, so the date in the field stays.
  EXPECT_EQ(d.put(u"Value", null), E_POINTER);
  EXPECT_EQ(getText(d, u"Value"), u"2004-05-16");
  com::ComScript b = child(message, com::Variant::ofText(u"b"));
  com::Variant hex;
  // The view returned for format 2 reads the text as hexadecimal digits: "01FF" is two bytes, 1
  // and 255, so the upper bound of the array is 1.
  ASSERT_EQ(b.call(u"ApplyFormat", {com::Variant::ofI4(2)}, &hex), S_OK);
  com::ComScript view = object(hex);
  com::Variant bytes;
  ASSERT_EQ(view.call(u"GetByteArray", {}, &bytes), S_OK);
  ASSERT_EQ(bytes.vt, VT_ARRAY | VT_VARIANT);
  LONG upper = -1;
  ASSERT_EQ(SafeArrayGetUBound(bytes.parray, 1, &upper), S_OK);
  EXPECT_EQ(upper, 1);
  LONG last = 1;
  com::Variant element;
  ASSERT_EQ(SafeArrayGetElement(bytes.parray, &last, &element), S_OK);
  // Each byte is widened to a VT_I2, so FF arrives as 255 and not as a negative number.
  EXPECT_EQ(element.vt, VT_I2);
  EXPECT_EQ(element.iVal, 255);
}

TEST_F(Messages, CloneIsIndependent) {
  com::ComScript message = parsed();
  com::Variant copy;
  ASSERT_EQ(message.call(u"Clone", {}, &copy), S_OK);
  com::ComScript clone = object(copy);
  com::ComScript id = child(clone, com::Variant::ofText(u"id"));
  // The change is made in the clone and looked for in the source. If the two shared their content,
  // the original id would read 8.
  ASSERT_EQ(id.put(u"Value", com::Variant::ofText(u"8")), S_OK);
  com::ComScript original = child(message, com::Variant::ofText(u"id"));
  EXPECT_EQ(getText(original, u"Value"), u"7");
}

}  // namespace
}  // namespace zemxhf_test
