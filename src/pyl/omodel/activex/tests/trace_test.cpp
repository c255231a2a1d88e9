/*
 * Drives the automation classes the way a script does and checks the argument lines their members
 * write to the trace. Each test makes its objects, opens a TraceCapture, calls members and then
 * looks up a line by block name: argsLineOf finds it, and afterThis cuts off the object's address,
 * which no test can predict. The capture must be open before the calls whose lines are wanted. The
 * expected texts show how values appear: numbers as they are, and a text passed as a VARIANT only
 * by its type number, 8 for VT_BSTR.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_env.h"
#include "vela_test/trace_capture.h"

namespace pylx_test {
namespace {

class Traces : public RegisteredServer {};

// The "Args - " line a member writes, found by its block name.
std::string argsLineOf(const vela_test::TraceCapture& trace, const std::string& block) {
  // The first line in capture order that holds both texts wins, so a second call of the same
  // member is not seen here. The block name is matched as a substring, so a short name also finds
  // longer names that begin with it.
  for (const std::string& line : trace.lines())
    if (line.find(block) != std::string::npos && line.find("Args - ") != std::string::npos)
      return line.substr(line.find("Args - "));
  // Without a match the result is empty, which afterThis turns into "?". A member that traced no
  // argument line therefore cannot pass for one that traced only its object.
  return {};
}

// What an argument line holds after "Args - this=<address>; ", or "?" when
// it does not start so.
std::string afterThis(const std::string& line) {
  // Searching backwards from position 0 tests the start of the line and nothing else.
  if (line.rfind("Args - this=", 0) != 0 || line.find("; ") == std::string::npos) return "?";
  // The first "; " ends the address. "Args - this=1F0; b=-1; " gives "b=-1; ": the separator after
  // the last value stays, so the expected texts end in it too, and just the line break is trimmed.
  std::string rest = line.substr(line.find("; ") + 2);
  while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.pop_back();
  return rest;
}

// One property put on a new object of the class, with the argument line it has to leave in the
// trace.
struct PutCase {
  const char16_t* progId;
  const char16_t* property;
  com::Variant value;
  const char* block;
  const char* traced;  // what follows "this=<address>; "
};

TEST_F(Traces, PuttersTraceTheObjectAndTheirValueUnderTheirTraceName) {
  // VARIANT_TRUE is -1, so a true BOOL is expected as -1 and not as 1. The name before the number
  // is part of the expectation and differs by class: CloseTheme is traced as "b" by the store
  // options and as "val" by the retrieve options.
  const std::vector<PutCase> cases = {
      {u"Vela.VelaStoreOptions", u"NewTheme", com::Variant::ofBool(true),
       "PylxCmnPutOptImpl::put_NewTheme", "b=-1; "},
      {u"Vela.VelaStoreOptions", u"CloseTheme", com::Variant::ofBool(false),
       "PylxCmnPutOptImpl::put_CloseTheme", "b=0; "},
      {u"Vela.VelaStoreOptions", u"Selector", com::Variant::ofI4(7),
       "PylxCmnPutOptImpl::put_Selector", "selector=7; "},
      {u"Vela.VelaRetrieveOptions", u"CloseTheme", com::Variant::ofBool(true),
       "PylxCmnGetOptImpl::put_CloseTheme", "val=-1; "},
      {u"Vela.VelaRetrieveOptions", u"WaitInterval", com::Variant::ofI4(5000),
       "PylxCmnGetOptImpl::put_WaitInterval", "val=5000; "},
      {u"Vela.VelaRetrieveOptions", u"Theme", com::Variant::ofI4(-1),
       "PylxCmnGetOptImpl::put_Theme", "val=-1; "},
      {u"Vela.VelaRetrieveOptions", u"MsgId", com::Variant::ofText(u"AB"),
       "PylxCmnGetOptImpl::put_MsgId", "val=8; "},
      {u"Vela.VelaRoute", u"Flags", com::Variant::ofI4(42), "CVelaRoute::put_Flags", "val=42; "},
      {u"Vela.VelaRoute", u"TargetQueue", com::Variant::ofText(u"QUEUE.A"),
       "CVelaRoute::put_TargetQueue", ""},
      {u"Vela.VelaRetrieveOptions", u"ApiProfileName", com::Variant::ofText(u"PROFILE.X"),
       "PylxCmnGetOptImpl::put_ApiProfileName", ""},
  };
  for (const PutCase& c : cases) {
    SCOPED_TRACE(c.block);
    com::ComScript object = make(c.progId);
    // Each case has a capture of its own, opened once the object exists, so the line is looked for
    // among those of this put.
    vela_test::TraceCapture trace;
    ASSERT_EQ(object.put(c.property, c.value), S_OK);
    const std::string line = argsLineOf(trace, c.block);
    EXPECT_EQ(afterThis(line), c.traced) << line;
    // Names are never traced, only numbers and type numbers.
    for (const std::string& l : trace.lines()) {
      // The search covers every captured line, not only the argument line, so a name written by
      // some inner call would be found as well.
      EXPECT_EQ(l.find("QUEUE.A"), std::string::npos) << l;
      EXPECT_EQ(l.find("PROFILE.X"), std::string::npos) << l;
    }
  }
}

TEST_F(Traces, ObjectArgumentsAreTracedByTheirInterfacePointer) {
  com::ComScript options = make(u"Vela.VelaStoreOptions");
  com::ComScript syncpoint = make(u"Vela.VelaSyncpointDef");
  vela_test::TraceCapture trace;
  com::Variant argument;
  // The variant is filled by hand, so the reference it holds has to be added by hand too; object()
  // is used here as a borrowed pointer.
  argument.vt = VT_DISPATCH;
  argument.pdispVal = syncpoint.object();
  argument.pdispVal->AddRef();
  ASSERT_EQ(options.put(u"SyncpointDef", argument), S_OK);
  // Two lines come from one put. The helper that gets the inner object out of the argument traces
  // the pointer as AxIntf=, without a leading "this=", which is why its line is searched and not
  // passed to afterThis.
  const std::string line = argsLineOf(trace, "AxHelper::getInnerOMObjectFromAxInterface");
  EXPECT_NE(line.find("Args - AxIntf="), std::string::npos) << line;
  EXPECT_EQ(afterThis(argsLineOf(trace, "PylxCmnPutOptImpl::put_SyncpointDef")), "");
}

TEST_F(Traces, CollectionsTracePositionsAndCounts) {
  com::ComScript list = make(u"Vela.VelaRouteList");
  com::ComScript first = make(u"Vela.VelaRoute"), second = make(u"Vela.VelaRoute");
  auto objectOf = [](com::ComScript& script) {
    com::Variant v;
    v.vt = VT_DISPATCH;
    v.pdispVal = script.object();
    v.pdispVal->AddRef();
    return v;
  };
  vela_test::TraceCapture trace;
  ASSERT_EQ(list.call(u"Add", {objectOf(first)}), S_OK);
  // Insert takes its position as a number and traces it as such. Remove is given the position as
  // the text "1", so its line shows the type number 8 and not the position.
  ASSERT_EQ(list.call(u"Insert", {objectOf(second), com::Variant::ofI4(1)}), S_OK);
  ASSERT_EQ(list.call(u"Remove", {com::Variant::ofText(u"1")}), S_OK);
  EXPECT_EQ(afterThis(argsLineOf(trace, "ListCollection::Add")), "");
  EXPECT_EQ(afterThis(argsLineOf(trace, "ListCollection::Insert")), "index=1; ");
  EXPECT_EQ(afterThis(argsLineOf(trace, "ListCollection::Remove")), "val=8; ");
  // Declared outside the block because QueryInterface gives it a reference of its own: the
  // enumerator stays usable after the variant that delivered it has gone.
  com::Ptr<IEnumVARIANT> items;
  {
    com::Variant enumerator;
    std::vector<com::Variant> none;
    ASSERT_EQ(list.invoke(DISPID_NEWENUM, DISPATCH_PROPERTYGET, none, &enumerator), S_OK);
    ASSERT_EQ(enumerator.vt, VT_UNKNOWN);
    ASSERT_EQ(enumerator.punkVal->QueryInterface(IID_IEnumVARIANT, items.putVoid()), S_OK);
  }
  // Two routes went in and one came out, so one is left. Skipping five runs past the end, which
  // S_FALSE reports, while the trace shows the count asked for and not the one reached.
  EXPECT_EQ(items->Skip(5), S_FALSE);
  EXPECT_EQ(afterThis(argsLineOf(trace, "ListEnum::Skip")), "count=5; ");
}

TEST_F(Traces, SecurityBufferTracesItsArgumentsAndTheDirectoryPasswordNothing) {
  com::ComScript security = make(u"Vela.VelaSecurityDef");
  com::ComScript access = make(u"Vela.VelaDirectoryAccess");
  vela_test::TraceCapture trace;
  // The number and the length are traced by value, the data "XY" by type number only. The line is
  // searched for the three arguments together, so their order matters but the text around them
  // does not.
  ASSERT_EQ(security.call(u"SetBuffer", {com::Variant::ofI4(3), com::Variant::ofText(u"XY"),
                                         com::Variant::ofI4(2)}),
            S_OK);
  EXPECT_NE(
      argsLineOf(trace, "CVelaSecurityDef::SetBuffer").find("ilsNumber=3; data=8; length=2; "),
      std::string::npos);
  ASSERT_EQ(access.put(u"Password", com::Variant::ofText(u"Sesame-4711")), S_OK);
  EXPECT_EQ(afterThis(argsLineOf(trace, "CVelaDirectoryAccess::put_Password")), "")
      << "nothing after the object";
  for (const std::string& l : trace.lines()) {
    EXPECT_EQ(l.find("Sesame"), std::string::npos) << l;
    // "Sesame-4711" has 11 characters, so a traced "length=11" would give away its length even
    // with the text itself left out.
    EXPECT_EQ(l.find("=11"), std::string::npos) << "no length: " << l;
  }
}

}  // namespace
}  // namespace pylx_test
