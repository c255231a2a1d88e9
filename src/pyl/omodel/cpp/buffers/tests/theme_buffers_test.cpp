// The core's theme buffers read as bytes: items found by type, a damaged
// walk refused, trailers padded as the core writes them, both workflow
// layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "buffers/theme_buffers.h"

namespace {

using theme_buffers::Bytes;

void word(std::vector<uint8_t>& out, uint32_t value) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + 4);
}

std::vector<uint8_t> result(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& items) {
  std::vector<uint8_t> out;
  for (uint32_t w : {1u, 1u, static_cast<uint32_t>(items.size()), 0u}) word(out, w);
  for (const auto& [type, data] : items) {
    for (uint32_t w : {1u, 1u, type, static_cast<uint32_t>(data.size())}) word(out, w);
    out.insert(out.end(), data.begin(), data.end());
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

TEST(ThemeBuffers, ItemsAreFoundByTypeAndTheFirstOfATypeCounts) {
  const std::vector<uint8_t> bytes =
      result({{2, {7, 0, 0, 0}}, {16, {1, 2, 3}}, {2, {9, 0, 0, 0}}, {99, {}}});
  theme_buffers::QueryItems items;
  ASSERT_TRUE(theme_buffers::readQueryItems(Bytes{bytes.data(), bytes.size()}, items));
  ASSERT_TRUE(items.retry);
  EXPECT_EQ(theme_buffers::wordAt(items.retry->data), 7u);
  ASSERT_TRUE(items.ete);
  EXPECT_EQ(items.ete->length, 3u);
  EXPECT_FALSE(items.themeId);
  EXPECT_FALSE(items.trailers);
}

TEST(ThemeBuffers, AnItemCountBeyondTheBytesIsRefused) {
  std::vector<uint8_t> bytes = result({{2, {7, 0, 0, 0}}});
  const uint32_t count = 2;
  std::memcpy(bytes.data() + 8, &count, 4);
  theme_buffers::QueryItems items;
  EXPECT_FALSE(theme_buffers::readQueryItems(Bytes{bytes.data(), bytes.size()}, items));
  EXPECT_FALSE(theme_buffers::readQueryItems(Bytes{bytes.data(), 15}, items));
}

TEST(ThemeBuffers, TrailersOfFiveAndThreeBytesTakeSixtyBytes) {
  const std::string a = "fives", b = "three";
  const std::vector<theme_buffers::Trailer> trailers{
      {2, 10, Bytes{reinterpret_cast<const uint8_t*>(a.data()), 5}},
      {3, 11, Bytes{reinterpret_cast<const uint8_t*>(b.data()), 3}}};
  const std::vector<uint8_t> record = theme_buffers::trailerRecord(trailers);
  EXPECT_EQ(record.size(), 60u);
  std::vector<theme_buffers::Trailer> back;
  ASSERT_TRUE(theme_buffers::readTrailers(Bytes{record.data(), record.size()}, back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(back[1].data.data), back[1].data.length),
            "thr");
  EXPECT_EQ(back[1].method, 11u);
  // Every cut of the list is refused, never read past.
  for (size_t length = 0; length < record.size() - 1; ++length) {
    const std::vector<uint8_t> cut(record.begin(), record.begin() + static_cast<long>(length));
    EXPECT_FALSE(theme_buffers::readTrailers(Bytes{cut.data(), cut.size()}, back)) << length;
  }
}

TEST(ThemeBuffers, AnOlderWorkflowGivesEmptySourcesAndGoesOutAsVersionFive) {
  std::vector<uint8_t> record;
  word(record, 4);
  word(record, 1);
  PYLWSERVICE_4 service{};
  std::strcpy(service.ServiceName, "Svc");
  PYLWROUTE_3 route{};
  std::strcpy(route.TargetQueue, "Q1@QM");
  std::memset(route.Padding2, 'x', sizeof route.Padding2);
  record.insert(record.end(), reinterpret_cast<uint8_t*>(&service),
                reinterpret_cast<uint8_t*>(&service) + sizeof service);
  record.insert(record.end(), reinterpret_cast<uint8_t*>(&route),
                reinterpret_cast<uint8_t*>(&route) + sizeof route);
  theme_buffers::WorkflowView view;
  ASSERT_TRUE(theme_buffers::readWorkflow(Bytes{record.data(), record.size()}, view));
  EXPECT_FALSE(view.current);
  const PYLWROUTE_4 read = theme_buffers::routeOf(view, 0);
  EXPECT_STREQ(read.TargetQueue, "Q1@QM");
  EXPECT_STREQ(read.SourceService, "");
  EXPECT_STREQ(theme_buffers::serviceOf(view).SourceService, "");
  EXPECT_FALSE(theme_buffers::readWorkflow(Bytes{record.data(), record.size() - 1}, view));
  const PYLWSERVICE_5 current = theme_buffers::serviceOf(view);
  const std::vector<uint8_t> out = theme_buffers::workflowRecord(&current, {&read});
  EXPECT_EQ(out.size(), pylWorkflowSize5(1));
  EXPECT_EQ(theme_buffers::wordAt(out.data()), 5u);
}

}  // namespace
