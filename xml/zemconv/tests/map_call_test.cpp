/*
 * Checks calls from one map to another: recursion is refused with the chain of map ids, and the
 * "map" function is run over single values and arrays. compileError asks the process-wide cache
 * for a stored map and gives back the failure text, while call binds and runs the function
 * directly on the fixture's machine, with no calling map around it. The calls of one test share rc
 * and vm, so an error left in rc by one call is still there for the next check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conv_fixture.h"
#include "functions/registration.h"
#include "functions/registry.h"
#include "machine/vm.h"
#include "map_run.h"
#include "vobutil/error.h"
#include "zemconv/map.h"
#include "zemconv/map_cache.h"
#include "zemconv/map_cycle.h"
#include "zemdata/array.h"
#include "zemdata/string_value.h"

namespace {

ZemDcObjectRef text(const char16_t* value) {
  return zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(value));
}

// Tells three outcomes apart: no value at all, a string, and a value of another kind, shown as
// "?". The cast reports into an rc of its own, so a failed one does not disturb the fixture's.
std::string shown(const ZemDcObjectRef& value) {
  if (!value) return "NOTHING";
  VobRc rc;
  const ZemDcRef<ZemDcString> form(rc, value);
  return form ? form->getString().toString() : "?";
}

class MapCall : public testing::Test {
 protected:
  static void SetUpTestSuite() { conv_test::directoryUrl(); }

  // An empty result means that the map compiled. Only a VobError becomes text; another exception
  // fails the test.
  std::string compileError(const char16_t* map) {
    try {
      zemGetMapCache().getMap(conv_test::mapId(map), nullptr, nullptr);
      return "";
    } catch (const VobError& error) {
      return conv_test::messageOf(error);
    }
  }
  // Calls "map" as a run-time bound call does.
  ZemDcObjectRef call(std::vector<ZemDcObjectRef> args) {
    ZemMpFunction* map =
        zemMpGetFuncRegistry().findFunction(rc, VobUniString(u"map"), false, false);
    EXPECT_NE(map, nullptr);
    ZemMpCallInfo info;
    info.count = static_cast<int32_t>(args.size());
    // "info" borrows the storage of "args", which is taken by value and so lives through both bind
    // and call.
    info.values = args.data();
    info.vm = &vm;
    ZemMpCallableRef callable = map->bind(rc, info);
    // Without a callable the result is empty, and rc is left for the test to look at.
    if (!callable) return ZemDcObjectRef();
    return callable->call(rc, *map, vm, info.count, args.data(), true);
  }

  // Declared before "vm", which is constructed with it.
  VobRc rc;
  ZemMpVm vm{VobFastHeapRef(), rc};
};

TEST_F(MapCall, ASelfCallIsRefusedWithItsCycle) {
  const std::string message = compileError(u"self");
  EXPECT_NE(message.find("Map 'self' recursively calls itself.\n:conv:self->:conv:self"),
            std::string::npos)
      << message;
  // A search from position 0 backwards can match only at the start, so the result 0 means that the
  // message begins with this text.
  EXPECT_EQ(message.rfind("Map validation failed. Map ':conv:self' action 1 L:1 C:11", 0), 0u)
      << message;
}

TEST_F(MapCall, ACycleThroughAnotherMapNamesEveryMap) {
  const std::string message = compileError(u"A");
  EXPECT_NE(message.find("Map 'A' recursively calls itself.\n:conv:A->:conv:B->:conv:A"),
            std::string::npos)
      << message;
  // The cycle is found while B is compiled on behalf of A, so the failing action of B is part of
  // the text as well.
  EXPECT_NE(message.find("Map ':conv:B' action 1"), std::string::npos) << message;
}

TEST_F(MapCall, AnArrayOfThreeGivesThreeResultsWithAHoleForNothing) {
  auto values = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  values->setAt(rc, 0, text(u"AAAA"), 0);
  values->setAt(rc, 1, text(u"SKIP"), 0);
  values->setAt(rc, 2, text(u"CCCC"), 0);
  const ZemDcObjectRef result = call({text(u"item"), values});
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  const ZemDcRef<ZemDcArray> array(result);
  ASSERT_TRUE(array);
  // The length stays 3 although "SKIP" gives nothing: position 1 is kept without a value, so
  // "CCCC" is found at 2, where its source was.
  ASSERT_EQ(array->getLen(), 3u);
  EXPECT_EQ(shown(array->getAt(rc, 0, 0)), "AAAA");
  EXPECT_FALSE(array->getAt(rc, 1, 0).hasValue());
  EXPECT_EQ(shown(array->getAt(rc, 2, 0)), "CCCC");
}

TEST_F(MapCall, EmptyAndAllNothingArrays) {
  auto empty = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  // An empty array gives an empty array, not NOTHING. An array whose elements all give nothing, as
  // below, yields NOTHING instead of an array of holes.
  const ZemDcRef<ZemDcArray> none(call({text(u"item"), empty}));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->getLen(), 0u);
  auto skipped = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  skipped->setAt(rc, 0, text(u"SKIP"), 0);
  EXPECT_EQ(shown(call({text(u"item"), skipped})), "NOTHING");
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
}

TEST_F(MapCall, AOneArgumentCallRunsOnAnEmptySource) {
  // "copy" copies its empty source: the result has no value, so NOTHING.
  EXPECT_EQ(shown(call({text(u"copy")})), "NOTHING");
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(compileError(u"callsOne"), "");
}

TEST_F(MapCall, AComputedNameThatNamesTheRunningMapStopsTheRun) {
  // The name is a variable: the call is bound, and checked, at run time.
  EXPECT_EQ(compileError(u"dynamic"), "");
  const ZemCachedMapPtr dynamic =
      zemGetMapCache().getMap(conv_test::mapId(u"dynamic"), nullptr, nullptr);
  try {
    // No chain is passed in, so the reported cycle starts at the running map itself. Coming back
    // without an exception is a failure, which the next line records.
    dynamic->getMap().convert(text(u"WXYZ"), VobFastHeapRef(), nullptr, nullptr);
    ADD_FAILURE() << "ran";
  } catch (const VobError& error) {
    const std::string message = conv_test::messageOf(error);
    // A failure during the run has code 20002 and begins with "Map evaluation failed", unlike the
    // "Map validation failed" of a compile.
    EXPECT_EQ(error.getReturnCode(), 20002u);
    EXPECT_EQ(message.rfind("Map evaluation failed. Map ':conv:dynamic' action 2", 0), 0u)
        << message;
    EXPECT_NE(message.find("Map 'dynamic' recursively calls itself.\n:conv:dynamic->:conv:dynamic"),
              std::string::npos)
        << message;
  }
}

TEST_F(MapCall, TheCycleCheckWalksTheChainOutwards) {
  const ZemCachedMapPtr copy = zemGetMapCache().getMap(conv_test::mapId(u"copy"), nullptr, nullptr);
  const ZemCachedMapPtr item = zemGetMapCache().getMap(conv_test::mapId(u"item"), nullptr, nullptr);
  // A chain built by hand: "copy" is the outermost map and "item" is called from it. Each link
  // points to the one outside it, so "outer" must outlive "inner".
  const ZemMapCycle outer(nullptr, &copy->getMap());
  const ZemMapCycle inner(&outer, &item->getMap());
  // The walk starts at "item" and goes out until it meets the asked id; the path is printed from
  // that match inwards and closed with the id again. Asking for "item" matches at the first link,
  // so "copy" is left out, and "suffix" matches nowhere and gives an empty path.
  EXPECT_EQ(ZemMapCycle::print(inner.checkCycle(conv_test::mapId(u":conv:copy"))),
            ":conv:copy->:conv:item->:conv:copy");
  EXPECT_EQ(ZemMapCycle::print(inner.checkCycle(conv_test::mapId(u":conv:item"))),
            ":conv:item->:conv:item");
  EXPECT_TRUE(inner.checkCycle(conv_test::mapId(u":conv:suffix")).empty());
}

TEST_F(MapCall, LookupsAskTheRunningMapsNamespace) {
  const ZemCachedMapPtr copy = zemGetMapCache().getMap(conv_test::mapId(u"copy"), nullptr, nullptr);
  ZemMapRun run(copy->getMap());
  EXPECT_EQ(run.getScope().print(), conv_test::mapId(u":conv:copy").scope().print());
  // Outside a run: the default namespace of the process cache's repository.
  ZemMpCallInfo info;
  info.vm = &vm;
  // The two scopes agree because the map run above lies in that default namespace.
  EXPECT_EQ(info.getScope().print(), run.getScope().print());
  EXPECT_EQ(&info.getMapCache(), &zemGetMapCache());
}

}  // namespace
