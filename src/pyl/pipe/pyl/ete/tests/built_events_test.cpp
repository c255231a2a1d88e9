// Event records the connection built or read, known by their header: the
// same view as parsing them, the same bytes as writing them, and parsed or
// written anew once their header but for the time is not theirs.
#include <gtest/gtest.h>

#include <string>

#include "core/ete_info.h"
#include "ete/built_events.h"
#include "ete/ete_wire.h"

namespace pyl::ete {
namespace {

const std::string kLong(kMaxName, 'L');
const char kNodes[] = "NODE1\0\0\0\0\0\0\0\0\0\0\0NODE-SIXTEEN-XYNODE-WITH-TWENTY-CHARS";

struct BuiltCase {
  const char* name;
  EventTexts texts;
  EventNumbers numbers;
};

EventTexts texts(std::string_view element, uint32_t nodeAt, uint32_t nodeLength,
                 std::string_view format, std::string_view tag, std::string_view names) {
  EventTexts t{};
  t.element = element;
  t.component = "$$Client";
  t.nodeBuffer = kNodes + nodeAt;
  t.nodeLength = nodeLength;
  t.formatName = format;
  t.tag = tag;
  t.businessService = t.businessFlow = t.operation = names;
  return t;
}

class EteBuiltEvents : public ::testing::TestWithParam<BuiltCase> {
 protected:
  // The record written as the detail holds it, with bytes of the next
  // record behind.
  std::string written() const {
    const BuiltCase& c = GetParam();
    std::string detail(eventRecordLength(c.texts) + 40, '#');
    writeEventRecord(detail.data(), c.numbers, c.texts);
    return detail;
  }
  void remember(const std::string& detail) {
    const BuiltCase& c = GetParam();
    rememberBuiltEvent(kept_, detail.data(), eventRecordLength(c.texts), c.numbers, c.texts);
  }
  PylEteConnection kept_{};
};

void expectSameView(const EventView& a, const EventView& b) {
  EXPECT_EQ(a.length, b.length);
  EXPECT_EQ(a.headerLength, b.headerLength);
  EXPECT_EQ(a.numbers.type, b.numbers.type);
  EXPECT_EQ(a.numbers.msgLength, b.numbers.msgLength);
  EXPECT_EQ(a.numbers.formatNumber, b.numbers.formatNumber);
  EXPECT_EQ(a.numbers.seconds, b.numbers.seconds);
  EXPECT_EQ(a.numbers.millis, b.numbers.millis);
  EXPECT_EQ(a.environmentType, b.environmentType);
  EXPECT_EQ(a.nodeHead, b.nodeHead);
  EXPECT_EQ(a.texts.nodeBuffer, b.texts.nodeBuffer);
  EXPECT_EQ(a.texts.nodeLength, b.texts.nodeLength);
  const std::string_view left[] = {a.texts.element,      a.texts.component, a.nodeRest,
                                   a.texts.formatName,   a.texts.tag,       a.texts.businessService,
                                   a.texts.businessFlow, a.texts.operation};
  const std::string_view right[] = {
      b.texts.element, b.texts.component,       b.nodeRest,           b.texts.formatName,
      b.texts.tag,     b.texts.businessService, b.texts.businessFlow, b.texts.operation};
  for (size_t i = 0; i < std::size(left); ++i) {
    EXPECT_EQ(left[i].data(), right[i].data()) << "text " << i;
    EXPECT_EQ(left[i].size(), right[i].size()) << "text " << i;
  }
}

TEST_P(EteBuiltEvents, ReadsAsTheRecordParses) {
  const std::string detail = written();
  remember(detail);
  const auto remaining = static_cast<uint32_t>(detail.size());
  EventView parsed, known;
  ASSERT_EQ(readEventRecord(detail.data(), remaining, parsed), EventFault::None);
  ASSERT_TRUE(readBuiltEvent(kept_, detail.data(), remaining, known));
  expectSameView(known, parsed);
  // Exactly the record's bytes are enough; one fewer is not.
  ASSERT_TRUE(readBuiltEvent(kept_, detail.data(), parsed.length, known));
  expectSameView(known, parsed);
  EXPECT_FALSE(readBuiltEvent(kept_, detail.data(), parsed.length - 1, known));
}

// A header changed anywhere but in the time is no longer the remembered
// one's; changed texts are read from the detail as they now stand.
TEST_P(EteBuiltEvents, OnlyItsOwnHeaderIsKnown) {
  std::string detail = written();
  remember(detail);
  EventView view;
  for (size_t at : {0, 9, 27, 40, 45, 70, 99}) {
    std::string changed = detail;
    changed[at] = changed[at] == '0' ? '1' : '0';
    EXPECT_FALSE(readBuiltEvent(kept_, changed.data(), static_cast<uint32_t>(changed.size()), view))
        << at;
  }
  detail[kEventHeader] = '*';
  ASSERT_TRUE(readBuiltEvent(kept_, detail.data(), static_cast<uint32_t>(detail.size()), view));
  if (!view.texts.element.empty()) {
    EXPECT_EQ(view.texts.element.front(), '*');
  }
}

// Another time is read from the record's own bytes; a time that is no
// number leaves the record to the parse, which tells its fault.
TEST_P(EteBuiltEvents, TheTimeIsTheRecordsOwn) {
  const std::string detail = written();
  remember(detail);
  const auto remaining = static_cast<uint32_t>(detail.size());
  for (size_t at = kEventTimeAt; at < kEventTimeAt + kEventTimeLength; ++at) {
    std::string changed = detail;
    changed[at] = changed[at] == 'A' ? '7' : 'A';
    EventView parsed, known;
    ASSERT_EQ(readEventRecord(changed.data(), remaining, parsed), EventFault::None) << at;
    ASSERT_TRUE(readBuiltEvent(kept_, changed.data(), remaining, known)) << at;
    expectSameView(known, parsed);
    changed[at] = 'x';
    EXPECT_EQ(readEventRecord(changed.data(), remaining, parsed), EventFault::Header) << at;
    EXPECT_FALSE(readBuiltEvent(kept_, changed.data(), remaining, known)) << at;
  }
}

// A record read is known as a built one is, its trailing bytes included.
TEST_P(EteBuiltEvents, ARecordReadIsKnownNextTime) {
  std::string detail = written();
  const auto remaining = static_cast<uint32_t>(detail.size());
  EventView parsed, known;
  ASSERT_EQ(readEventRecord(detail.data(), remaining, parsed), EventFault::None);
  EXPECT_FALSE(readBuiltEvent(kept_, detail.data(), remaining, known));
  rememberReadEvent(kept_, detail.data(), parsed);
  ASSERT_TRUE(readBuiltEvent(kept_, detail.data(), remaining, known));
  expectSameView(known, parsed);
}

// An event of a known layout is written with the bytes a fresh write gives,
// whatever its time; any number or length of another layout is written anew.
TEST_P(EteBuiltEvents, AKnownLayoutWritesTheSameBytes) {
  const BuiltCase& c = GetParam();
  const std::string detail = written();
  remember(detail);
  EventNumbers later = c.numbers;
  later.seconds += 0x10203;
  later.millis = (later.millis + 517) % 1000;
  std::string expected(detail.size(), '#'), known(detail.size(), '#');
  writeEventRecord(expected.data(), later, c.texts);
  ASSERT_TRUE(writeKnownEvent(kept_, known.data(), later, c.texts));
  EXPECT_EQ(known, expected);

  EventNumbers other = later;
  other.msgLength ^= 1;
  EXPECT_FALSE(writeKnownEvent(kept_, known.data(), other, c.texts));
  other = later;
  other.type ^= 1;
  EXPECT_FALSE(writeKnownEvent(kept_, known.data(), other, c.texts));
  other = later;
  other.formatNumber ^= 1;
  EXPECT_FALSE(writeKnownEvent(kept_, known.data(), other, c.texts));
  EventTexts longer = c.texts;
  const std::string tag = std::string(c.texts.tag) + "9";
  longer.tag = tag;
  EXPECT_FALSE(writeKnownEvent(kept_, known.data(), later, longer));
  EventTexts node = c.texts;
  node.nodeBuffer = kNodes + 1;
  EXPECT_FALSE(writeKnownEvent(kept_, known.data(), later, node));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EteBuiltEvents,
    ::testing::Values(BuiltCase{"short_node", texts("CLIENT", 0, 5, "ORDER", "T1", "BS"),
                                EventNumbers{2, 8, -1, 0x5F000000, 0x1F4}},
                      BuiltCase{"node_of_sixteen", texts("CLIENT", 16, 16, "", "1.1", ""),
                                EventNumbers{14, 1024, 7, 0x12345678, 999}},
                      BuiltCase{"long_node", texts("SERVERB", 32, 20, "F", "", "X"),
                                EventNumbers{23, 0, -1, -1, 0}},
                      BuiltCase{"longest_names", texts(kLong, 0, 5, kLong, kLong, kLong),
                                EventNumbers{5, 0xFFFFFFFF, 0, 1, 0xFFFF}},
                      BuiltCase{"empty_texts", texts("", 0, 0, "", "", ""),
                                EventNumbers{1, 1, 1, 1, 1}},
                      BuiltCase{"numbers_cut_to_four_digits", texts("E", 0, 5, "", "", ""),
                                EventNumbers{0x10002, 3, 4, 5, 0x10007}}),
    [](const auto& info) { return std::string(info.param.name); });

// The last records are remembered, the oldest giving way to a newer one.
TEST(EteBuiltEventsRing, KeepsTheLastOnes) {
  PylEteConnection kept{};
  constexpr int kCount = PYLETE_BUILT_EVENTS + 1;
  std::string details[kCount];
  for (int i = 0; i < kCount; ++i) {
    const EventTexts t = texts("CLIENT", 0, 5, "", "T", "");
    const EventNumbers n{2, 8u + i, -1, 0x5F000000, 0x1F4};
    details[i].assign(eventRecordLength(t), ' ');
    writeEventRecord(details[i].data(), n, t);
    rememberBuiltEvent(kept, details[i].data(), eventRecordLength(t), n, t);
  }
  EventView view;
  for (int i = 0; i < kCount; ++i)
    EXPECT_EQ(readBuiltEvent(kept, details[i].data(), static_cast<uint32_t>(details[i].size()),
                             view) != nullptr,
              i > 0)
        << i;
}

// Only records whose texts follow each other behind a full header are
// remembered from a read: an older sender's header, or a tag placed apart.
TEST(EteBuiltEventsRead, OtherLayoutsAreNotRemembered) {
  PylEteConnection kept{};
  const EventTexts t = texts("SERVER", 0, 5, "FMT", "1.1", "S");
  std::string record(eventRecordLength(t) + 8, '#');
  writeEventRecord(record.data(), EventNumbers{6, 1024, -1, 7, 8}, t);
  EventView view;
  ASSERT_EQ(readEventRecord(record.data(), static_cast<uint32_t>(record.size()), view),
            EventFault::None);
  EventView apart = view;
  apart.texts.tag = std::string_view(view.texts.tag.data() + 1, view.texts.tag.size());
  rememberReadEvent(kept, record.data(), apart);
  EventView older = view;
  older.headerLength = kEventHeaderTagged;
  rememberReadEvent(kept, record.data(), older);
  EventView known;
  EXPECT_FALSE(readBuiltEvent(kept, record.data(), static_cast<uint32_t>(record.size()), known));
}

}  // namespace
}  // namespace pyl::ete
