#include <gtest/gtest.h>

#include <map>

#include "core/tests/test_support.h"
#include "zemdata/xml_elem_id_less.h"
#include "zemdata/xml_name.h"

namespace {

ZemDcXmlId id(ZemDcXmlId::Type type, const char* name, int32_t index = -1,
              const char* filterName = "", const char* filterValue = nullptr) {
  ZemDcRef<ZemDcValue> value;
  if (filterValue) value = ZemDcRef<ZemDcValue>(str(filterValue).toObjectRef());
  return ZemDcXmlId(type, ZemDcXmlName(VobUniString(name), false),
                    ZemDcXmlName(VobUniString(filterName), false), value, index);
}

TEST(ZemDcXmlElemIdLess, OrdersByKindNameFilterNameAndFilterValue) {
  const ZemDcXmlId::Type E = ZemDcXmlId::ID_ELEM;
  const ZemDcXmlId::Type A = ZemDcXmlId::ID_ATTR;
  const struct {
    ZemDcXmlId first, second;
  } ordered[] = {
      {id(E, "z"), id(A, "a")},                              // kind first
      {id(E, "a"), id(E, "b")},                              // then name
      {id(E, "a"), id(E, "a", -1, "k", "1")},                // no filter first
      {id(E, "a", -1, "k", "9"), id(E, "a", -1, "m", "1")},  // filter name
      {id(E, "a", -1, "k", "1"), id(E, "a", -1, "k", "2")},  // filter value
  };
  ZemDcXmlElemIdLess less;
  for (const auto& c : ordered) {
    EXPECT_TRUE(less(&c.first, &c.second)) << c.first.getName().getName().toString();
    EXPECT_FALSE(less(&c.second, &c.first)) << c.second.getName().getName().toString();
  }
}

TEST(ZemDcXmlElemIdLess, IndexTakesNoPart) {
  ZemDcXmlId first = id(ZemDcXmlId::ID_ELEM, "a", 0, "k", "x");
  ZemDcXmlId third = id(ZemDcXmlId::ID_ELEM, "a", 2, "k", "x");
  ZemDcXmlElemIdLess less;
  EXPECT_FALSE(less(&first, &third));
  EXPECT_FALSE(less(&third, &first));
}

// A qualified name in no namespace, as namespace mode resolves it.
ZemDcXmlName qualified(const char* text) {
  ZemDcXmlName name(VobUniString(text), true);
  name.setUri(ZemDcUri(VobUniString()));
  return name;
}

ZemDcXmlId qualifiedId(const char* name, const char* filterName = nullptr) {
  ZemDcRef<ZemDcValue> value;
  if (!filterName) return ZemDcXmlId(ZemDcXmlId::ID_ELEM, qualified(name));
  value = ZemDcRef<ZemDcValue>(str("v").toObjectRef());
  return ZemDcXmlId(ZemDcXmlId::ID_ELEM, qualified(name), qualified(filterName), value, -1);
}

// In namespace mode an unfiltered identifier has a plain empty filter name
// and a filtered one a qualified filter name: both orders must agree, or
// the children map loses entries (and leaks their fields).
TEST(ZemDcXmlElemIdLess, PlainAndQualifiedNamesOrderTheSameBothWays) {
  ZemDcXmlId plain = qualifiedId("d");
  ZemDcXmlId filtered = qualifiedId("d", "k");
  ZemDcXmlElemIdLess less;
  EXPECT_TRUE(less(&plain, &filtered));
  EXPECT_FALSE(less(&filtered, &plain));

  ZemDcXmlId other = qualifiedId("c");
  std::map<ZemDcXmlId*, int, ZemDcXmlElemIdLess> map;
  for (ZemDcXmlId* key : {&filtered, &other, &plain}) map.emplace(key, 0);
  size_t visited = 0;
  for (const auto& entry : map) {
    (void)entry;
    ++visited;
  }
  EXPECT_EQ(visited, 3u);
  EXPECT_NE(map.find(&plain), map.end());
  EXPECT_NE(map.find(&filtered), map.end());
}

}  // namespace
