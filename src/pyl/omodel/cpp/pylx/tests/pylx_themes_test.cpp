// The theme values as VARIANTs: layouts, round trips, refused states that
// change nothing, and the route and trailer ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "com/bstr.h"
#include "com/ptr.h"
#include "com/safearray.h"
#include "pylo/pylo.h"
#include "pylo/pylx_themes.h"
#include "pylx/tests/variant_arrays.h"

namespace {

using pylx_arrays::elementsOf;
using pylx_arrays::vectorOf;

com::Variant text(const std::string& utf8) {
  com::Variant v;
  v.vt = VT_BSTR;
  v.bstrVal = com::makeBstrFromUtf8(utf8);
  return v;
}

std::vector<com::Variant> routeElements(const std::string& queue) {
  std::vector<com::Variant> e{com::Variant::ofI4(3), com::Variant::ofI4(5), text(queue)};
  for (int i = 0; i < 6; ++i) e.push_back(text("f" + std::to_string(i)));
  return e;
}

TEST(PylxThemes, NewRouteSavesNineElements) {
  PylxRoute route;
  com::Variant v;
  ASSERT_EQ(route.save(v), S_OK);
  std::vector<com::Variant> e = elementsOf(v);
  ASSERT_EQ(e.size(), 9u);
  EXPECT_EQ(e[0].vt, VT_I4);
  EXPECT_EQ(e[0].lVal, 0);
  EXPECT_EQ(e[1].vt, VT_I4);
  EXPECT_EQ(e[1].lVal, 0);
  for (size_t i = 2; i < 9; ++i) {
    EXPECT_EQ(e[i].vt, VT_BSTR) << i;
    EXPECT_EQ(SysStringLen(e[i].bstrVal), 0u) << i;
  }
}

TEST(PylxThemes, RouteLoadsFromAnyLowerBoundAndCutsLongTexts) {
  std::vector<com::Variant> e = routeElements(std::string(200, 'q'));
  com::Variant v = vectorOf(e, 1);
  PylxRoute route;
  ASSERT_EQ(route.load(v), S_OK);
  EXPECT_EQ(route.getType(), 3);
  EXPECT_EQ(route.getFlags(), 5ul);
  EXPECT_EQ(std::string(route.getTargetQueue()), std::string(132, 'q'));
  EXPECT_STREQ(route.getSourceOperation(), "f5");
  // A text cut at the field never splits a character.
  com::Variant wide = vectorOf(routeElements(std::string(131, 'a').append("\xC3\xA9")));
  ASSERT_EQ(route.load(wide), S_OK);
  EXPECT_EQ(std::string(route.getTargetQueue()), std::string(131, 'a'));
}

TEST(PylxThemes, RefusedStatesLeaveTheRouteUnchanged) {
  PylxRoute route;
  route.setTargetQueue("KEEP");
  std::vector<com::Variant> wrongType = routeElements("NEW");
  wrongType[5] = com::Variant::ofI4(1);
  std::vector<com::Variant> tooShort = routeElements("NEW");
  tooShort.pop_back();
  const std::vector<com::Variant> cases[] = {wrongType, tooShort};
  for (const auto& elements : cases) {
    com::Variant v = vectorOf(elements);
    EXPECT_EQ(route.load(v), E_UNEXPECTED);
    EXPECT_STREQ(route.getTargetQueue(), "KEEP");
    EXPECT_EQ(route.getType(), 0);
  }
  com::Variant number = com::Variant::ofI4(7);
  EXPECT_EQ(route.load(number), E_UNEXPECTED);
  // A vector of VARIANTs that is in truth a vector of bytes.
  com::Variant lying;
  lying.vt = VT_ARRAY | VT_VARIANT;
  lying.parray = SafeArrayCreateVector(VT_UI1, 0, 9);
  EXPECT_EQ(route.load(lying), E_UNEXPECTED);
  EXPECT_STREQ(route.getTargetQueue(), "KEEP");
}

TEST(PylxThemes, TrailerWithoutDataSavesNullAndLoadingNullClears) {
  PylxTrailer empty;
  com::Variant v;
  ASSERT_EQ(empty.save(v), S_OK);
  std::vector<com::Variant> e = elementsOf(v);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[2].vt, VT_NULL);
  PylxTrailer full;
  full.setData("abc", 3);
  ASSERT_EQ(full.load(v), S_OK);
  unsigned long length = 9;
  EXPECT_EQ(full.getData(length), nullptr);
  EXPECT_EQ(length, 0ul);
}

TEST(PylxThemes, NewThemeInfoSavesItsFiveParts) {
  PylxThemeInfo info;
  com::Variant v;
  ASSERT_EQ(info.save(v), S_OK);
  std::vector<com::Variant> e = elementsOf(v);
  ASSERT_EQ(e.size(), 5u);
  std::vector<com::Variant> workflow = elementsOf(e[0]);
  ASSERT_EQ(workflow.size(), 2u);
  EXPECT_EQ(elementsOf(workflow[0]).size(), 6u);
  EXPECT_EQ(workflow[1].vt, VT_EMPTY);
  EXPECT_EQ(e[1].vt, VT_EMPTY);
  EXPECT_EQ(e[2].vt, VT_EMPTY);
  EXPECT_EQ(e[3].vt, VT_I4);
  EXPECT_EQ(e[3].lVal, 0);
  EXPECT_EQ(e[4].lVal, 0);
}

TEST(PylxThemes, ThemeInfoRoundTripKeepsAllButTheId) {
  PylxThemeInfo info;
  VelaWorkflow workflow = info.getWorkflow();
  workflow.getWorkflowService().setService("SVC");
  VelaRoute route;
  route.setTargetQueue("Q1");
  workflow.getRoutes().add(route);
  info.getTrailers().add(VelaTrailer(Vela::IlsUser, 4, "xyz", 3));
  info.setRetryCount(7);
  info.setConfirmFlags(static_cast<Vela::ConfirmFlags>(0x400000));
  info.setThemeId(VelaMsgId("THEMEID", 7));
  com::Variant v;
  ASSERT_EQ(info.save(v), S_OK);
  PylxThemeInfo copy;
  ASSERT_EQ(copy.load(v), S_OK);
  EXPECT_STREQ(copy.getWorkflow().getWorkflowService().getService(), "SVC");
  VelaRoute got;
  ASSERT_TRUE(copy.getWorkflow().getRoutes().getAt(got, 0));
  EXPECT_STREQ(got.getTargetQueue(), "Q1");
  VelaTrailer trailer;
  ASSERT_TRUE(copy.getTrailers().getAt(trailer, 0));
  unsigned long length = 0;
  const void* data = trailer.getData(length);
  ASSERT_EQ(length, 3ul);
  EXPECT_EQ(std::string(static_cast<const char*>(data), 3), "xyz");
  EXPECT_EQ(trailer.getMethod(), 4ul);
  EXPECT_EQ(copy.getRetryCount(), 7ul);
  EXPECT_EQ(copy.getConfirmFlags(), 0x400000);
  EXPECT_EQ(copy.getThemeId(), VelaMsgId()) << "the theme id does not travel";
  com::Variant again;
  ASSERT_EQ(copy.save(again), S_OK);
  EXPECT_EQ(elementsOf(again).size(), 5u);
}

TEST(PylxThemes, EndToEndBytesRoundTrip) {
  com::Variant bytes;
  bytes.vt = VT_ARRAY | VT_UI1;
  bytes.parray = SafeArrayCreateVector(VT_UI1, 0, 4);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(bytes.parray, &data), S_OK);
  std::memcpy(data, "\x01\x02\x03\x04", 4);
  SafeArrayUnaccessData(bytes.parray);
  PylxEteInfo ete;
  ASSERT_EQ(ete.load(bytes), S_OK);
  unsigned long length = 0;
  ASSERT_NE(ete.getData(length), nullptr);
  EXPECT_EQ(length, 4ul);
  com::Variant out;
  ASSERT_EQ(ete.save(out), S_OK);
  EXPECT_EQ(out.vt, VT_ARRAY | VT_UI1);
  com::Variant wrong = com::Variant::ofI4(1);
  EXPECT_EQ(ete.load(wrong), E_UNEXPECTED);
  EXPECT_NE(ete.getData(length), nullptr) << "a refused state changes nothing";
}

TEST(PylxThemes, ListLoadIsAllOrNothing) {
  PylxRouteList list;
  VelaRoute keep;
  keep.setTargetQueue("KEEP");
  list.add(keep);
  std::vector<com::Variant> bad = routeElements("X");
  bad[0] = text("not a number");
  com::Variant v = vectorOf({vectorOf(routeElements("A")), vectorOf(bad)});
  EXPECT_EQ(list.load(v), E_UNEXPECTED);
  ASSERT_EQ(list.getCount(), 1u);
  com::Variant good = vectorOf({vectorOf(routeElements("A")), vectorOf(routeElements("B"))});
  ASSERT_EQ(list.load(good), S_OK);
  EXPECT_EQ(list.getCount(), 2u);
  com::Variant empty;
  ASSERT_EQ(list.load(empty), S_OK);
  EXPECT_TRUE(list.isEmpty());
}

TEST(PylxThemes, HandlesNameSharedNodesAndDieWithThem) {
  PylxRouteList list;
  list.add(VelaRoute());
  list.add(VelaRoute());
  VelaRoute first, again, second;
  ASSERT_TRUE(list.getAt(first, 0));
  ASSERT_TRUE(list.getAt(again, 0));
  ASSERT_TRUE(list.getAt(second, 1));
  const long id = PylxRoute(first).getHandle();
  EXPECT_NE(id, 0);
  EXPECT_EQ(PylxRoute(again).getHandle(), id);
  EXPECT_NE(PylxRoute(second).getHandle(), id);
  EXPECT_NE(PylxRoute(first.clone()).getHandle(), id);
  VelaRoute outside;
  EXPECT_FALSE(list.removeHandle(PylxRoute(outside).getHandle())) << "added routes are copies";
  EXPECT_FALSE(list.removeHandle(0));
  EXPECT_FALSE(list.removeHandle(id ^ 0x100000)) << "a made-up id names nothing";
  EXPECT_TRUE(list.removeHandle(id));
  EXPECT_EQ(list.getCount(), 1u);
  EXPECT_FALSE(list.removeHandle(id));
  PylxTrailerList trailers;
  trailers.add(VelaTrailer());
  VelaTrailer trailer;
  ASSERT_TRUE(trailers.getAt(trailer, 0));
  EXPECT_TRUE(trailers.removeHandle(PylxTrailer(trailer).getHandle()));
  EXPECT_TRUE(trailers.isEmpty());
}

// Routes are made and freed on any thread that holds theme values: the id
// table is shared by all of them.
TEST(PylxThemes, IdsOfRoutesOnSeveralThreadsStayDistinct) {
  auto work = [](std::vector<long>* seen) {
    for (int round = 0; round < 200; ++round) {
      PylxRouteList list;
      list.add(VelaRoute());
      list.add(VelaRoute());
      VelaRoute first, second;
      list.getAt(first, 0);
      list.getAt(second, 1);
      const long a = PylxRoute(first).getHandle(), b = PylxRoute(second).getHandle();
      if (a == b || !list.removeHandle(b) || list.getCount() != 1) seen->push_back(0);
      seen->push_back(a);
    }
  };
  std::vector<long> one, two;
  std::thread left(work, &one), right(work, &two);
  left.join();
  right.join();
  EXPECT_EQ(std::count(one.begin(), one.end(), 0), 0);
  EXPECT_EQ(std::count(two.begin(), two.end(), 0), 0);
}

TEST(PylxThemes, AThemeFromAClientsHandleValue) {
  PylxTheme theme(-2);
  EXPECT_EQ(static_cast<unsigned long>(theme), 0xFFFFFFFEul);
  PylxTheme copy(theme);
  EXPECT_EQ(copy, theme);
}

}  // namespace
