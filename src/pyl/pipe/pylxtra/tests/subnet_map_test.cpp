#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "pylxtra/pyl_subnet_map.h"

namespace {

// Owns the texts and values that a bridge table points at.
class Bridges {
 public:
  Bridges() = default;
  Bridges(const Bridges&) = delete;
  Bridges& operator=(const Bridges&) = delete;

  Bridges& add(const std::string& from, const std::string& to, uint32_t fromQualifier = 0,
               uint32_t toQualifier = 0) {
    const char* source = names_.emplace_back(from).c_str();
    const char* target = names_.emplace_back(to).c_str();
    const uint32_t* value = &values_.emplace_back(static_cast<uint32_t>(100 + table_.size()));
    table_.push_back({{source, fromQualifier}, {target, toQualifier}, 0, value});
    return *this;
  }
  PYLSUBNETMAP map() const {
    return {table_.data(), nullptr, 0, static_cast<uint32_t>(table_.size())};
  }

 private:
  std::deque<std::string> names_;
  std::deque<uint32_t> values_;
  std::vector<PYLSUBNETBRIDGE> table_;
};

// The built map, freed at the end of the test.
struct BuiltMap {
  explicit BuiltMap(const Bridges& bridges) : map(bridges.map()) {
    EXPECT_EQ(pylBuildSubNetMap(0x1234, &map), 1);
  }
  ~BuiltMap() { EXPECT_EQ(pylDestroySubNetMap(map.Routes, map.Count), 1); }

  // Bridge values of the route, or null when there is none.
  const PYLSUBNETROUTE* route(const std::string& from, const std::string& to,
                              uint32_t fromQualifier = 0, uint32_t toQualifier = 0) const {
    for (uint32_t i = 0; i < map.Count; ++i) {
      const PYLSUBNETROUTE& r = map.Routes[i];
      if (from == r.Source.Name && to == r.Target.Name && r.Source.Qualifier == fromQualifier &&
          r.Target.Qualifier == toQualifier)
        return &r;
    }
    return nullptr;
  }
  std::vector<uint32_t> values(const std::string& from, const std::string& to) const {
    const PYLSUBNETROUTE* r = route(from, to);
    if (!r) return {};
    return {r->Bridges, r->Bridges + r->BridgeCount};
  }

  PYLSUBNETMAP map;
};

using Values = std::vector<uint32_t>;

TEST(PylBuildSubNetMap, TwoBridgesInLine) {
  Bridges bridges;
  bridges.add("A", "B").add("B", "C");
  BuiltMap built(bridges);
  EXPECT_EQ(built.map.SubnetCount, 3u);
  EXPECT_EQ(built.map.Count, 3u);
  EXPECT_EQ(built.values("A", "B"), Values({100}));
  EXPECT_EQ(built.values("A", "C"), Values({100, 101}));
  EXPECT_EQ(built.values("B", "C"), Values({101}));
  EXPECT_EQ(built.route("B", "A"), nullptr);
  EXPECT_EQ(built.route("C", "A"), nullptr);
  EXPECT_EQ(built.route("C", "B"), nullptr);
}

TEST(PylBuildSubNetMap, DirectBridgeWinsOverLongerChain) {
  Bridges bridges;
  bridges.add("A", "C").add("A", "B").add("B", "C");
  BuiltMap built(bridges);
  EXPECT_EQ(built.values("A", "C"), Values({100}));
}

TEST(PylBuildSubNetMap, ShortestChainWinsWhateverTheTableOrder) {
  Bridges bridges;
  bridges.add("A", "X").add("X", "Y").add("Y", "D").add("A", "B").add("B", "D");
  BuiltMap built(bridges);
  EXPECT_EQ(built.values("A", "D"), Values({103, 104}));
}

TEST(PylBuildSubNetMap, CycleEnds) {
  Bridges bridges;
  bridges.add("A", "B").add("B", "A").add("B", "C");
  BuiltMap built(bridges);
  EXPECT_EQ(built.map.Count, 4u);
  EXPECT_EQ(built.values("A", "C"), Values({100, 102}));
  EXPECT_EQ(built.values("B", "A"), Values({101}));
  EXPECT_EQ(built.route("C", "A"), nullptr);
}

TEST(PylBuildSubNetMap, ChainsLongerThan32BridgesHaveNoRoute) {
  Bridges bridges;
  for (int i = 0; i < 33; ++i) bridges.add("S" + std::to_string(i), "S" + std::to_string(i + 1));
  BuiltMap built(bridges);
  EXPECT_EQ(built.map.SubnetCount, 34u);
  EXPECT_EQ(built.route("S0", "S33"), nullptr);
  EXPECT_EQ(built.values("S0", "S32").size(), 32u);
  EXPECT_EQ(built.values("S1", "S33").size(), 32u);
}

TEST(PylBuildSubNetMap, QualifierTellsSubnetsApart) {
  Bridges bridges;
  bridges.add("N", "N", 1, 2);
  BuiltMap built(bridges);
  EXPECT_EQ(built.map.SubnetCount, 2u);
  EXPECT_EQ(built.map.Count, 1u);
  EXPECT_NE(built.route("N", "N", 1, 2), nullptr);
  EXPECT_EQ(built.route("N", "N", 2, 1), nullptr);
}

TEST(PylBuildSubNetMap, NamesCompareWithCase) {
  Bridges bridges;
  bridges.add("a", "B").add("A", "C");
  BuiltMap built(bridges);
  EXPECT_EQ(built.map.SubnetCount, 4u);
  EXPECT_EQ(built.route("a", "C"), nullptr);
}

TEST(PylBuildSubNetMap, EmptyTableGivesNoRoutes) {
  PYLSUBNETMAP map{nullptr, nullptr, 0, 0};
  EXPECT_EQ(pylBuildSubNetMap(0, &map), 1);
  EXPECT_EQ(map.Routes, nullptr);
  EXPECT_EQ(map.Count, 0u);
  EXPECT_EQ(pylBuildSubNetMap(0, nullptr), 1);
  EXPECT_EQ(pylDestroySubNetMap(nullptr, 0), 1);
}

TEST(PylCalculateBridge, NoRouteLeavesTheEntryEmpty) {
  Bridges bridges;
  bridges.add("A", "B");
  const PYLSUBNETMAP map = bridges.map();
  PYLSUBNETROUTE route{{"B", 0}, {"A", 0}, 0, nullptr};
  const PYLSUBNETID target{"A", 0};
  EXPECT_EQ(pylCalculateBridge(0, &route, &target, &map), 0);
  EXPECT_EQ(route.Bridges, nullptr);
  EXPECT_EQ(route.BridgeCount, 0u);
}

}  // namespace
