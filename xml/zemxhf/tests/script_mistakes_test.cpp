// What a script hands a field late-bound, mistakes included: values of
// every VARIANT kind, array lengths a document cannot take, and arguments
// of the wrong kind or count. Each is stored as asked or refused with the
// field as it was.
#include <string>
#include <vector>

#include "com/error_info.h"
#include "script_env.h"
#include "vela_test/script_variants.h"

namespace zemxhf_test {
namespace {

// Sends odd values, lengths and arguments to a message's fields and checks both the HRESULT and
// what the field holds afterwards. Table-driven cases each parse kOrder into a new message, so a
// value stored by one case cannot reach the next. Two tests go late-bound through ComScript, one
// repeats part of the work through the IZemField vtable. The document has one id holding 7 and two
// item elements, which is where the expected "7" and the length 2 after a refusal come from.
constexpr char16_t kOrder[] = u"<order><id>7</id><item>a</item><item>b</item></order>";
constexpr HRESULT kInvalidIndex = static_cast<HRESULT>(0x80044EEB);
constexpr HRESULT kBadText = static_cast<HRESULT>(0x80044EEA);

class ScriptMistakes : public RegisteredServer {
 protected:
  // A failed lookup is reported here by EXPECT_EQ but does not end the test, which goes on with
  // whatever object() makes of the empty result.
  static com::ComScript field(com::ComScript& message, std::u16string_view name) {
    com::Variant f;
    EXPECT_EQ(message.call(u"GetField", {com::Variant::ofText(name)}, &f), S_OK);
    return object(f);
  }
  // Serializes the whole message so a test can compare it before and after a call. The type check
  // keeps bstrVal from being read out of a VARIANT that holds no string; such a result gives empty
  // text.
  static std::u16string written(com::ComScript& message) {
    com::Variant text;
    EXPECT_EQ(message.call(u"WriteToString", {}, &text), S_OK);
    return text.vt == VT_BSTR ? std::u16string(com::bstrView(text.bstrVal)) : u"";
  }
};

using vela_test::byteMatrix;
using vela_test::ofType;
using vela_test::variableOf;

TEST_F(ScriptMistakes, ValuesOfEveryKindAreStoredAsTheirTextOrRefused) {
  com::Variant i8 = ofType(VT_I8), ui8 = ofType(VT_UI8), cy = ofType(VT_CY);
  // The extremes show a narrowing or a sign mix-up: UINT64_MAX taken as signed would be stored as
  // -1 instead of 18446744073709551615.
  i8.llVal = INT64_MIN;
  ui8.ullVal = UINT64_MAX;
  // A CURRENCY counts ten-thousandths, so -5000 is -0.5.
  cy.cyVal.int64 = -5000;
  com::Variant text = com::Variant::ofText(u"abc");
  // The NUL is appended as a character because a string built from a plain literal ends at the
  // first NUL; the result is three characters long.
  std::u16string nul(u"a");
  nul += u'\0';
  nul += u"b";
  const std::u16string huge(1 << 22, u'x');
  struct Case {
    const char* what;
    com::Variant value;
    HRESULT result;
    std::u16string stored;  // the text the field then holds
  };
  // Refused rows expect "7", the id as parsed, so the same comparison that proves a store also
  // proves that a refusal wrote nothing.
  const Case cases[] = {
      {"64-bit integer", i8, S_OK, u"-9223372036854775808"},
      {"unsigned 64-bit integer", ui8, S_OK, u"18446744073709551615"},
      {"currency", cy, S_OK, u"-0.5"},
      {"variable", variableOf(&text), S_OK, u"abc"},
      {"outside the BMP", com::Variant::ofText(u"\U0001F600"), S_OK, u"\U0001F600"},
      {"4 Mi characters", com::Variant::ofText(huge), S_OK, huge},
      {"null variable", variableOf(nullptr), E_INVALIDARG, u"7"},
      {"matrix", byteMatrix(), E_INVALIDARG, u"7"},
      {"Nothing", ofType(VT_DISPATCH), E_POINTER, u"7"},
      {"embedded NUL", com::Variant::ofText(nul), kBadText, u"7"},
      {"lone surrogate", com::Variant::ofText(u"\xD800"), kBadText, u"7"},
  };
  for (const Case& c : cases) {
    com::ComScript message = parsedXml(kOrder);
    com::ComScript id = field(message, u"id");
    EXPECT_EQ(id.put(u"Value", c.value), c.result) << c.what;
    // Compared inside EXPECT_TRUE so that a failure prints the case name and not the two strings,
    // which can be 4 Mi characters long.
    EXPECT_TRUE(getText(id, u"Value") == c.stored) << c.what;
  }
  EXPECT_EQ(text.vt, VT_BSTR) << "the script's variable is its own";
}

TEST_F(ScriptMistakes, AnArrayLengthTheDocumentCannotTakeIsRefused) {
  struct Case {
    int32_t asked;
    HRESULT result;
    int32_t length;
  };
  // The length can grow from 2 to 5 or drop to 0. The refused rows cover a negative length, the
  // largest int32_t and 200000, a positive length that is refused too, and all keep the original
  // 2.
  const Case cases[] = {{5, S_OK, 5},
                        {0, S_OK, 0},
                        {-1, kInvalidIndex, 2},
                        {0x7FFFFFFF, kInvalidIndex, 2},
                        {200000, kInvalidIndex, 2}};
  for (const Case& c : cases) {
    com::ComScript message = parsedXml(kOrder);
    // Taken before the array is touched, so the later comparison covers the whole document and
    // would also show elements added before a refusal.
    const std::u16string before = written(message);
    com::ComScript items = field(message, u"item");
    EXPECT_EQ(items.put(u"ArrayLen", com::Variant::ofI4(c.asked)), c.result) << c.asked;
    if (c.result != S_OK) {
      EXPECT_EQ(items.error().guid, IID_IZemField) << c.asked;
      EXPECT_NE(items.error().description.find(u"Array length is out of range"),
                std::u16string::npos)
          << c.asked;
      EXPECT_EQ(written(message), before) << c.asked;
    }
    EXPECT_EQ(getI4(items, u"ArrayLen"), c.length) << c.asked;
  }
}

// A client bound to the vtable meets the same: the refused length with its
// error object, the 64-bit integer as its digits.
TEST_F(ScriptMistakes, EarlyBoundClientsMeetTheSame) {
  com::ComScript message = parsedXml(kOrder);
  com::ComScript items = field(message, u"item");
  com::Ptr<IZemField> typed;
  // ASSERT stops the test here on failure, since the calls below go through this pointer.
  ASSERT_EQ(items.object()->QueryInterface(IID_IZemField, typed.putVoid()), S_OK);
  EXPECT_EQ(typed->put_ArrayLen(-1), kInvalidIndex);
  IErrorInfo* raw = nullptr;
  // GetErrorInfo hands over the thread's current error object and clears it, so it has to follow
  // the failing put before another call can replace that object. With none set it returns S_FALSE,
  // which this check rejects before raw is used.
  ASSERT_EQ(GetErrorInfo(0, &raw), S_OK);
  auto info = com::Ptr<IErrorInfo>::adopt(raw);
  com::Bstr description;
  ASSERT_EQ(info->GetDescription(description.put()), S_OK);
  EXPECT_NE(description.view().find(u"Array length is out of range"), std::u16string::npos);
  int32_t length = 0;
  ASSERT_EQ(typed->get_ArrayLen(&length), S_OK);
  EXPECT_EQ(length, 2);
  com::ComScript id = field(message, u"id");
  com::Ptr<IZemField> typedId;
  ASSERT_EQ(id.object()->QueryInterface(IID_IZemField, typedId.putVoid()), S_OK);
  com::Variant number = ofType(VT_I8);
  // Too large for 32 bits, so a setter that narrowed it would store other digits.
  number.llVal = 1234567890123;
  ASSERT_EQ(typedId->put_Value(number), S_OK);
  EXPECT_EQ(getText(id, u"Value"), u"1234567890123");
}

// Late-bound calls a script gets wrong: the dispatch layer or the member
// refuses them, and the field keeps its value.
TEST_F(ScriptMistakes, ArgumentsOfTheWrongKindOrCountAreRefused) {
  // The explicit length of 3 keeps the NUL and the b after it.
  const std::u16string nul(u"a\0b", 3);
  struct Case {
    const char16_t* member;
    WORD flags;
    std::vector<com::Variant> args;
    HRESULT result;
  };
  // The expected code depends on the member as well as on the value: a VT_NULL gives
  // DISP_E_TYPEMISMATCH from At but E_INVALIDARG from GetField.
  const Case cases[] = {
      {u"At", DISPATCH_METHOD, {com::Variant::ofText(u"abc")}, DISP_E_TYPEMISMATCH},
      {u"At", DISPATCH_METHOD, {ofType(VT_NULL)}, DISP_E_TYPEMISMATCH},
      {u"At", DISPATCH_METHOD, {variableOf(nullptr)}, DISP_E_TYPEMISMATCH},
      {u"At",
       DISPATCH_METHOD,
       {com::Variant::ofI4(0), com::Variant::ofI4(0)},
       DISP_E_BADPARAMCOUNT},
      {u"At", DISPATCH_METHOD, {}, DISP_E_BADPARAMCOUNT},
      {u"GetField", DISPATCH_METHOD, {ofType(VT_NULL)}, E_INVALIDARG},
      {u"GetField", DISPATCH_METHOD, {variableOf(nullptr)}, E_INVALIDARG},
      {u"GetField", DISPATCH_METHOD, {byteMatrix()}, E_INVALIDARG},
      {u"GetField", DISPATCH_METHOD, {com::Variant::ofText(nul)}, static_cast<HRESULT>(0x80044F4F)},
      {u"ApplyFormat", DISPATCH_METHOD, {variableOf(nullptr)}, E_INVALIDARG},
      {u"NumOfFields", DISPATCH_PROPERTYGET, {com::Variant::ofText(u"z")}, DISP_E_TYPEMISMATCH},
      {u"CharacterData", DISPATCH_PROPERTYPUT, {com::Variant::ofText(nul)}, kBadText},
      {u"ArrayLen", DISPATCH_PROPERTYPUT, {com::Variant::ofText(u"x")}, DISP_E_TYPEMISMATCH},
  };
  for (const Case& c : cases) {
    // Narrows the name one character at a time for the failure messages, which is enough because
    // the member names are ASCII.
    const std::string name(c.member, c.member + std::char_traits<char16_t>::length(c.member));
    com::ComScript message = parsedXml(kOrder);
    com::ComScript id = field(message, u"id");
    com::Variant result;
    // A property put passes args[0] alone, so a row with that flag needs at least one argument; an
    // empty list is only usable with the other two kinds of call.
    const HRESULT hr = c.flags == DISPATCH_PROPERTYPUT   ? id.put(c.member, c.args[0])
                       : c.flags == DISPATCH_PROPERTYGET ? id.get(c.member, &result, c.args)
                                                         : id.call(c.member, c.args, &result);
    EXPECT_EQ(hr, c.result) << name;
    // A refused call must leave no result behind. For puts this holds by itself, as result is not
    // passed to them.
    EXPECT_EQ(result.vt, VT_EMPTY) << name;
    EXPECT_EQ(getText(id, u"Value"), u"7") << name;
  }
}

}  // namespace
}  // namespace zemxhf_test
