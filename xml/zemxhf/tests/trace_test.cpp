// The trace lines of the field and message members, collected with every
// trace level on.
#include "script_env.h"
#include "vela_test/trace_capture.h"

namespace zemxhf_test {
namespace {

using Traces = RegisteredServer;

// Whether a line of the member holds the text.
bool traced(const std::string& lines, const char* member, const std::string& text) {
  // Member and text must stand on the same line, so text traced by another member does not count.
  // Empty input gives false.
  size_t start = 0;
  while (start < lines.size()) {
    const size_t end = lines.find('\n', start);
    // For a last line without a newline, end is npos and the count is far too large; substr cuts
    // it to what is left, so that line is searched as well.
    const std::string line = lines.substr(start, end - start);
    if (line.find(member) != std::string::npos && line.find(text) != std::string::npos) return true;
    // Without this break, npos + 1 would wrap to 0 and the search would start over without end.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

TEST_F(Traces, MembersTraceArgumentsNotesErrorsAndResults) {
  com::ComScript message = make(u"Zem.ZemMessage");
  // The checks inside the traced lambdas are EXPECTs; an ASSERT there would only leave the lambda,
  // not the test.
  const std::string parse = vela_test::tracedBy(
      [&] { EXPECT_EQ(message.call(u"Parse", {com::Variant::ofText(u"<r><n>5</n></r>")}), S_OK); });
  EXPECT_TRUE(traced(parse, "CZemMsgImpl::Parse", "Args - this(0x")) << parse;
  EXPECT_TRUE(traced(parse, "CZemMsgImpl::Parse", "Return - 0"));

  // Declared outside the lambda because the field is used again after the trace has been
  // collected.
  com::Variant made;
  const std::string navigation = vela_test::tracedBy(
      [&] { EXPECT_EQ(message.call(u"GetField", {com::Variant::ofText(u"n")}, &made), S_OK); });
  // Type 8 is VT_BSTR, the path given as text.
  EXPECT_TRUE(traced(navigation, "CZemFieldImpl::GetField", "Flow - Variant type: 8"));
  EXPECT_TRUE(traced(navigation, "CZemFieldImpl::GetField", "Flow - String path"));
  EXPECT_TRUE(traced(navigation, "CZemField::CZemField", "Args - this("));
  com::ComScript n = object(made);

  // The put comes last so that both getters still read the 5 from the document.
  const std::string values = vela_test::tracedBy([&] {
    com::Variant text;
    EXPECT_EQ(n.call(u"GetString", {}, &text), S_OK);
    com::Variant number;
    EXPECT_EQ(n.call(u"GetLong", {}, &number), S_OK);
    EXPECT_EQ(n.put(u"Value", com::Variant::ofR8(7.0)), S_OK);
  });
  EXPECT_TRUE(traced(values, "CZemFieldImpl::GetString", "Flow - Return value: 5"));
  // The 5 here is VT_R8, the type of the value being put, and has nothing to do with the field's
  // old content.
  EXPECT_TRUE(traced(values, "CZemFieldImpl::put_Value", "Flow - type(5) typeWithoutRef(5)"));
  EXPECT_TRUE(traced(values, "CZemFieldImpl::put_Value", "Flow - dbl(7)"));
  EXPECT_TRUE(traced(values, "CZemFieldImpl::GetLong", "Flow - *pVal(5)"));

  // A null result pointer is an error line and E_POINTER as the result.
  com::Ptr<IZemField> typed;
  // Through the vtable the test can hand the member a null result pointer itself.
  ASSERT_EQ(n.object()->QueryInterface(IID_IZemField, typed.putVoid()), S_OK);
  const std::string refused =
      vela_test::tracedBy([&] { EXPECT_EQ(typed->GetLong(nullptr), E_POINTER); });
  EXPECT_TRUE(traced(refused, "CZemFieldImpl::GetLong", "!!! Error - Got null pointer."));
  // Results are traced as signed decimals: E_POINTER, 0x80004003, reads -2147467261.
  EXPECT_TRUE(traced(refused, "CZemFieldImpl::GetLong", "Return - -2147467261"));

  // A failure of the object API: its HRESULT as the result.
  const std::string failed = vela_test::tracedBy([&] {
    com::Variant none;
    // The document has a single n, so asking for index 3 fails.
    EXPECT_EQ(message.call(u"GetField", {com::Variant::ofText(u"n"), com::Variant::ofI4(3)}, &none),
              static_cast<HRESULT>(0x80044FB2));
  });
  // The cast to HRESULT makes the number negative before it becomes text, here -2147201102, which
  // matches the signed form in the trace.
  EXPECT_TRUE(traced(failed, "CZemFieldImpl::GetField",
                     "Return - " + std::to_string(static_cast<HRESULT>(0x80044FB2))));
}

TEST_F(Traces, ValueGettersTraceTheirValue) {
  com::ComScript date = make(u"Zem.ZemDate");
  // Set outside tracedBy, so the collected lines come from the getter alone.
  ASSERT_EQ(date.call(u"SetDate",
                      {com::Variant::ofI4(2004), com::Variant::ofI4(5), com::Variant::ofI4(15)}),
            S_OK);
  const std::string read = vela_test::tracedBy([&] { EXPECT_EQ(getI4(date, u"Year"), 2004); });
  EXPECT_TRUE(traced(read, "CZemDate::get_Year", "Detail - Return value: 2004")) << read;
  EXPECT_TRUE(traced(read, "CZemDate::get_Year", "Return - 0"));
  com::Ptr<IZemDate> typed;
  ASSERT_EQ(date.object()->QueryInterface(IID_IZemDate, typed.putVoid()), S_OK);
  const std::string refused =
      vela_test::tracedBy([&] { EXPECT_EQ(typed->get_Month(nullptr), E_POINTER); });
  EXPECT_TRUE(traced(refused, "CZemDate::get_Month", "!!! Error - Got null pointer."));
}

TEST_F(Traces, ValueSettersAndRefusalsAreTraced) {
  com::ComScript date = make(u"Zem.ZemDate");
  const std::string set =
      vela_test::tracedBy([&] { EXPECT_EQ(date.put(u"Year", com::Variant::ofI4(2004)), S_OK); });
  EXPECT_TRUE(traced(set, "CZemDate::put_Year", "Args - this(0x")) << set;
  EXPECT_TRUE(traced(set, "CZemDate::put_Year", "Return - 0"));

  // Text of no date kind: the argument's type, the value layer's reason and
  // the refusal as the result.
  const std::string refused = vela_test::tracedBy([&] {
    EXPECT_EQ(date.put(u"Value", com::Variant::ofText(u"no date")),
              static_cast<HRESULT>(0x80044EEA));
  });
  // Type 8 is VT_BSTR.
  EXPECT_TRUE(traced(refused, "CZemDate::put_Value", "Flow - Variant type: 8")) << refused;
  // Only the prefix is checked, which leaves the wording of the reason free to change.
  EXPECT_TRUE(traced(refused, "CZemDate::put_Value", "Detail - "));
  EXPECT_TRUE(traced(refused, "CZemDate::put_Value",
                     "Return - " + std::to_string(static_cast<HRESULT>(0x80044EEA))));

  // A view into the date: the helper's frame and the owner it holds.
  com::Variant zone;
  const std::string viewed =
      vela_test::tracedBy([&] { EXPECT_EQ(date.get(u"TimeZone", &zone), S_OK); });
  EXPECT_TRUE(traced(viewed, "ZemAxHelper::create", "Return - 0")) << viewed;
  EXPECT_TRUE(traced(viewed, "ZemAxHelper::owner", "Detail - pUnk(0x"));
  // Assigning an empty Variant drops the reference to the view, and the owner line is expected
  // during that release.
  const std::string released = vela_test::tracedBy([&] { zone = com::Variant(); });
  EXPECT_TRUE(traced(released, "ZemAxHelper::owner", "Detail - m_owner(0x")) << released;

  com::ComScript encoding = make(u"Zem.ZemEncoding");
  // Done before tracing starts, so the UTF-8 in the trace comes from the getter.
  ASSERT_EQ(encoding.put(u"CodePage", com::Variant::ofText(u"UTF-8")), S_OK);
  com::Variant name;
  const std::string read =
      vela_test::tracedBy([&] { EXPECT_EQ(encoding.get(u"CodePage", &name), S_OK); });
  EXPECT_TRUE(traced(read, "CZemEncoding::get_CodePage", "Flow - Return value: UTF-8")) << read;
}

TEST_F(Traces, OlderInterfacesTraceWhatTheyHandOut) {
  com::ComScript message = parsedXml(u"<r><n>5</n></r>");
  com::Ptr<IZemField2> older;
  // The message object also answers for the older field interface, so its root can be navigated
  // through it.
  ASSERT_EQ(message.object()->QueryInterface(IID_IZemField2, older.putVoid()), S_OK);
  const std::string refused =
      vela_test::tracedBy([&] { EXPECT_EQ(older->get_Parent(nullptr), E_POINTER); });
  EXPECT_TRUE(traced(refused, "OlderFields::handOut", "!!! Error - Got null pointer.")) << refused;
  com::Ptr<IZemField2> child;
  const std::string made = vela_test::tracedBy([&] {
    // Index 0 picks the first child, n, by position instead of by name.
    com::Variant index = com::Variant::ofI4(0);
    EXPECT_EQ(older->GetField(index, 0, child.put()), S_OK);
  });
  EXPECT_TRUE(traced(made, "OlderFields::handOut", "Return - 0"));
  EXPECT_TRUE(traced(made, "OlderFields::OlderFields", "Args - this("));
}

TEST_F(Traces, NothingIsWrittenWithTracingOff) {
  com::ComScript message = make(u"Zem.ZemMessage");
  // Has to exist before Parse runs and stay in scope until its lines are read. The same call does
  // leave Parse lines when every level is on, as the first trace test checks, so their absence
  // here comes from the level.
  const vela_test::TraceCapture capture("ERROR");
  ASSERT_EQ(message.call(u"Parse", {com::Variant::ofText(u"<r><n>5</n></r>")}), S_OK);
  // Lines from elsewhere are allowed; only those naming the Parse member fail the test.
  for (const std::string& line : capture.lines())
    EXPECT_EQ(line.find("CZemMsgImpl::Parse"), std::string::npos) << line;
}

}  // namespace
}  // namespace zemxhf_test
