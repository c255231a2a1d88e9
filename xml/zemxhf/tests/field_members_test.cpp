// Field members a script calls on standalone XML: the typed getters of
// texts, the state and the flags, the namespace parts, character data,
// empty values given as VARIANTs and a copy from another field.
#include <vector>

#include "script_env.h"

namespace zemxhf_test {
namespace {

constexpr char16_t kDoc[] =
    u"<o xmlns:p='urn:p'><b>true</b><q>p:local</q><d>-P1Y2M3DT4H5M6.5S</d><e>x</e>"
    u"<p:n>v</p:n><m>a<![CDATA[<cd>]]>b<c/></m><id>7</id><note>n</note></o>";

class FieldMembers : public RegisteredServer {
 protected:
  // With namespace handling (standalone, ZEMMSGCREATEOPTIONS_HANDLE_NAMESPACES).
  void SetUp() override {
    RegisteredServer::SetUp();
    message_ = make(u"Zem.ZemMessage");
    ASSERT_EQ(message_.call(u"Parse", {com::Variant::ofText(kDoc), com::Variant::ofText(u""),
                                       com::Variant::ofI4(65)}),
              S_OK);
  }

  com::ComScript message_;

  com::ComScript field(const char16_t* path) {
    com::Variant made;
    EXPECT_EQ(message_.call(u"GetField", {com::Variant::ofText(path)}, &made), S_OK)
        << std::string(message_.error().description.begin(), message_.error().description.end());
    return object(made);
  }
  std::u16string written() {
    com::Variant text;
    EXPECT_EQ(message_.call(u"WriteToString", {}, &text), S_OK);
    return text.vt == VT_BSTR ? std::u16string(com::bstrView(text.bstrVal)) : std::u16string();
  }
  static com::ComScript result(com::ComScript& script, const char16_t* method) {
    return callObject(script, method);
  }
};

TEST_F(FieldMembers, TypedGettersReadTheText) {
  com::ComScript b = field(u"b");
  com::Variant flag;
  ASSERT_EQ(b.call(u"GetBool", {}, &flag), S_OK);
  EXPECT_EQ(flag.vt, VT_BOOL);
  EXPECT_EQ(flag.boolVal, VARIANT_TRUE);

  com::ComScript q = field(u"q");
  com::ComScript name = result(q, u"GetQName");
  EXPECT_EQ(getText(name, u"LocalPart"), u"local");
  // A name read from text keeps its prefix; its URI is not looked up.
  EXPECT_EQ(getText(name, u"NsPrefix"), u"p");

  com::ComScript d = field(u"d");
  com::ComScript duration = result(d, u"GetDuration");
  const struct {
    const char16_t* part;
    int32_t value;
  } parts[] = {{u"IsNegative", -1}, {u"Years", 1},   {u"Months", 2},  {u"Days", 3},
               {u"Hours", 4},       {u"Minutes", 5}, {u"Seconds", 6}, {u"Milliseconds", 500}};
  for (const auto& p : parts)
    EXPECT_EQ(getI4(duration, p.part), p.value) << std::string(p.part, p.part + 3);

  // A text that is none of them is refused, and the field keeps it.
  com::ComScript e = field(u"e");
  com::Variant none;
  EXPECT_NE(e.call(u"GetBool", {}, &none), S_OK);
  EXPECT_NE(e.call(u"GetDuration", {}, &none), S_OK);
  EXPECT_EQ(getText(e, u"Value"), u"x");
}

TEST_F(FieldMembers, RootFlagsAndState) {
  // The message is its root element; the document above it is the root.
  com::ComScript e = field(u"e");
  com::ComScript document = getObject(message_, u"Parent");
  EXPECT_EQ(getI4(document, u"IsRoot"), -1);
  EXPECT_EQ(getI4(message_, u"IsRoot"), 0);
  EXPECT_EQ(getI4(e, u"IsRoot"), 0);
  EXPECT_EQ(getI4(e, u"IsDefaultValue"), 0);
  const struct {
    com::ComScript* field;
    int32_t flags;
  } flagCases[] = {{&document, 0x80 | 0x04 | 0x01},
                   {&message_, 0x20 | 0x04},
                   // Standalone, an element of unknown cardinality is also an array.
                   {&e, 0x20 | 0x04 | 0x02}};
  for (const auto& c : flagCases) EXPECT_EQ(getI4(*c.field, u"Flags"), c.flags);

  EXPECT_EQ(getI4(e, u"IsNil"), 0);
  ASSERT_EQ(e.call(u"SetNil", {}), S_OK);
  EXPECT_EQ(getI4(e, u"IsNil"), -1);
  EXPECT_NE(written().find(u"nil=\"true\""), std::u16string::npos)
      << std::string(written().begin(), written().end());

  com::ComScript n = field(u"note");
  ASSERT_EQ(n.call(u"SetEmpty", {}), S_OK);
  EXPECT_EQ(written().find(u"<note>"), std::u16string::npos);
  EXPECT_EQ(getI4(n, u"IsInvalid"), 0);
}

TEST_F(FieldMembers, NamespacePartsAndDeclarations) {
  // A path's prefix is one declared to the field the path starts from.
  com::Variant none;
  EXPECT_EQ(message_.call(u"GetField", {com::Variant::ofText(u"p:n")}, &none),
            static_cast<HRESULT>(0x80044F4F));
  ASSERT_EQ(message_.call(u"DeclareNs", {com::Variant::ofText(u""), com::Variant::ofText(u"p"),
                                         com::Variant::ofText(u"urn:p")}),
            S_OK);
  com::ComScript n = field(u"p:n");
  EXPECT_EQ(getText(n, u"NsPrefix"), u"p");
  EXPECT_EQ(getText(n, u"NsUri"), u"urn:p");
  EXPECT_EQ(getText(n, u"LocalPart"), u"n");
  EXPECT_EQ(getText(n, u"Value"), u"v");
  com::ComScript e = field(u"e");
  EXPECT_EQ(getText(e, u"NsPrefix"), u"");
  EXPECT_EQ(getText(e, u"NsUri"), u"");
  EXPECT_EQ(getText(e, u"LocalPart"), u"e");
  // Declared on a child, a prefix names new elements under it.
  ASSERT_EQ(message_.call(u"DeclareNs", {com::Variant::ofText(u"e"), com::Variant::ofText(u"x"),
                                         com::Variant::ofText(u"urn:x")}),
            S_OK);
  com::Variant made;
  ASSERT_EQ(e.call(u"GetField", {com::Variant::ofText(u"x:k")}, &made), S_OK);
  com::ComScript k = object(made);
  ASSERT_EQ(k.put(u"Value", com::Variant::ofText(u"kv")), S_OK);
  EXPECT_EQ(getText(k, u"NsUri"), u"urn:x");
  const std::u16string text = written();
  EXPECT_NE(text.find(u"xmlns:x=\"urn:x\""), std::u16string::npos)
      << std::string(text.begin(), text.end());
}

TEST_F(FieldMembers, CharacterDataIsTheElementsOwnText) {
  com::ComScript m = field(u"m");
  EXPECT_EQ(getText(m, u"CharacterData"), u"a<cd>b");
  ASSERT_EQ(m.put(u"CharacterData", com::Variant::ofText(u"z")), S_OK);
  EXPECT_EQ(getText(m, u"CharacterData"), u"z");
  // The child element stays.
  com::Variant child;
  ASSERT_EQ(m.call(u"GetField", {com::Variant::ofText(u"c")}, &child), S_OK);
  com::ComScript c = object(child);
  EXPECT_EQ(getI4(c, u"IsEmpty"), 0);
  EXPECT_EQ(getI4(m, u"NumOfFields"), 1);
}

TEST_F(FieldMembers, EmptyVariantsGiveAnEmptyValue) {
  com::Variant null;
  null.vt = VT_NULL;
  com::Variant omitted;  // an argument left out, as a script passes it
  omitted.vt = VT_ERROR;
  omitted.scode = DISP_E_PARAMNOTFOUND;
  const std::vector<com::Variant> empties = {com::Variant(), null, omitted};
  for (const com::Variant& empty : empties) {
    com::ComScript e = field(u"e");
    ASSERT_EQ(e.put(u"Value", com::Variant::ofText(u"x")), S_OK);
    EXPECT_EQ(e.put(u"Value", empty), S_OK) << empty.vt;
    EXPECT_EQ(getText(e, u"Value"), u"") << empty.vt;
  }
}

// The copy is seen by a field read before it, and by a new one.
TEST_F(FieldMembers, AFieldReadBeforeACopyReadsTheCopiedValue) {
  com::ComScript note = field(u"note");
  ASSERT_EQ(getText(note, u"Value"), u"n");
  com::ComScript id = field(u"id");
  ASSERT_EQ(note.put(u"Value", com::Variant::ofDispatch(id.object())), S_OK);
  EXPECT_EQ(getText(note, u"Value"), u"7");
  com::ComScript again = field(u"note");
  EXPECT_EQ(getText(again, u"Value"), u"7");
  EXPECT_NE(written().find(u"<note>7</note>"), std::u16string::npos);
}

// The encoding of the last write; none before the first.
TEST_F(FieldMembers, LastEncodingIsThatOfTheLastWrite) {
  com::Variant none;
  EXPECT_EQ(message_.get(u"LastEncoding", &none),
            static_cast<HRESULT>(0x800450DE));  // ZEMRC_NO_WRITE
  const struct {
    const char16_t* asked;
    const char16_t* last;
  } writes[] = {{u"UTF-8", u"UTF-8"}, {u"UTF-16LE", u"UTF-16"}, {u"ISO-8859-1", u"ISO-8859-1"}};
  for (const auto& w : writes) {
    com::Variant bytes;
    ASSERT_EQ(message_.call(u"Write", {com::Variant::ofText(w.asked)}, &bytes), S_OK);
    com::ComScript last = getObject(message_, u"LastEncoding");
    EXPECT_EQ(getText(last, u"CodePage"), w.last);
  }
}

}  // namespace
}  // namespace zemxhf_test
