// The DISPID 99 state arrays as objects hand them to each other: layouts,
// refused states that change nothing, and round trips.
#include "com/safearray.h"
#include "pylx/tests/variant_arrays.h"
#include "script_env.h"

namespace pylx_test {
namespace {

using pylx_arrays::elementsOf;
using pylx_arrays::vectorOf;

using State = RegisteredServer;

com::Variant ui4(uint32_t value) {
  com::Variant v;
  v.vt = VT_UI4;
  v.ulVal = value;
  return v;
}

HRESULT putState(com::ComScript& object, const com::Variant& state) {
  std::vector<com::Variant> args{state};
  return object.invoke(99, DISPATCH_PROPERTYPUT, args, nullptr, true);
}

bool sameState(const VARIANT& a, const VARIANT& b) {
  std::vector<com::Variant> x = elementsOf(a), y = elementsOf(b);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (x[i].vt != y[i].vt) return false;
    if (x[i].vt == VT_BSTR && com::compareBstr(x[i].bstrVal, y[i].bstrVal) != 0) return false;
    if (x[i].vt == VT_UI4 && x[i].ulVal != y[i].ulVal) return false;
    if (x[i].vt == VT_INT && x[i].intVal != y[i].intVal) return false;
    if (x[i].vt == VT_BOOL && x[i].boolVal != y[i].boolVal) return false;
  }
  return true;
}

TEST_F(State, NewTimestampSavesThreeZeroWords) {
  com::ComScript timestamp = make(u"Vela.VelaTimestamp");
  std::vector<com::Variant> e = elementsOf(state(timestamp));
  ASSERT_EQ(e.size(), 3u);
  for (const com::Variant& element : e) {
    EXPECT_EQ(element.vt, VT_UI4);
    EXPECT_EQ(element.ulVal, 0u);
  }
  com::ComScript other = make(u"Vela.VelaTimestamp");
  ASSERT_EQ(putState(other, vectorOf({ui4(0), ui4(7), ui4(8)}, 1)), S_OK) << "lower bound 1";
  EXPECT_EQ(getI4(other, u"Seconds"), 7);
  EXPECT_EQ(getI4(other, u"Milliseconds"), 8);
}

TEST_F(State, RefusedStatesChangeNothing) {
  com::ComScript timestamp = make(u"Vela.VelaTimestamp");
  ASSERT_EQ(timestamp.put(u"Seconds", com::Variant::ofI4(5)), S_OK);
  const std::vector<com::Variant> refused[] = {
      {ui4(3), ui4(1), ui4(1)},                 // version 3
      {com::Variant::ofI4(0), ui4(1), ui4(1)},  // VT_I4 version
      {ui4(0), ui4(1), com::Variant::ofI4(1)},  // a wrong element
      {ui4(0), ui4(1)},                         // one missing
  };
  for (const auto& elements : refused) {
    EXPECT_EQ(putState(timestamp, vectorOf(elements)), E_INVALIDARG);
    EXPECT_EQ(getI4(timestamp, u"Seconds"), 5);
    EXPECT_EQ(getI4(timestamp, u"Milliseconds"), 0);
  }
  EXPECT_EQ(putState(timestamp, com::Variant::ofI4(1)), E_INVALIDARG);
}

TEST_F(State, WriteReadWriteGivesEqualArrays) {
  com::ComScript subject = make(u"Vela.VelaSubject");
  ASSERT_EQ(subject.put(u"Subject", com::Variant::ofText(u"news.sport")), S_OK);
  com::ComScript sync = make(u"Vela.VelaSyncpointDef");
  ASSERT_EQ(sync.put(u"Type", com::Variant::ofI4(1)), S_OK);
  ASSERT_EQ(sync.put(u"Context", com::Variant::ofI4(77)), S_OK);
  com::ComScript access = make(u"Vela.VelaDirectoryAccess");
  ASSERT_EQ(access.put(u"UserId", com::Variant::ofText(u"cn=me")), S_OK);
  com::ComScript security = make(u"Vela.VelaSecurityDef");
  ASSERT_EQ(security.call(u"SetBuffer", {com::Variant::ofI4(2), com::Variant::ofText(u"key")}),
            S_OK);
  com::ComScript store = make(u"Vela.VelaStoreOptions");
  ASSERT_EQ(store.put(u"ApiProfileName", com::Variant::ofText(u"P")), S_OK);
  com::ComScript retrieve = make(u"Vela.VelaRetrieveOptions");
  ASSERT_EQ(retrieve.put(u"WaitInterval", com::Variant::ofI4(10)), S_OK);
  com::ComScript report = make(u"Vela.VelaReportOptions");
  ASSERT_EQ(report.put(u"DefaultActions", com::Variant::ofI4(8)), S_OK);
  com::ComScript timestamp = make(u"Vela.VelaTimestamp");
  const std::pair<const char16_t*, com::ComScript*> filled[] = {
      {u"Vela.VelaSubject", &subject},        {u"Vela.VelaSyncpointDef", &sync},
      {u"Vela.VelaDirectoryAccess", &access}, {u"Vela.VelaSecurityDef", &security},
      {u"Vela.VelaStoreOptions", &store},     {u"Vela.VelaRetrieveOptions", &retrieve},
      {u"Vela.VelaReportOptions", &report},   {u"Vela.VelaTimestamp", &timestamp}};
  for (const auto& [progId, source] : filled) {
    const std::u16string id(progId);
    com::Variant first = state(*source);
    com::ComScript copy = make(progId);
    ASSERT_EQ(putState(copy, first), S_OK) << std::string(id.begin(), id.end());
    EXPECT_TRUE(sameState(first, state(copy))) << std::string(id.begin(), id.end());
  }
}

TEST_F(State, SubjectTextsAreCutAtFiveHundred) {
  com::ComScript subject = make(u"Vela.VelaSubject");
  com::Variant text = com::Variant::ofText(std::u16string(600, u's'));
  com::Variant style;
  style.vt = VT_INT;
  style.intVal = 2;
  ASSERT_EQ(putState(subject, vectorOf({ui4(0), text, style})), S_OK);
  std::vector<com::Variant> e = elementsOf(state(subject));
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(SysStringLen(e[1].bstrVal), 500u);
  EXPECT_EQ(e[2].intVal, 2);
}

TEST_F(State, BooleansOfAnotherTypeReadAsFalse) {
  com::ComScript security = make(u"Vela.VelaSecurityDef");
  com::Variant count;
  count.vt = VT_INT;
  count.intVal = 0;
  // The "whole" flag given as a number reads as false: the item form follows.
  ASSERT_EQ(putState(security, vectorOf({ui4(0), com::Variant::ofI4(-1), count})), S_OK);
  std::vector<com::Variant> e = elementsOf(state(security));
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].vt, VT_BOOL);
  EXPECT_EQ(e[1].boolVal, VARIANT_FALSE);
}

TEST_F(State, DispatchRulesOfDispid99) {
  com::ComScript timestamp = make(u"Vela.VelaTimestamp");
  std::vector<com::Variant> none;
  com::Variant result;
  EXPECT_EQ(timestamp.invoke(99, DISPATCH_METHOD, none, &result), E_FAIL);
  com::ComScript route = make(u"Vela.VelaRoute");
  EXPECT_EQ(putState(route, state(route)), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(state(route).vt, VT_ARRAY | VT_VARIANT);
}

TEST_F(State, SyncpointContextsTravelWhole) {
  com::ComScript sync = make(u"Vela.VelaSyncpointDef");
  ASSERT_EQ(sync.put(u"Context", com::Variant::ofI4(-2)), S_OK);
  std::vector<com::Variant> e = elementsOf(state(sync));
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[2].vt, VT_UI4);
  EXPECT_EQ(e[2].ulVal, 0xFFFFFFFEu);
  EXPECT_EQ(sync.put(u"Context", com::Variant::ofText(u"ctx")), E_INVALIDARG);
  com::ComScript other = make(u"Vela.VelaSyncpointDef");
  ASSERT_EQ(sync.put(u"Context", com::Variant::ofDispatch(other.object())), S_OK);
  e = elementsOf(state(sync));
  EXPECT_TRUE(e[2].vt == VT_UI4 || e[2].vt == VT_UI8);
  com::Variant wide;
  wide.vt = VT_UI8;
  wide.ullVal = 0x123456789ull;
  com::Variant type = ui4(2);
  ASSERT_EQ(putState(other, vectorOf({ui4(0), type, wide})), S_OK);
  e = elementsOf(state(other));
  EXPECT_EQ(e[2].vt, VT_UI8);
  EXPECT_EQ(e[2].ullVal, 0x123456789ull);
}

}  // namespace
}  // namespace pylx_test
