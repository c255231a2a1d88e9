// The cache threads' gates: which records reach the model, with which trace.
#include "threads/record_dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recording_model.h"
#include "trace_capture.h"

namespace {

hoz::CacheItem* makeItem(uint32_t type, uint32_t length) {
  auto* item = new hoz::CacheItem;
  item->dataType = type;
  item->length = length;
  item->data = new unsigned char[length ? length : 1]();
  return item;
}

TEST(RecordDispatch, ServiceRecordGates) {
  struct Case {
    uint32_t type;
    uint32_t length;
    bool client;
    bool watch;
    bool accepted;
    const char* note;
  } cases[] = {
      {6, 25, true, true, false, "Too little data for data type 6"},
      {6, 24, true, true, true, nullptr},
      {6, 24, true, false, false, "Not a client or Lumetra not present, Lumetra data ignored"},
      {1, 1192, true, false, true, nullptr},
      {1, 1192, false, false, false, "Not a client, ete data ignored"},
      {1, 5000, false, false, false, "Not a client, ete data ignored"},
      {0, 100, true, false, false, "Unrecognized data type 0"},
      {7, 100, true, false, false, "Unrecognized data type 7"},
      {3, 727, false, false, false, "Too little data for data type 3"},
      {4, 36, false, false, true, nullptr},
  };
  for (const Case& c : cases) {
    hoz::testing::TraceCapture trace;
    juq_test::RecordingModel model;
    juq::ServiceSide side;
    side.client = c.client;
    side.watchPresent = c.watch;
    juq::DispatchServiceRecord(&model, side, makeItem(c.type, c.length));
    EXPECT_EQ(model.updates.size(), c.accepted ? 1u : 0u) << c.type << "/" << c.length;
    if (c.note) {
      EXPECT_TRUE(trace.saw(c.note)) << c.note;
    }
  }
}

TEST(RecordDispatch, KeptRecordOutlivesTheGate) {
  juq_test::RecordingModel model;
  model.keep = true;
  juq::ServiceSide side;
  juq::DispatchServiceRecord(&model, side, makeItem(4, 40));
  ASSERT_EQ(model.kept.size(), 1u);
  EXPECT_EQ(model.kept[0]->length, 40u);
}

TEST(RecordDispatch, SubsystemRecordsByExactLength) {
  struct Case {
    uint32_t type;
    uint32_t length;
    const char* call;
  } cases[] = {{8, 48, "handle"}, {8, 47, nullptr}, {8, 49, nullptr}, {9, 44, "id"},
               {9, 48, nullptr},  {10, 8, "time"},  {10, 7, nullptr}, {11, 8, nullptr}};
  for (const Case& c : cases) {
    juq_test::RecordingModel model;
    juq::DispatchSubsystemRecord(&model, {"SUBSYS", "ID1"}, makeItem(c.type, c.length));
    if (c.call) {
      ASSERT_EQ(model.subsystemCalls.size(), 1u) << c.type;
      EXPECT_EQ(model.subsystemCalls[0], std::string(c.call) + " SUBSYS ID1");
    } else {
      EXPECT_TRUE(model.subsystemCalls.empty()) << c.type << "/" << c.length;
    }
  }
}

}  // namespace
