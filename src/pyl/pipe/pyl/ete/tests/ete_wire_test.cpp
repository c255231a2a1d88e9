// The bytes of end-to-end event records and trailer headers.
#include <gtest/gtest.h>

#include <string>

#include "ete/ete_wire.h"

namespace pyl::ete {
namespace {

const char kNode[17 + 8] = "NODE1\0\0\0\0\0\0\0\0\0\0\0";  // a short name in its buffer

EventTexts sampleTexts() {
  EventTexts t{};
  t.element = "CLIENT";
  t.component = "$$Client";
  t.nodeBuffer = kNode;
  t.nodeLength = 5;
  t.formatName = "ORDER";
  t.tag = "T1";
  t.businessService = "BS";
  t.businessFlow = "BF";
  t.operation = "OP";
  return t;
}

std::string writeSample() {
  const EventTexts texts = sampleTexts();
  std::string record(eventRecordLength(texts), '?');
  writeEventRecord(record.data(), EventNumbers{2, 8, -1, 0x5F000000, 0x1F4}, texts);
  return record;
}

TEST(EteWire, EventRecordHasItsExactBytes) {
  const std::string record = writeSample();
  // 84 + element 6 + component 8 + node 16 + format 5 + tag 2 + 2 + 2 + 2.
  ASSERT_EQ(record.size(), 127u);
  const std::string header = std::string("007F0064") + "0002" + "00000008" + "FFFFFFFF" +
                             "5F000000" + "01F4" + std::string("NODE1\0\0\0\0\0\0\0\0\0\0\0", 16) +
                             "0008" + "0006" + "0010" + "0005" + "01010000" + "0002" + "0013" +
                             "0002" + "0002" + "0002";
  EXPECT_EQ(record.substr(0, 100), header);
  EXPECT_EQ(record.substr(100), "CLIENT$$ClientORDERT1BSBFOP");
}

TEST(EteWire, EventRecordReadsBack) {
  const std::string record = writeSample();
  EventView view;
  ASSERT_EQ(readEventRecord(record.data(), static_cast<uint32_t>(record.size()), view),
            EventFault::None);
  EXPECT_EQ(view.length, record.size());
  EXPECT_EQ(view.numbers.type, 2);
  EXPECT_EQ(view.numbers.formatNumber, -1);
  EXPECT_EQ(view.numbers.millis, 0x1F4u);
  EXPECT_EQ(view.texts.element, "CLIENT");
  EXPECT_EQ(view.texts.component, "$$Client");
  EXPECT_EQ(view.texts.nodeLength, 16u);  // a short node name counts 16
  EXPECT_EQ(view.nodeRest, "");
  EXPECT_EQ(view.texts.formatName, "ORDER");
  EXPECT_EQ(view.texts.tag, "T1");
  EXPECT_EQ(view.texts.operation, "OP");
  EXPECT_EQ(view.environmentType, kEnvironmentType);
}

TEST(EteWire, OlderSendersRecordsAreRead) {
  // Header 84: environment type and tag length, the tag at the record's end.
  std::string record = writeSample().substr(0, 84) + "CLIENT$$ClientORDERT1";
  record.replace(0, 8, "00690054");
  record.replace(80, 4, "0002");
  EventView view;
  ASSERT_EQ(readEventRecord(record.data(), static_cast<uint32_t>(record.size()), view),
            EventFault::None);
  EXPECT_EQ(view.texts.tag, "T1");
  EXPECT_EQ(view.texts.businessService, "");
  // Header 72: no tag at all.
  std::string oldest = writeSample().substr(0, 72) + "CLIENT$$ClientORDER";
  oldest.replace(0, 8, "005B0048");
  ASSERT_EQ(readEventRecord(oldest.data(), static_cast<uint32_t>(oldest.size()), view),
            EventFault::None);
  EXPECT_EQ(view.texts.formatName, "ORDER");
  EXPECT_EQ(view.texts.tag, "");
}

struct HostileRecord {
  const char* name;
  size_t offset;
  const char* bytes;
  uint32_t keep;  // bytes of the record handed over; 0 for all
  EventFault fault;
};

class EteWireHostile : public ::testing::TestWithParam<HostileRecord> {};

TEST_P(EteWireHostile, IsRefusedWithItsReason) {
  const HostileRecord& c = GetParam();
  std::string record = writeSample();
  record.replace(c.offset, std::string(c.bytes).size(), c.bytes);
  const uint32_t length = c.keep ? c.keep : static_cast<uint32_t>(record.size());
  EventView view;
  EXPECT_EQ(readEventRecord(record.data(), length, view), c.fault);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EteWireHostile,
    ::testing::Values(
        HostileRecord{"shorter_than_72", 0, "", 71, EventFault::Record},
        HostileRecord{"lower_case_length", 0, "007f", 0, EventFault::Record},
        HostileRecord{"header_below_72", 4, "0040", 0, EventFault::Record},
        HostileRecord{"header_beyond_record", 4, "0FFF", 0, EventFault::Lengths},
        HostileRecord{"bad_environment", 72, "0101000G", 0, EventFault::TagOrEnvironment},
        HostileRecord{"bad_business_length", 92, "00x2", 0, EventFault::BusinessNames},
        HostileRecord{"record_beyond_detail", 0, "0FFF", 0, EventFault::Lengths},
        HostileRecord{"texts_beyond_record", 60, "0F00", 0, EventFault::Lengths},
        HostileRecord{"node_below_16", 64, "0004", 0, EventFault::Lengths},
        HostileRecord{"tag_offset_outside", 84, "0FFF", 0, EventFault::Lengths},
        HostileRecord{"bad_event_type", 8, "000g", 0, EventFault::Header},
        HostileRecord{"bad_seconds", 28, "5F00000Z", 0, EventFault::Header}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EteWire, TrailerHeaderRoundTripsBothVersions) {
  TrailerHeader written{2, kHeaderV2, 90, 200,        3,      4, 0x12, 5,
                        6, 1,         8,  0xABCDEF01, 0x1234, 9, 10,   84};
  std::string bytes(kHeaderV2, ' ');
  writeTrailerHeader(bytes.data(), written);
  EXPECT_EQ(bytes.substr(0, 12), "594C45540002");
  TrailerHeader read;
  ASSERT_EQ(readTrailerHeader(bytes.data(), kHeaderV2, read), HeaderFault::None);
  EXPECT_EQ(read.originId, 0xABCDEF01u);
  EXPECT_EQ(read.componentOffset, 84u);
  EXPECT_EQ(read.eventCount, 6u);
  bytes[60] = 'z';
  EXPECT_EQ(readTrailerHeader(bytes.data(), kHeaderV2, read), HeaderFault::Version2Field);
  // Cut to the version 1 fields, a version 2 header cannot be read whole.
  EXPECT_EQ(readTrailerHeader(bytes.data(), kHeaderV1, read), HeaderFault::Version2Field);
  bytes[36] = 'a';
  EXPECT_EQ(readTrailerHeader(bytes.data(), kHeaderV2, read), HeaderFault::Version1Field);
}

}  // namespace
}  // namespace pyl::ete
