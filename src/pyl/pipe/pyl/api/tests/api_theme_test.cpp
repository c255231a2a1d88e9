// Building themes and querying them back through the exports.
#include <cstring>
#include <string>
#include <vector>

#include "api/tests/api_fixture.h"
#include "api/tests/query_reader.h"
#include "pyl/pyl_workflow.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

class ApiThemeTest : public ApiTest {
 protected:
  void SetUp() override {
    client_ = openClient();
    track(client_);
  }

  int32_t build(HTHEME source, uint32_t options, const void* data, uint32_t length, HTHEME* theme) {
    PYLBUFFER buffer{0, length, const_cast<void*>(data)};
    return pylBuildTheme(client_, source, options, &buffer, theme);
  }

  HTHEME buildOrFail(HTHEME source, uint32_t options, const void* data, uint32_t length) {
    HTHEME theme = 0;
    EXPECT_EQ(build(source, options, data, length, &theme), 1) << lastError().text;
    return theme;
  }

  std::vector<QueryItem> query(HTHEME theme, uint32_t options) {
    PYLBUFFER result{0, 0, nullptr};
    EXPECT_EQ(pylQueryTheme(client_, theme, options, &result), 1) << lastError().text;
    std::vector<QueryItem> items = queryItems(result);
    pylFreeBuffer(client_, &result);
    return items;
  }

  // A version 5 workflow of routes to the given queues.
  static std::vector<uint8_t> workflow(const std::vector<std::string>& queues) {
    std::vector<uint8_t> bytes(pylWorkflowSize5(static_cast<uint32_t>(queues.size())));
    auto* flow = reinterpret_cast<PYLWFLOW_5*>(bytes.data());
    flow->Version = 5;
    flow->RouteCount = static_cast<uint32_t>(queues.size());
    std::strcpy(flow->Service.ServiceName, "MERGED");
    for (uint32_t i = 0; i < flow->RouteCount; ++i) {
      PYLWROUTE_4& route = *pylWorkflowRoute(flow, i);
      route.Type = PYL_APPTYPE_SERVER;
      std::strcpy(route.TargetQueue, queues[i].c_str());
      std::strcpy(route.TargetElement, "ELEMENT");
      std::strcpy(route.TargetCodePage, "0");
    }
    return bytes;
  }

  HPYL client_ = 0;
};

struct OptionCase {
  const char* name;
  uint32_t options;
  bool withSource;
  bool withData;
  uint32_t returnCode;
  int32_t position;
  const char* text;
};

TEST_F(ApiThemeTest, OptionChecks) {
  const uint32_t retry = 3;
  HTHEME source = buildOrFail(0, PYLBTOPT_RETRYCOUNT, &retry, 4);
  const OptionCase cases[] = {
      {"id with retry count", PYLBTOPT_THEMEID | PYLBTOPT_RETRYCOUNT, false, true,
       PYLRC_INVALID_OPTIONS, 3, "Invalid build theme option"},
      {"unknown bit", 0x4000, false, true, PYLRC_INVALID_OPTIONS, 3, "Invalid build theme option"},
      {"close without source", PYLBTOPT_CLOSE, false, true, PYLRC_INVALID_OPTIONS, 2,
       "Option is invalid with NULL theme"},
      {"retry count without data", PYLBTOPT_RETRYCOUNT, true, false, PYLRC_INVALID_PARAMETER, 1,
       "Supplied PYLBUFFER pointer is NULL"},
      {"insert without workflow", PYLBTOPT_INSERTWF, true, true, PYLRC_INVALID_THEME, 4,
       "No workflow for insert or replace operation"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    PYLBUFFER data{0, 4, const_cast<uint32_t*>(&retry)};
    HTHEME theme = 0;
    EXPECT_EQ(pylBuildTheme(client_, c.withSource ? source : 0, c.options,
                            c.withData ? &data : nullptr, &theme),
              0);
    EXPECT_EQ(theme, 0u);
    const LastError error = lastError();
    EXPECT_EQ(error.returnCode, c.returnCode);
    EXPECT_EQ(error.position, c.position);
    EXPECT_EQ(error.text, c.text);
    EXPECT_EQ(error.module, "api_build_theme.cpp") << "the error names the check's own file";
  }
  HTHEME copy = 0;
  EXPECT_EQ(pylBuildTheme(client_, source, PYLBTOPT_COPY, nullptr, &copy), 1) << lastError().text;
  const std::vector<QueryItem> ids = query(copy, PYLQTOPT_THEMEID | PYLQTOPT_RETRYCOUNT);
  const std::vector<QueryItem> sourceIds = query(source, PYLQTOPT_THEMEID);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0].data, sourceIds[0].data) << "a copy keeps the theme id";
  EXPECT_EQ(wordAt(ids[1].data.data(), 0), 3u);
  const uint32_t four = 4;
  HTHEME closed = buildOrFail(copy, PYLBTOPT_RETRYCOUNT | PYLBTOPT_CLOSE, &four, 4);
  PYLBUFFER result{0, 0, nullptr};
  EXPECT_EQ(pylQueryTheme(client_, copy, PYLQTOPT_RETRYCOUNT, &result), 0)
      << "the closed source is gone";
  EXPECT_EQ(wordAt(query(closed, PYLQTOPT_RETRYCOUNT)[0].data.data(), 0), 4u);
}

TEST_F(ApiThemeTest, RecordShorterThanItsBufferLengthIsRefused) {
  const uint8_t id[PYL_ID_SIZE] = {1, 2, 3};
  HTHEME theme = 0;
  EXPECT_EQ(build(0, PYLBTOPT_THEMEID, id, PYL_ID_SIZE - 1, &theme), 0);
  EXPECT_EQ(lastError().position, 12);
  const std::vector<uint8_t> flow = workflow({"Q1@QMA@NETA@MQSeries"});
  EXPECT_EQ(
      build(0, PYLBTOPT_WORKFLOW, flow.data(), static_cast<uint32_t>(flow.size() - 1), &theme), 0);
  EXPECT_EQ(lastError().position, 12);
  theme = buildOrFail(0, PYLBTOPT_THEMEID, id, PYL_ID_SIZE);
  EXPECT_EQ(query(theme, PYLQTOPT_THEMEID)[0].data,
            std::string(reinterpret_cast<const char*>(id), 24));
}

TEST_F(ApiThemeTest, FailedCloseBuildLeavesTheSourceIntact) {
  const uint32_t seven = 7;
  HTHEME source = buildOrFail(0, PYLBTOPT_RETRYCOUNT, &seven, 4);
  std::vector<uint8_t> list;
  putWord(list, 1);
  putWord(list, 2);  // announces two entries
  for (uint32_t word : {1u, 2u, 5u, 0u, 4u}) putWord(list, word);
  list.insert(list.end(), {'d', 'a', 't', 'a'});
  HTHEME theme = 0;
  EXPECT_EQ(build(source, PYLBTOPT_TRAILERS | PYLBTOPT_CLOSE, list.data(),
                  static_cast<uint32_t>(list.size()), &theme),
            0);
  const LastError error = lastError();
  EXPECT_EQ(error.position, 3);
  EXPECT_EQ(error.text, "Buffer Not Long Enough for Data");
  EXPECT_EQ(theme, 0u);
  const std::vector<QueryItem> items = query(source, PYLQTOPT_RETRYCOUNT | PYLQTOPT_TRAILERS);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(wordAt(items[0].data.data(), 0), 7u);
  EXPECT_EQ(items[1].data.size(), 8u) << "no trailer was stored";
}

TEST_F(ApiThemeTest, TrailersAndConfirmationComeBackAsBuilt) {
  std::vector<uint8_t> list;
  putWord(list, 1);
  putWord(list, 2);
  for (uint32_t word : {1u, 2u, 5u, 0u, 3u}) putWord(list, word);
  list.insert(list.end(), {'a', 'b', 'c', 0});
  for (uint32_t word : {1u, 2u, 6u, 0u, 4u}) putWord(list, word);
  list.insert(list.end(), {'w', 'x', 'y', 'z'});
  HTHEME theme = buildOrFail(0, PYLBTOPT_TRAILERS, list.data(), static_cast<uint32_t>(list.size()));
  const uint32_t confirm[3] = {1, 1, 0};
  theme = buildOrFail(theme, PYLBTOPT_CONFIRM | PYLBTOPT_CLOSE, confirm, sizeof confirm);
  const std::vector<QueryItem> items = query(theme, PYLQTOPT_TRAILERS | PYLQTOPT_CONFIRM);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].type, PYLQTOPT_TRAILERS);
  const std::string& trailers = items[0].data;
  ASSERT_EQ(trailers.size(), 8u + 24 + 24);
  EXPECT_EQ(wordAt(trailers.data(), 4), 2u);
  EXPECT_EQ(wordAt(trailers.data(), 8 + 8), 5u);
  EXPECT_EQ(trailers.substr(8 + 20, 3), "abc");
  EXPECT_EQ(trailers.substr(8 + 24 + 20, 4), "wxyz");
  EXPECT_EQ(wordAt(items[1].data.data(), 4), 1u);
  EXPECT_EQ(wordAt(items[1].data.data(), 8), 0u);
  const uint32_t badConfirm[3] = {2, 1, 1};
  HTHEME refused = 0;
  EXPECT_EQ(build(theme, PYLBTOPT_CONFIRM, badConfirm, 8, &refused), 0);
  EXPECT_EQ(lastError().text, "Buffer Not Long Enough for CoA/CoD Information");
  EXPECT_EQ(build(theme, PYLBTOPT_CONFIRM, badConfirm, sizeof badConfirm, &refused), 0);
  EXPECT_EQ(lastError().text, "Version of CoA/CoD Information incorrect");
}

TEST_F(ApiThemeTest, MergedWorkflowHasTheSuppliedHopsFirst) {
  const std::vector<uint8_t> two = workflow({"S1Q@QMA@NETA@MQSeries", "S2Q@QMA@NETA@MQSeries"});
  HTHEME source = buildOrFail(0, PYLBTOPT_WORKFLOW, two.data(), static_cast<uint32_t>(two.size()));
  const std::vector<uint8_t> three =
      workflow({"M1Q@QMA@NETA@MQSeries", "M2Q@QMA@NETA@MQSeries", "M3Q@QMA@NETA@MQSeries"});
  HTHEME merged =
      buildOrFail(source, PYLBTOPT_MERGEWF, three.data(), static_cast<uint32_t>(three.size()));
  const std::vector<QueryItem> items = query(merged, PYLQTOPT_WORKFLOW | PYLQTOPT_WFLOW_5);
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0].data.size(), pylWorkflowSize5(5));
  const auto* flow = reinterpret_cast<const PYLWFLOW_5*>(items[0].data.data());
  EXPECT_EQ(flow->RouteCount, 5u);
  const char* expected[] = {"M1Q", "M2Q", "M3Q", "S1Q", "S2Q"};
  for (uint32_t i = 0; i < 5; ++i)
    EXPECT_EQ(std::string(pylWorkflowRoute(flow, i)->TargetQueue).substr(0, 3), expected[i]);
  const std::vector<QueryItem> older = query(merged, PYLQTOPT_WORKFLOW);
  EXPECT_EQ(older[0].data.size(), pylWorkflowSize4(5));
  HTHEME unmerged =
      buildOrFail(0, PYLBTOPT_MERGEWF, three.data(), static_cast<uint32_t>(three.size()));
  EXPECT_EQ(query(unmerged, PYLQTOPT_WORKFLOW)[0].data, std::string(1756, '\0'))
      << "no source workflow: none to merge with";
}

TEST_F(ApiThemeTest, ServiceHopsInsertedOrReplacing) {
  std::vector<uint8_t> flow = workflow({"S1Q@QMA@NETA@MQSeries", "CLQ@QMA@NETA@MQSeries"});
  pylWorkflowRoute(reinterpret_cast<PYLWFLOW_5*>(flow.data()), 1)->Type = PYL_APPTYPE_CLIENT;
  HTHEME source =
      buildOrFail(0, PYLBTOPT_WORKFLOW, flow.data(), static_cast<uint32_t>(flow.size()));
  std::vector<uint8_t> busFlow(270, 0);
  busFlow[0] = 1;
  std::memcpy(busFlow.data() + 4, "FLOW1", 5);
  std::memcpy(busFlow.data() + 137, "OP1", 3);
  HTHEME same = buildOrFail(source, PYLBTOPT_BUSFLOW, busFlow.data(), 270);
  EXPECT_EQ(query(same, PYLQTOPT_WORKFLOW | PYLQTOPT_WFLOW_5)[0].data,
            query(source, PYLQTOPT_WORKFLOW | PYLQTOPT_WFLOW_5)[0].data)
      << "a business flow leaves the theme a copy";
  PYLSERVICE service{PYLSERVICE_SIGNATURE, 1, "APISVC", 0};
  struct Case {
    uint32_t option;
    std::vector<std::string> queues;
  };
  for (const Case& c :
       {Case{PYLBTOPT_INSERTWF, {"ASQ", "S1Q", "CLQ"}}, Case{PYLBTOPT_REPLACEWF, {"ASQ", "CLQ"}}}) {
    SCOPED_TRACE(c.option);
    HTHEME built = buildOrFail(source, c.option, &service, sizeof service);
    const std::string item = query(built, PYLQTOPT_WORKFLOW | PYLQTOPT_WFLOW_5)[0].data;
    const auto* result = reinterpret_cast<const PYLWFLOW_5*>(item.data());
    ASSERT_EQ(result->RouteCount, c.queues.size());
    for (uint32_t i = 0; i < result->RouteCount; ++i)
      EXPECT_EQ(std::string(pylWorkflowRoute(result, i)->TargetQueue).substr(0, 3), c.queues[i]);
    EXPECT_STREQ(pylWorkflowRoute(result, 0)->SourceService, "APISVC");
    EXPECT_STREQ(pylWorkflowRoute(result, 0)->SourceFlow, "FLOW1");
    EXPECT_STREQ(pylWorkflowRoute(result, 0)->SourceOperation, "OP1");
  }
  const std::vector<uint8_t> serverOnly = workflow({"S1Q@QMA@NETA@MQSeries"});
  HTHEME noClient = buildOrFail(0, PYLBTOPT_WORKFLOW, serverOnly.data(),
                                static_cast<uint32_t>(serverOnly.size()));
  HTHEME replaced = buildOrFail(noClient, PYLBTOPT_REPLACEWF, &service, sizeof service);
  const std::string item = query(replaced, PYLQTOPT_WORKFLOW | PYLQTOPT_WFLOW_5)[0].data;
  EXPECT_EQ(reinterpret_cast<const PYLWFLOW_5*>(item.data())->RouteCount, 1u);
  service.Version = 2;
  HTHEME refused = 0;
  EXPECT_EQ(build(source, PYLBTOPT_INSERTWF, &service, sizeof service, &refused), 0);
  EXPECT_EQ(lastError().text, "Invalid Signature/Version on PYLSERVICE structure");
}

TEST_F(ApiThemeTest, QueryOfTheWrappersSet) {
  HTHEME theme = buildOrFail(0, 0, nullptr, 0);
  PYLBUFFER result{0, 0, nullptr};
  ASSERT_EQ(pylQueryTheme(client_, theme, 0x2000073 | PYLQTOPT_WORKFLOW, &result), 1);
  const std::vector<QueryItem> items = queryItems(result);
  ASSERT_EQ(items.size(), 6u);
  const uint32_t order[] = {PYLQTOPT_THEMEID, PYLQTOPT_RETRYCOUNT, PYLQTOPT_WORKFLOW,
                            PYLQTOPT_ETEINFO, PYLQTOPT_TRAILERS,   PYLQTOPT_CONFIRM};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(items[i].type, order[i]);
  EXPECT_EQ(items[2].data, std::string(1756, '\0'));
  EXPECT_EQ(items[3].data.size(), 1588u);
  EXPECT_EQ(wordAt(items[3].data.data(), 0), PYLETEINFO_SIGNATURE);
  EXPECT_EQ(result.Status, PYLBUFFER_LIBRARY);
  const uint32_t size = wordAt(result.pBuffer, 12);
  EXPECT_EQ(result.BufLen, size);
  // The same descriptor is used again as it is.
  void* block = result.pBuffer;
  ASSERT_EQ(pylQueryTheme(client_, theme, 0x2000077, &result), 1);
  EXPECT_EQ(result.pBuffer, block);
  EXPECT_EQ(pylFreeBuffer(client_, &result), 1);
  std::vector<char> own(size);
  PYLBUFFER exact{0, size, own.data()};
  ASSERT_EQ(pylQueryTheme(client_, theme, 0x2000077, &exact), 1);
  EXPECT_EQ(exact.pBuffer, own.data());
  PYLBUFFER smaller{0, size - 1, own.data()};
  ASSERT_EQ(pylQueryTheme(client_, theme, 0x2000077, &smaller), 1);
  EXPECT_NE(smaller.pBuffer, own.data());
  EXPECT_EQ(smaller.Status, PYLBUFFER_LIBRARY);
  EXPECT_EQ(pylFreeBuffer(client_, &smaller), 1);
  EXPECT_EQ(pylQueryTheme(client_, theme, 0x80, &result), 0);
  EXPECT_EQ(lastError().text, "Unknown query theme option");
  EXPECT_EQ(pylQueryTheme(client_, 0, 0x1, &result), 0);
  EXPECT_EQ(lastError().position, 1);
}

// An end-to-end event with a key behind its 88-byte header.
std::string keyedEvent(const std::string& key, char fill) {
  char head[9];
  std::snprintf(head, sizeof head, "%04X%04X", static_cast<unsigned>(88 + key.size()), 88u);
  std::string event = head;
  event.resize(80, fill);
  char numbers[9];
  std::snprintf(numbers, sizeof numbers, "%04X%04X", static_cast<unsigned>(key.size()), 0u);
  event += numbers;
  return event + key;
}

std::vector<uint8_t> eteInfo(const std::vector<std::string>& events) {
  std::string data;
  for (const std::string& event : events) data += event;
  std::vector<uint8_t> bytes;
  putWord(bytes, PYLETEINFO_SIGNATURE);
  putWord(bytes, 1);
  putWord(bytes, static_cast<uint32_t>(data.size()));
  putWord(bytes, static_cast<uint32_t>(data.size()));
  bytes.resize(1588, 0);
  bytes[52] = static_cast<uint8_t>(events.size());  // the event count of the block
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

TEST_F(ApiThemeTest, MergedEventsDropTheThemesEventOfTheSameKey) {
  const std::vector<uint8_t> own = eteInfo({keyedEvent("K1", 'a')});
  HTHEME theme = buildOrFail(0, PYLBTOPT_ETEINFO, own.data(), static_cast<uint32_t>(own.size()));
  const std::string supplied1 = keyedEvent("K1", 'b');
  const std::string supplied2 = keyedEvent("K22", 'c');
  const std::vector<uint8_t> merge = eteInfo({supplied1, supplied2});
  HTHEME merged =
      buildOrFail(theme, PYLBTOPT_MERGEETE, merge.data(), static_cast<uint32_t>(merge.size()));
  const std::vector<QueryItem> items = query(merged, PYLQTOPT_ETEINFO);
  ASSERT_EQ(items.size(), 1u);
  const std::string& info = items[0].data;
  EXPECT_EQ(wordAt(info.data(), 8), supplied1.size() + supplied2.size());
  EXPECT_EQ(wordAt(info.data(), 52), 2u);
  EXPECT_EQ(info.substr(1588, supplied1.size() + supplied2.size()), supplied1 + supplied2);
  std::vector<uint8_t> broken = eteInfo({"XYZW0058"});
  HTHEME refused = 0;
  EXPECT_EQ(build(theme, PYLBTOPT_MERGEETE, broken.data(), static_cast<uint32_t>(broken.size()),
                  &refused),
            0);
  EXPECT_EQ(lastError().text, "Unable to retrieve values from ETE Event");
  std::vector<uint8_t> overstated = eteInfo({keyedEvent("K1", 'd')});
  overstated[8] = 0xFF;  // more event data than the buffer size
  EXPECT_EQ(build(theme, PYLBTOPT_ETEINFO, overstated.data(),
                  static_cast<uint32_t>(overstated.size()), &refused),
            0);
  EXPECT_EQ(lastError().position, 13);
}

}  // namespace
}  // namespace pyl::test
