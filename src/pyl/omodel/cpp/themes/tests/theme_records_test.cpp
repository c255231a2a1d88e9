// Theme query results and workflow records read, and the build records
// written, on synthetic buffers laid out as the messaging layer writes them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "themes/theme_records.h"

namespace {

class Writer {
 public:
  void word(uint32_t value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + 4);
  }
  void bytes(const void* data, size_t length) {
    const auto* from = static_cast<const uint8_t*>(data);
    out.insert(out.end(), from, from + length);
  }
  void pad() {
    while (out.size() % 4) out.push_back(0);
  }
  std::vector<uint8_t> out;
};

std::vector<uint8_t> workflowV4(const char* service, const char* queue) {
  Writer w;
  w.word(4);
  w.word(1);
  PYLWSERVICE_4 head{};
  std::strcpy(head.ServiceName, service);
  w.bytes(&head, sizeof head);
  PYLWROUTE_3 route{};
  std::strcpy(route.TargetQueue, queue);
  std::strcpy(route.TargetCodePage, "850");
  std::memset(route.Padding2, 'x', sizeof route.Padding2);
  w.bytes(&route, sizeof route);
  return w.out;
}

// A query result with the items given as (type, data).
std::vector<uint8_t> queryResult(
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& items) {
  Writer w;
  w.word(1);
  w.word(0);
  w.word(static_cast<uint32_t>(items.size()));
  w.word(0);
  for (const auto& [type, data] : items) {
    w.word(1);
    w.word(0);
    w.word(type);
    w.word(static_cast<uint32_t>(data.size()));
    w.bytes(data.data(), data.size());
    w.pad();
  }
  return w.out;
}

std::vector<uint8_t> trailerItem(const std::vector<std::string>& trailers) {
  Writer w;
  w.word(1);
  w.word(static_cast<uint32_t>(trailers.size()));
  uint32_t method = 10;
  for (const std::string& data : trailers) {
    w.word(1);
    w.word(2);
    w.word(method++);
    w.word(0);
    w.word(static_cast<uint32_t>(data.size()));
    w.bytes(data.data(), data.size());
    w.pad();
  }
  return w.out;
}

TEST(ThemeRecords, TrailersOfThreeAndFiveBytesReadRight) {
  const std::vector<uint8_t> result = queryResult({{2, {5, 0, 0, 0}},
                                                   {32, trailerItem({"abc", "defgh"})},
                                                   {64, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}}});
  VelaImplThemeInfo* info = readThemeQuery(result.data(), result.size(), true);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_retryCount, 5u);
  EXPECT_EQ(info->m_confirmFlags, static_cast<uint32_t>(Vela::ConfirmArrival));
  ASSERT_NE(info->m_trailers, nullptr);
  ASSERT_EQ(info->m_trailers->count(), 2u);
  const VelaImplTrailer* first = info->m_trailers->at(0);
  const VelaImplTrailer* second = info->m_trailers->at(1);
  EXPECT_EQ(std::string(first->m_data.begin(), first->m_data.end()), "abc");
  EXPECT_EQ(first->m_method, 10u);
  EXPECT_EQ(std::string(second->m_data.begin(), second->m_data.end()), "defgh");
  EXPECT_EQ(second->m_type, 2u);
  // Written back, they take 8 + (20 + 4) + (20 + 8) bytes: padded as read.
  const std::vector<uint8_t> written = trailerRecord(*info->m_trailers);
  EXPECT_EQ(written.size(), 60u);
  EXPECT_EQ(written, trailerItem({"abc", "defgh"}));
  info->releaseInstance();
}

TEST(ThemeRecords, MissingItemsKeepTheirDefaults) {
  const std::vector<uint8_t> result = queryResult({});
  VelaImplThemeInfo* info = readThemeQuery(result.data(), result.size(), false);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_retryCount, 0u);
  EXPECT_EQ(info->m_workflow, nullptr);
  EXPECT_EQ(info->m_trailers, nullptr);
  EXPECT_EQ(info->m_confirmFlags, 0u);
  info->releaseInstance();
}

TEST(ThemeRecords, AVersionFourWorkflowHasEmptySources) {
  const std::vector<uint8_t> record = workflowV4("Svc", "Q1@QM");
  ASSERT_EQ(record.size(), pylWorkflowSize4(1));
  VelaImplWorkflow* workflow = readWorkflowRecord(record.data(), record.size());
  ASSERT_NE(workflow, nullptr);
  EXPECT_STREQ(workflow->m_service->m_record.ServiceName, "Svc");
  EXPECT_STREQ(workflow->m_service->m_record.SourceService, "");
  EXPECT_STREQ(workflow->m_service->m_record.SourceOperation, "");
  ASSERT_EQ(workflow->m_routes->count(), 1u);
  const PYLWROUTE_4& route = workflow->m_routes->first()->m_record;
  EXPECT_STREQ(route.TargetQueue, "Q1@QM");
  EXPECT_STREQ(route.TargetCodePage, "850");
  EXPECT_STREQ(route.SourceService, "");
  EXPECT_STREQ(route.SourceFlow, "");
  // The workflow goes to a build as version 5.
  const std::vector<uint8_t> current = workflowRecord(*workflow);
  ASSERT_EQ(current.size(), pylWorkflowSize5(1));
  VelaImplWorkflow* again = readWorkflowRecord(current.data(), current.size());
  ASSERT_NE(again, nullptr);
  EXPECT_STREQ(again->m_routes->first()->m_record.TargetQueue, "Q1@QM");
  again->releaseInstance();
  workflow->releaseInstance();
}

TEST(ThemeRecords, EveryCutOfAResultOrRecordIsRefused) {
  const std::vector<uint8_t> workflow = workflowV4("Svc", "Q");
  const std::vector<uint8_t> result = queryResult({{1, std::vector<uint8_t>(24, 'i')},
                                                   {8, workflow},
                                                   {32, trailerItem({"abc", "defgh"})},
                                                   {64, std::vector<uint8_t>(12, 0)}});
  VelaImplThemeInfo* whole = readThemeQuery(result.data(), result.size(), true);
  ASSERT_NE(whole, nullptr);
  whole->releaseInstance();
  // Each cut copy sits in a block of exactly its length, so a read past it
  // is caught.
  for (size_t length = 0; length < result.size(); ++length) {
    std::vector<uint8_t> cut(result.begin(), result.begin() + static_cast<long>(length));
    VelaImplThemeInfo* info = readThemeQuery(cut.data(), cut.size(), true);
    if (info) {
      // A cut may drop whole trailing items: what is read is then whole.
      EXPECT_EQ(info->m_trailers ? info->m_trailers->count() % 2 : 0u, 0u) << length;
      info->releaseInstance();
    }
  }
  for (size_t length = 0; length < workflow.size(); ++length) {
    std::vector<uint8_t> cut(workflow.begin(), workflow.begin() + static_cast<long>(length));
    EXPECT_EQ(readWorkflowRecord(cut.data(), cut.size()), nullptr) << length;
  }
}

TEST(ThemeRecords, CountsBeyondTheBytesAreRefused) {
  std::vector<uint8_t> workflow = workflowV4("Svc", "Q");
  const uint32_t huge = 0xFFFFFFFFu;
  std::memcpy(workflow.data() + 4, &huge, 4);
  EXPECT_EQ(readWorkflowRecord(workflow.data(), workflow.size()), nullptr);
  std::vector<uint8_t> trailers = trailerItem({"abc"});
  std::memcpy(trailers.data() + 4, &huge, 4);
  const std::vector<uint8_t> result = queryResult({{32, trailers}});
  EXPECT_EQ(readThemeQuery(result.data(), result.size(), true), nullptr);
}

}  // namespace
