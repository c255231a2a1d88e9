#include "ems_theme.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace pylems {
namespace {

void putWord(std::vector<unsigned char>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::vector<unsigned char> queryResult(
    std::vector<std::pair<uint32_t, std::vector<unsigned char>>> items) {
  std::vector<unsigned char> out;
  putWord(out, 0x4F5A5144);
  putWord(out, 1);
  putWord(out, static_cast<uint32_t>(items.size()));
  putWord(out, 0);
  for (auto& [type, value] : items) {
    putWord(out, 0x4F5A5148);
    putWord(out, 1);
    putWord(out, type);
    putWord(out, static_cast<uint32_t>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

TEST(EmsTheme, QueryItemsAreFoundWithinTheirBytes) {
  const std::vector<unsigned char> id(24, 0xAB), retries{4, 0, 0, 0}, odd{1, 2, 3};
  const auto result = queryResult({{1, id}, {8, odd}, {2, retries}});
  ItemView item;
  ASSERT_TRUE(findQueryItem(result.data(), result.size(), 2, &item));
  EXPECT_EQ(item.length, 4u);
  EXPECT_EQ(item.data[0], 4);
  EXPECT_FALSE(findQueryItem(result.data(), result.size(), 4, &item));
  // A length beyond the bytes there is refused, not followed.
  auto damaged = result;
  damaged[16 + 12] = 0xFF;
  EXPECT_FALSE(findQueryItem(damaged.data(), damaged.size(), 2, &item));
  EXPECT_FALSE(findQueryItem(result.data(), 10, 1, &item));
}

EmsWorkflow sample(uint32_t version) {
  EmsWorkflow w;
  w.version = version;
  w.options = 7;
  w.service = "DEMOSERVICE";
  w.component = "DEMOCOMPONENT";
  for (auto [type, element] :
       {std::pair{2, "B1"}, std::pair{2, "B2"}, std::pair{1, "S1"}, std::pair{2, "B3"}}) {
    EmsRoute r;
    r.type = type;
    r.element = element;
    r.queue = std::string(element) + ".Q";
    r.version = 0x140;
    r.codePage = "1208";
    w.routes.push_back(r);
  }
  return w;
}

TEST(EmsTheme, WorkflowsRoundTripInBothLayouts) {
  for (uint32_t version : {4u, 5u}) {
    const auto record = writeWorkflow(sample(version));
    EXPECT_EQ(record.size(), version == 4 ? 412u + 548 * 4 : 812u + 944 * 4);
    EmsWorkflow back;
    ASSERT_TRUE(readWorkflow(record.data(), record.size(), back));
    EXPECT_EQ(back.routes.size(), 4u);
    EXPECT_EQ(back.routes[2].element, "S1");
    EXPECT_EQ(back.routes[2].codePage, "1208");
    EXPECT_EQ(back.routes[2].version, 0x140);
    EXPECT_EQ(back.service, "DEMOSERVICE");
    // One byte short of the routes it counts: refused.
    EXPECT_FALSE(readWorkflow(record.data(), record.size() - 1, back));
  }
  std::vector<unsigned char> three(412, 0);
  three[0] = 3;
  EmsWorkflow w;
  EXPECT_FALSE(readWorkflow(three.data(), three.size(), w));
  EXPECT_EQ(w.version, 3u);
}

TEST(EmsTheme, LeadingBridgesOnlyAreDropped) {
  EmsWorkflow w = sample(4);
  EXPECT_TRUE(dropLeadingBridges(w));
  ASSERT_EQ(w.routes.size(), 2u);
  EXPECT_EQ(w.routes[0].element, "S1");
  EXPECT_EQ(w.routes[1].element, "B3");
  EXPECT_FALSE(dropLeadingBridges(w));
  // A failed put recorded with [bridge, bridge, S1] goes out on [S1].
  EmsWorkflow put = sample(4);
  put.routes.pop_back();
  EXPECT_TRUE(dropLeadingBridges(put));
  ASSERT_EQ(put.routes.size(), 1u);
  EXPECT_EQ(put.routes[0].element, "S1");
  EXPECT_EQ(put.routes[0].queue, "S1.Q");
  EmsWorkflow bridges = sample(5);
  bridges.routes.erase(bridges.routes.begin() + 2);
  for (EmsRoute& r : bridges.routes) r.type = 2;
  EXPECT_TRUE(dropLeadingBridges(bridges));
  EXPECT_TRUE(bridges.routes.empty());
}

// A failed get recorded with [bridge, bridge, S1] goes back on [failing, S1].
TEST(EmsTheme, FailedGetLeadsBackThroughTheFailingElement) {
  for (uint32_t version : {4u, 5u}) {
    EmsWorkflow w = sample(version);
    w.routes.pop_back();
    w.sourceService = "SOURCESERVICE";
    EmsRoute failing;
    failing.type = 3;
    failing.element = "FAILINGELEMENT";
    failing.queue = "FAILING.QUEUE";
    failing.component = "FAILINGCOMPONENT";
    failing.flags = 7;
    failing.version = 1;
    leadBackTo(w, failing);
    const auto record = writeWorkflow(w);
    EmsWorkflow back;
    ASSERT_TRUE(readWorkflow(record.data(), record.size(), back));
    EXPECT_EQ(back.version, 5u);
    ASSERT_EQ(back.routes.size(), 2u);
    EXPECT_EQ(back.routes[0].element, "FAILINGELEMENT");
    EXPECT_EQ(back.routes[0].queue, "FAILING.QUEUE");
    EXPECT_EQ(back.routes[0].type, 3);
    EXPECT_EQ(back.routes[0].flags, 0u);
    EXPECT_EQ(back.routes[0].version, 320);
    EXPECT_EQ(back.routes[1].element, "S1");
    EXPECT_EQ(back.routes[1].version, 0x140);
    EXPECT_EQ(back.component, "FAILINGCOMPONENT");
    EXPECT_EQ(back.service, "DEMOSERVICE");
    // Version 4 had no source names: none are made up.
    EXPECT_EQ(back.sourceService, version == 4 ? "" : "SOURCESERVICE");
  }
}

}  // namespace
}  // namespace pylems
