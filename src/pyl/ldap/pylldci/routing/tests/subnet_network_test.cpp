/*
 * Checks the routing map on small graphs written as "A>B" strings: build turns the strings into
 * nodes and one-way bridges, and route asks the map for the bridge names between two subnets.
 * Further tests cover duplicate bridges, node lookup, clearing and ageing. The ageing tests
 * replace the clock, so they share a fixture that removes the replacement again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oslayer/clock.h"
#include "pylldci/routing/pyl_subnet_network.h"

namespace {

constexpr int32_t kMqRole = 1;

// Bridges "from>to" named "from-to", nodes added in order of appearance.
void build(pylSubnetNetwork& map, const std::vector<std::string>& bridges) {
  for (const std::string& bridge : bridges) {
    std::string from = bridge.substr(0, bridge.find('>'));
    std::string to = bridge.substr(bridge.find('>') + 1);
    // Looking up before adding keeps one node per subnet: "A>B", "B>C" gives three nodes, with B
    // both a target and a source.
    pylSubnetNode* source = map.FindNode(from, kMqRole);
    if (!source) source = map.AddNode(from, kMqRole);
    pylSubnetNode* target = map.FindNode(to, kMqRole);
    if (!target) target = map.AddNode(to, kMqRole);
    source->Connect(target, from + "-" + to);
  }
}

// A missing route becomes the single entry "none", so the case table can compare plain vectors.
std::vector<std::string> route(const pylSubnetNetwork& map, const char* from, const char* to) {
  auto path = map.FindRoute(from, kMqRole, to, kMqRole);
  return path ? path->bridges : std::vector<std::string>{"none"};
}

struct RouteCase {
  std::vector<std::string> bridges;
  const char* from;
  const char* to;
  std::vector<std::string> expected;
};

TEST(SubnetNetwork, FindsTheRouteWithTheFewestBridges) {
  // In the second case A-B-D-E and A-C-D-E are equally long, and the bridge connected first wins.
  // In the third, A-C-D-E with three bridges beats A-B-C-D-E with four. A start equal to the
  // target counts as no route, and "a" finds A.
  const RouteCase cases[] = {
      {{"A>B", "B>C"}, "A", "C", {"A-B", "B-C"}},
      {{"A>B", "A>C", "B>D", "C>D", "D>E"}, "A", "E", {"A-B", "B-D", "D-E"}},
      {{"A>B", "A>C", "B>C", "C>D", "D>E"}, "A", "E", {"A-C", "C-D", "D-E"}},
      {{"A>B"}, "A", "A", {"none"}},
      {{"A>B"}, "B", "A", {"none"}},
      {{"A>B"}, "a", "B", {"A-B"}},
      {{"A>B"}, "A", "X", {"none"}},
  };
  for (const RouteCase& c : cases) {
    pylSubnetNetwork map;
    build(map, c.bridges);
    EXPECT_EQ(route(map, c.from, c.to), c.expected) << c.from << " to " << c.to;
  }
}

TEST(SubnetNetwork, KeepsTheFirstBridgeBetweenTwoSubnets) {
  pylSubnetNetwork map;
  pylSubnetNode* a = map.AddNode("A", kMqRole);
  pylSubnetNode* b = map.AddNode("B", kMqRole);
  a->Connect(b, "first");
  a->Connect(b, "second");
  ASSERT_EQ(a->links().size(), 1u);
  EXPECT_EQ(route(map, "A", "B"), std::vector<std::string>{"first"});
}

TEST(SubnetNetwork, TransportIsPartOfANodesIdentity) {
  pylSubnetNetwork map;
  map.AddNode("Sub", kMqRole);
  EXPECT_NE(map.FindNode("SUB", kMqRole), nullptr);
  EXPECT_EQ(map.FindNode("Sub", 2), nullptr);
  EXPECT_FALSE(map.isEmpty());
  map.clear();
  EXPECT_TRUE(map.isEmpty());
  EXPECT_EQ(map.FindNode("Sub", kMqRole), nullptr);
}

// The result has to own its names, since the map is already empty when they are read.
TEST(SubnetNetwork, RouteKeepsItsBridgeNamesAfterTheMapIsCleared) {
  pylSubnetNetwork map;
  build(map, {"A>B"});
  auto path = map.FindRoute("A", kMqRole, "B", kMqRole);
  map.clear();
  ASSERT_TRUE(path);
  EXPECT_EQ(path->bridges.front(), "A-B");
}

class StalenessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads now_ through this, so a test moves time by changing the field, and TearDown
    // must drop the lambda before the fixture is destroyed.
    osl::setClockForTesting([this] { return now_; });
  }
  void TearDown() override { osl::setClockForTesting({}); }
  osl::WallTime now_{1000000, 500};
};

TEST_F(StalenessTest, MapIsStaleAfterItsRefreshTime) {
  pylSubnetNetwork map;
  EXPECT_TRUE(map.isStale());  // never stamped
  map.setRefreshTime(900);
  map.touch();
  now_.seconds += 899;
  EXPECT_FALSE(map.isStale());
  now_.milliseconds = 499;  // 899 s and 999 ms
  now_.seconds += 1;
  EXPECT_FALSE(map.isStale());
  // Exactly 900 s after the stamp already counts as stale; by the same rule a refresh time of 0
  // makes a map stale at once.
  now_.milliseconds = 500;
  EXPECT_TRUE(map.isStale());
  map.setRefreshTime(0);
  map.touch();
  EXPECT_TRUE(map.isStale());
}

TEST_F(StalenessTest, ClockBeforeTheStampCountsAsStale) {
  pylSubnetNetwork map;
  map.setRefreshTime(900);
  map.touch();
  now_.seconds -= 10;
  EXPECT_TRUE(map.isStale());
}

}  // namespace
