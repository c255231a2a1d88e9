// The failure dump a failed call writes: its header carries the call's
// error, and its records show the calls open when the error was recorded,
// from the exported call down to the layer that called the exit, each by
// the name the dump reader prints.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "api/tests/api_fixture.h"
#include "core/failure_trace.h"
#include "core/tests/failure_records.h"
#include "core/tests/loopback_down.h"
#include "pylxtra/pyl_error_codes.h"
#include "pylxtra/pyl_ffdc_reader.h"
#include "pylxtra/pyl_trace.h"

namespace pyl::test {
namespace {

namespace fs = std::filesystem;

uint32_t wordAt(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

std::string functionName(uint32_t id) {
  char name[64] = {};
  pylLookUpFunctionName(id, name);
  return name;
}

struct Dump {
  uint32_t mainReturnCode = 0;
  std::vector<PYLFFDCRECORD> records;
};

Dump readDump(const fs::path& path) {
  Dump dump;
  unsigned char header[PYLFFDC_HEADER_SIZE];
  EXPECT_EQ(pylFFDCReadSummary(path.c_str(), header), PYLFFDC_OK);
  dump.mainReturnCode = wordAt(header + 16 + 4);
  const uint32_t count = wordAt(header + 12);
  FILE* stream = nullptr;
  EXPECT_EQ(pylFFDCOpen(path.c_str(), &stream), PYLFFDC_OK);
  for (uint32_t i = 0; stream && i < count; ++i) {
    unsigned char raw[PYLFFDC_RECORD_SIZE];
    if (pylFFDCReadRecord(stream, i, raw) != PYLFFDC_OK) break;
    PYLFFDCRECORD record{};
    record.Kind = wordAt(raw);
    record.FunctionId = wordAt(raw + 8);
    std::memcpy(record.Data, raw + 16, sizeof record.Data);
    dump.records.push_back(record);
  }
  if (stream) pylFFDCClose(stream);
  return dump;
}

// The calls whose entry the dump holds and whose exit it does not: the
// road open at the moment of the dump, outermost first.
std::vector<std::string> openCalls(const std::vector<PYLFFDCRECORD>& records) {
  std::vector<std::string> open;
  for (const PYLFFDCRECORD& record : records) {
    const std::string name = functionName(record.FunctionId);
    if (record.Kind == PYLFFDC_ENTRY) {
      open.push_back(name);
    } else if (record.Kind == PYLFFDC_EXIT || record.Kind == PYLFFDC_EXIT_VALUE) {
      EXPECT_FALSE(open.empty()) << "exit of " << name << " without its entry";
      if (open.empty()) continue;
      EXPECT_EQ(open.back(), name) << "exits out of order";
      open.pop_back();
    }
  }
  return open;
}

fs::path onlyDumpIn(const fs::path& folder) {
  std::vector<fs::path> dumps;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".FDC") dumps.push_back(entry.path());
  EXPECT_EQ(dumps.size(), 1u);
  return dumps.empty() ? fs::path() : dumps.front();
}

class ApiFailureDumpTest : public ApiTest {};

TEST_F(ApiFailureDumpTest, APutTheTransportFailsDumpsItsErrorAndItsOpenCalls) {
  HPYL client = 0;
  HPYL server = 0;
  openPair(client, server);
  ASSERT_NE(client, 0u);
  HTHEME theme = 0;
  // The route is opened once, so that the dump is the failed put's alone.
  ASSERT_EQ(putRequest(client, "first", &theme), 1) << lastError().text;
  PrivateFailureRecords records;
  const char* folder = std::getenv("PYLFAILURETRACEDIR");
  ASSERT_NE(folder, nullptr);
  {
    ScopedLoopbackDown down("ASQ@QMA");
    HTHEME failed = 0;
    EXPECT_EQ(putRequest(client, "second", &failed), 0);
    EXPECT_EQ(lastError().returnCode, uint32_t{PYLRC_TRANSPORT_UNAVAILABLE});
  }
  const fs::path path = onlyDumpIn(folder);
  ASSERT_FALSE(path.empty());
  const Dump dump = readDump(path);
  EXPECT_EQ(dump.mainReturnCode, uint32_t{PYLRC_TRANSPORT_UNAVAILABLE});
  const std::vector<std::string> open = openCalls(dump.records);
  ASSERT_GE(open.size(), 3u);
  EXPECT_EQ(open.front(), "pylPutRequest");
  EXPECT_EQ(open.back(), "pylRecordError");
  EXPECT_NE(std::find(open.begin(), open.end(), "pylXportPutMessage"), open.end());
  std::string road;
  for (const std::string& name : open) road += name + " ";
  SCOPED_TRACE(road);
  // Every traced layer between the export and the transport is open, in
  // the order the road runs them.
  const std::vector<std::string> sendRoad = {"pylPutRequest", "pylSendMessage",
                                             "pylCoreSendMessage", "pylCorePutMessage",
                                             "pylXportPutMessage"};
  auto at = open.begin();
  for (const std::string& layer : sendRoad) {
    at = std::find(at, open.end(), layer);
    EXPECT_NE(at, open.end()) << layer << " missing or out of order";
  }
}

}  // namespace
}  // namespace pyl::test
