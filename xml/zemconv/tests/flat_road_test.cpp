// Flat maps write their XML without a DOM: for every map and record the
// bytes (or the error) must be those of the DOM road, and the maps that
// need the DOM must take it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../counted_layouts.h"
#include "../flat_plan.h"
#include "conv_fixture.h"
#include "typed_record.h"
#include "zemconv/convert.h"
#include "zemconv/map.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/nls.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace {

// t (12 characters), p (packed, 7 digits, 2 decimals), z (zoned, 5
// digits), i (big-endian int32), d (date), e (4 characters); the KINDS
// record adds the group g (sku, n) and the array a of two zoned numbers.
std::string flatRecord(const std::string& t, const std::string& p = "\x12\x34\x56\x7C",
                       const std::string& z = "00012", const std::string& e = "ab  ") {
  return t + p + z + std::string("\x00\x01\xE2\x40", 4) + "2026-12-17" + e;
}
std::string kindsRecord(const std::string& t, const std::string& p = "\x12\x34\x56\x7C",
                        const std::string& z = "00012", const std::string& e = "ab  ") {
  return flatRecord(t, p, z, e) + "AAA001007" + "011999";
}

const std::string kEscapes = "a<b&c>\"d'e]>";

using conv_test::roadOutput;

using conv_test::compiled;

// The flat road's own output, or nothing when it hands over to the DOM.
std::optional<std::string> flatOutput(const char16_t* name, std::string record) {
  const ZemMap& map = compiled(name);
  const VobFastHeapRef heap = VobFastHeap::create(0);
  VobRc rc;
  ZemDataBuffer bytes(record.data(), static_cast<uint32_t>(record.size()));
  const ZemDcObjectRef source =
      ZemDcMdr::get().parse(rc, heap, map.getSrcFmt(), bytes, ZemEncoding(), nullptr, 0, nullptr);
  if (rc.isError()) return std::nullopt;
  ZemDataBuffer out;
  if (!map.convertFlat(source, heap, out)) return std::nullopt;
  return std::string(out.getBuffer(), out.getDataLen());
}

// The output of the flat road straight from the record's bytes, or nothing
// when the record must be parsed first.
std::optional<std::string> directOutput(const char16_t* name, std::string record) {
  const ZemMap& map = compiled(name);
  ZemDataBuffer bytes(record.data(), static_cast<uint32_t>(record.size()));
  ZemDataBuffer out;
  if (!map.convertRecordFlat(bytes, VobFastHeap::create(0), out)) return std::nullopt;
  return std::string(out.getBuffer(), out.getDataLen());
}

class FlatRoad : public testing::Test {
 protected:
  static void SetUpTestSuite() { conv_test::directoryUrl(); }
};

TEST_F(FlatRoad, WritesTheBytesOfTheDomRoad) {
  const struct {
    const char16_t* map;
    std::string record;
  } cases[] = {
      {u"kindsFields", kindsRecord(kEscapes)},
      {u"kindsFields",
       kindsRecord("            ", std::string("\x00\x00\x00\x0C", 4), "00000", "    ")},
      {u"kindsFields", kindsRecord("\xC3\xA9t\xC3\xA9  tab\t ", "\x98\x76\x54\x3D", "99999")},
      {u"kindsShuffled", kindsRecord(kEscapes)},
      {u"kindsNested", kindsRecord(kEscapes)},
      {u"flatCopy", flatRecord(kEscapes)},
      {u"flatCopy",
       flatRecord("            ", std::string("\x00\x00\x00\x0C", 4), "00000", "    ")},
      {u"kindsTo16", kindsRecord(kEscapes)},
      {u"kindsToLatin", kindsRecord("\xC3\xA9\xE2\x82\xAC<&>    ")},
  };
  for (const auto& c : cases) {
    const std::string dom = roadOutput(c.map, c.record, false);
    EXPECT_EQ(flatOutput(c.map, c.record).value_or("(DOM road)"), dom) << c.record;
    EXPECT_EQ(roadOutput(c.map, c.record, true), dom);
  }
}

// Texts, packed and zoned decimals, integers and dates whose text is known
// without making their values go straight from the bytes; every other
// record is parsed, and every record gives the DOM road's bytes or error.
TEST_F(FlatRoad, RecordsReadStraightToTextsWriteTheBytesOfTheDomRoad) {
  const std::string int32Min("\x80\x00\x00\x00", 4);
  const std::string minusOne("\xFF\xFF\xFF\xFF", 4);
  const std::string zero("\x00\x00\x00\x00", 4);
  // t (12), p (4 bytes), z (5), i (4), d (10), e (4)
  const auto record = [](const std::string& t, const std::string& p, const std::string& z,
                         const std::string& i, const std::string& d,
                         const std::string& e) { return t + p + z + i + d + e; };
  const std::string p = "\x12\x34\x56\x7C";
  const std::string i("\x00\x01\xE2\x40", 4);
  const struct {
    std::string record;
    bool direct;  // read straight to texts
  } cases[] = {
      {record(kEscapes, p, "00012", i, "2026-12-17", "ab  "), true},
      {record("\xE9t\xE9  tab\t \r ", "\x98\x76\x54\x3D", "99999", minusOne, "2024-02-29", "  ab"),
       true},
      {record("x           ", std::string("\x00\x00\x00\x0C", 4), "00000", zero, "1000-01-01",
              "1234"),
       true},
      {record("x           ", std::string("\x00\x10\x00\x0D", 4), "10000", int32Min, "9999-12-31",
              "e   "),
       true},
      {record("x           ", "\x12\x34\x56\x0C", "00010", i, "2026-12-17", "eeee"), true},
      {record("            ", p, "00012", i, "2026-12-17", "    "), true},
      // Dates off the plain form, digits that do not read, no XML text,
      // records too short or too long.
      {record(kEscapes, p, "00012", i, "0999-12-17", "ab  "), false},
      {record(kEscapes, p, "00012", i, "2023-02-29", "ab  "), false},
      {record(kEscapes, p, "00012", i, "2026-13-01", "ab  "), false},
      {record(kEscapes, p, "00012", i, "2026/12/17", "ab  "), false},
      {record(kEscapes, p, "0a012", i, "2026-12-17", "ab  "), false},
      {record(kEscapes, p, "0001q", i, "2026-12-17", "ab  "), false},
      {record(kEscapes, "\x12\x34\x5A\x7C", "00012", i, "2026-12-17", "ab  "), false},
      {record("bad\x01text    ", p, "00012", i, "2026-12-17", "ab  "), false},
      {record(kEscapes, p, "00012", i, "2026-12-17", "ab "), false},
      {record(kEscapes, p, "00012", i, "2026-12-17", "ab  x"), false},
  };
  for (const char16_t* map :
       {u"flatFields", u"flatShuffled", u"flatNested", u"flatTo16", u"flatCopy"}) {
    EXPECT_EQ(compiled(map).getFlatReason(), "");
    for (size_t at = 0; at < std::size(cases); ++at) {
      const auto& c = cases[at];
      const std::string dom = roadOutput(map, c.record, false);
      const std::optional<std::string> direct = directOutput(map, c.record);
      EXPECT_EQ(direct.has_value(), c.direct) << "case " << at;
      if (direct) {
        EXPECT_EQ(*direct, dom) << "case " << at;
      }
      EXPECT_EQ(roadOutput(map, c.record, true), dom) << "case " << at;
    }
  }
  // The KINDS record holds a group: its maps of actions are flat but
  // parse the record.
  EXPECT_FALSE(directOutput(u"kindsFields", kindsRecord(kEscapes)).has_value());
}

// Two lines and three numbers, each counted by the field before them.
const std::string kCountedRecord =
    std::string("ABCDEFGH002sku001007sku002008") + std::string("\0\0\0\3", 4) + "001002003WXYZ";

// The implicit copy of a record of a group and repeats reads its bytes
// straight to the texts of nested and repeated elements; a record that
// does not read that way takes the DOM road, with its bytes or error.
TEST_F(FlatRoad, RecordsOfGroupsAndRepeatsReadStraightToTexts) {
  const struct {
    const char16_t* map;
    std::string record;
    bool direct;
  } cases[] = {
      {u"kindsCopy", kindsRecord(kEscapes), true},
      {u"kindsCopy", flatRecord(kEscapes) + "ZZZ999000" + "000001", true},
      {u"kindsCopy", flatRecord(kEscapes) + "      007" + "011999", true},
      {u"kindsCopy", flatRecord(kEscapes) + "AAA0010q7" + "011999", false},
      {u"kindsCopy", flatRecord(kEscapes) + "AAA001007" + "01199", false},
      {u"kindsCopy", flatRecord(kEscapes) + "AAA001007" + "0119990", false},
      {u"orderToXml", conv_test::kOrderRecord, true},
      {u"orderToXml",
       conv_test::kOrderRecord.substr(0, 36) +
           "XYZ\x01"
           "AB123" +
           "CCC003999",
       false},
      // Lines and numbers as many as their counts say; a count beyond its
      // range, or other lines than counted, is the general walk's.
      {u"countedToXml", kCountedRecord, true},
      {u"countedToXml", std::string("ABCDEFGH000") + std::string("\0\0\0\1", 4) + "123WXYZ", true},
      {u"countedToXml", std::string("ABCDEFGH005") + std::string("\0\0\0\1", 4) + "123WXYZ", false},
      {u"countedToXml", std::string("ABCDEFGH000") + std::string("\0\0\0\0", 4) + "WXYZ", false},
      {u"countedToXml", std::string("ABCDEFGH001") + std::string("\0\0\0\1", 4) + "123WXYZ", false},
  };
  for (size_t at = 0; at < std::size(cases); ++at) {
    const auto& c = cases[at];
    const std::string dom = roadOutput(c.map, c.record, false);
    const std::optional<std::string> direct = directOutput(c.map, c.record);
    EXPECT_EQ(direct.has_value(), c.direct) << "case " << at;
    if (direct) {
      EXPECT_EQ(*direct, dom) << "case " << at;
    }
    // The tree road leaves such a copy to the DOM.
    EXPECT_FALSE(flatOutput(c.map, c.record).has_value()) << "case " << at;
    EXPECT_EQ(roadOutput(c.map, c.record, true), dom) << "case " << at;
  }
  EXPECT_EQ(directOutput(u"orderToXml", conv_test::kOrderRecord), conv_test::kOrderXml);
  EXPECT_EQ(directOutput(u"countedToXml", kCountedRecord),
            "<?xml version=\"1.0\" ?>\n"
            "<COUNTED>\n  <id>ABCDEFGH</id>\n  <nl>2</nl>\n"
            "  <line>\n    <sku>sku001</sku>\n    <n>7</n>\n  </line>\n"
            "  <line>\n    <sku>sku002</sku>\n    <n>8</n>\n  </line>\n"
            "  <na>3</na>\n  <a>1</a>\n  <a>2</a>\n  <a>3</a>\n  <e>WXYZ</e>\n</COUNTED>\n");
}

// A BIG record of 1,200 FLAT lines, each line's text `text(line)`.
std::string bigRecord(const std::function<std::string(int)>& text) {
  std::string record;
  for (int line = 0; line < 1200; ++line) record += flatRecord(text(line));
  return record;
}

// A record of more fields than a document is laid out for at once goes
// straight to the document the DOM road writes, into storage of its own
// (grown where its texts take more bytes than they have) or into the
// caller's where the document fits it.
TEST_F(FlatRoad, RecordsOfManyFieldsWriteTheBytesOfTheDomRoad) {
  const auto numbered = [](int line) {
    std::string text = "line " + std::to_string(line);
    return text + std::string(12 - text.size(), '.');
  };
  const std::string records[] = {
      bigRecord(numbered),
      // Escapes and bytes of two UTF-8 bytes in every line.
      bigRecord([](int) { return std::string("\xE9<&>\xE9\xE9\x80\"'\xE9\xE9\xE9"); }),
      // in some lines only.
      bigRecord([&](int line) { return line % 97 == 5 ? kEscapes : numbered(line); }),
  };
  for (size_t at = 0; at < std::size(records); ++at) {
    const std::string& record = records[at];
    const std::string dom = roadOutput(u"bigCopy", record, false);
    ASSERT_EQ(dom.rfind("error", 0), std::string::npos) << dom;
    EXPECT_EQ(directOutput(u"bigCopy", record).value_or("(parsed)"), dom) << "case " << at;
    EXPECT_EQ(roadOutput(u"bigCopy", record, true), dom) << "case " << at;
    // The caller's storage: the document's size exactly, and one byte
    // short (the document then goes to storage of the buffer's own).
    for (const size_t room : {dom.size(), dom.size() - 1}) {
      std::string input = record;
      ZemDataBuffer bytes(input.data(), static_cast<uint32_t>(input.size()));
      std::string storage(room, '\0');
      ZemDataBuffer out(storage.data(), 0, static_cast<uint32_t>(room));
      ASSERT_TRUE(compiled(u"bigCopy").convertRecordFlat(bytes, VobFastHeap::create(0), out));
      EXPECT_EQ(std::string(out.getBuffer(), out.getDataLen()), dom) << "case " << at;
      EXPECT_EQ(out.isOwnedByUser(), room == dom.size()) << "case " << at;
    }
  }
}

// A MANY record: id, as many groups as n counts (each of as many texts as
// its k counts) and e.
std::string manyRecord(const std::vector<int>& texts, const std::string& count = "") {
  std::string record = "ID01" + (count.empty() ? "00" + std::to_string(texts.size()) : count);
  for (size_t group = 0; group < texts.size(); ++group) {
    record += "00" + std::to_string(texts[group]);
    for (int i = 0; i < texts[group]; ++i) record += std::string("g") + char('0' + group) + "<&";
  }
  return record + "WXYZ";
}

// Counted records are written through a document laid out once for their
// counts, as long as the map holds few; records whose counts lie are the
// general walk's, which reports them on both roads.
TEST_F(FlatRoad, CountedRecordsWriteTheBytesOfTheDomRoad) {
  const struct {
    std::string record;
    bool direct;
  } cases[] = {
      {manyRecord({}), true},
      {manyRecord({0}), true},
      {manyRecord({2, 2, 2, 2, 2}), true},
      {manyRecord({0, 1, 2, 0, 1}), true},
      {manyRecord({1, 0}), true},
      // Beyond the most occurrences, no number, less or more data than
      // the counts say.
      {manyRecord({1, 1, 1, 1, 1, 1}), false},
      {manyRecord({1, 3}), false},
      {manyRecord({1}, "0x1"), false},
      {manyRecord({1}, " 01"), false},
      {manyRecord({1, 1}, "001"), false},
      {manyRecord({1}, "002"), false},
      {manyRecord({2}).replace(7, 3, "001"), false},
      {manyRecord({1}).replace(7, 3, "002"), false},
  };
  for (size_t at = 0; at < std::size(cases); ++at) {
    const auto& c = cases[at];
    const std::string dom = roadOutput(u"manyToXml", c.record, false);
    EXPECT_EQ(dom.rfind("error ", 0) == 0, !c.direct) << "case " << at << ": " << dom;
    EXPECT_EQ(directOutput(u"manyToXml", c.record).value_or("(parsed)"),
              c.direct ? dom : "(parsed)")
        << "case " << at;
    EXPECT_EQ(roadOutput(u"manyToXml", c.record, true), dom) << "case " << at;
  }
  EXPECT_EQ(directOutput(u"manyToXml", manyRecord({0, 2})),
            "<?xml version=\"1.0\" ?>\n"
            "<MANY>\n  <id>ID01</id>\n  <n>2</n>\n"
            "  <c>\n    <k>0</k>\n  </c>\n"
            "  <c>\n    <k>2</k>\n    <v>g1&lt;&amp;</v>\n    <v>g1&lt;&amp;</v>\n  </c>\n"
            "  <e>WXYZ</e>\n</MANY>\n");
}

// Every vector of counts up to five groups of up to two texts: far more
// than a map lays out, so that the later ones are written element by
// element.
std::vector<std::vector<int>> everyCounts() {
  std::vector<std::vector<int>> all{{}};
  for (size_t from = 0; from < all.size(); ++from)
    if (all[from].size() < 5)
      for (int k = 0; k <= 2; ++k) {
        std::vector<int> more = all[from];
        more.push_back(k);
        all.push_back(more);
      }
  return all;
}

TEST_F(FlatRoad, ALayoutIsMadeForEachCountsUpToABound) {
  const std::vector<std::vector<int>> all = everyCounts();
  ASSERT_GT(all.size(), 2 * ZemCountedLayouts::kMostLayouts);
  const ZemMap& map = compiled(u"manyToXml");
  for (int round = 0; round < 2; ++round)
    for (const std::vector<int>& counts : all) {
      const std::string record = manyRecord(counts);
      const std::string dom = roadOutput(u"manyToXml", record, false);
      ASSERT_EQ(directOutput(u"manyToXml", record).value_or("(parsed)"), dom)
          << round << " " << counts.size();
      ASSERT_LE(map.getCountedLayouts(), ZemCountedLayouts::kMostLayouts);
    }
  EXPECT_EQ(map.getCountedLayouts(), ZemCountedLayouts::kMostLayouts);
  // A record of fixed repeats has one layout of its own, not one of these.
  EXPECT_EQ(compiled(u"orderToXml").getCountedLayouts(), 0u);
}

TEST_F(FlatRoad, RunStorageKeptByTheThreadStaysBounded) {
  // A parsed record, and one read straight to its texts.
  const auto parsed = [] { return flatOutput(u"kindsFields", kindsRecord(kEscapes)); };
  const auto direct = [] { return directOutput(u"flatFields", flatRecord(kEscapes)); };
  for (const auto& run : {std::function<std::optional<std::string>()>(parsed),
                          std::function<std::optional<std::string>()>(direct)}) {
    const std::string first = run().value_or("(DOM road)");
    const size_t kept = ZemFlatPlan::threadKeptBytes();
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept, 256u * 1024);
    for (int round = 0; round < 300; ++round) {
      ASSERT_EQ(run().value_or("(DOM road)"), first) << round;
      ASSERT_EQ(ZemFlatPlan::threadKeptBytes(), kept) << round;
    }
  }
}

// Four threads convert `rounds` records each through the map at once,
// each starting at another record: how many outputs were not `expected`.
// The map is taken from the cache once: the threads only run it.
int wrongOfThreads(const ZemMap& map, const std::vector<std::string>& records,
                   const std::vector<std::string>& expected, size_t rounds) {
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (size_t t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (size_t round = 0; round < rounds; ++round) {
        const size_t at = (t * 7 + round) % records.size();
        std::string record = records[at];
        ZemDataBuffer bytes(record.data(), static_cast<uint32_t>(record.size()));
        ZemDataBuffer out;
        if (!map.convertRecordFlat(bytes, VobFastHeap::create(0), out) ||
            std::string(out.getBuffer(), out.getDataLen()) != expected[at])
          ++wrong;
      }
    });
  for (std::thread& thread : threads) thread.join();
  return wrong;
}

// Threads that convert records through one map at once share its plan and
// the document its first run lays out, each writing what the DOM road
// writes of its own records.
TEST_F(FlatRoad, ThreadsConvertRecordsAtOnceThroughOneLaidOutMap) {
  std::vector<std::string> records;
  std::vector<std::string> expected;
  for (int i = 0; i < 8; ++i) {
    const std::string text = std::string("thread ") + static_cast<char>('a' + i) + " <&>";
    records.push_back(flatRecord(text, "\x12\x34\x56\x7C", "0001" + std::to_string(i)));
    expected.push_back(roadOutput(u"flatThreads", records.back(), false));
    ASSERT_EQ(expected.back().rfind("error", 0), std::string::npos) << expected.back();
  }
  EXPECT_EQ(wrongOfThreads(compiled(u"flatThreads"), records, expected, 100), 0);
}

// Threads that convert counted records through one map at once lay out
// the documents of their counts as they meet them, up to the bound, and
// each writes what the DOM road writes.
TEST_F(FlatRoad, ThreadsConvertCountedRecordsAtOnceAsTheirLayoutsAreMade) {
  std::vector<std::string> records;
  std::vector<std::string> expected;
  for (const std::vector<int>& counts : everyCounts()) {
    records.push_back(manyRecord(counts));
    expected.push_back(roadOutput(u"manyThreads", records.back(), false));
  }
  const ZemMap& map = compiled(u"manyThreads");
  ASSERT_EQ(map.getCountedLayouts(), 0u);
  EXPECT_EQ(wrongOfThreads(map, records, expected, 2 * records.size()), 0);
  EXPECT_EQ(map.getCountedLayouts(), ZemCountedLayouts::kMostLayouts);
}

// The native record code page named while a test runs.
class NativeCodePage {
 public:
  explicit NativeCodePage(const char* name) { setenv(ZEM_NATIVE_RECORD_CODEPAGE, name, 1); }
  ~NativeCodePage() { unsetenv(ZEM_NATIVE_RECORD_CODEPAGE); }
  NativeCodePage(const NativeCodePage&) = delete;
  NativeCodePage& operator=(const NativeCodePage&) = delete;
};

// A record's bytes read straight mean what the native code page of the
// plan made them mean: under another native page the record is parsed,
// and both roads write what that page makes of its bytes.
TEST_F(FlatRoad, ARecordUnderAnotherNativeCodePageIsParsed) {
  // 0x80: the euro sign in windows-1252, a C1 control in ISO-8859-1.
  const std::string record = flatRecord("price \x80 42  ");
  const std::optional<std::string> native = directOutput(u"flatFields", record);
  ASSERT_TRUE(native.has_value());
  EXPECT_NE(native->find("\xE2\x82\xAC"), std::string::npos) << *native;
  for (const char* page : {"ISO-8859-1", "windows-1252"}) {
    const NativeCodePage named(page);
    const std::string dom = roadOutput(u"flatFields", record, false);
    EXPECT_EQ(roadOutput(u"flatFields", record, true), dom) << page;
    const std::optional<std::string> direct = directOutput(u"flatFields", record);
    // The setting names the plan's page only by its default's name.
    EXPECT_EQ(direct.has_value(), std::string(page) == ZEM_DEFAULT_NATIVE_CODEPAGE) << page;
    if (direct) {
      EXPECT_EQ(*direct, dom);
    } else {
      EXPECT_EQ(dom.find("\xE2\x82\xAC"), std::string::npos) << dom;
    }
  }
  EXPECT_EQ(directOutput(u"flatFields", record), native);
}

TEST_F(FlatRoad, AValueTheDomRefusesSendsTheRunDownTheDomRoad) {
  // A control character is no XML text: both roads give the DOM's error.
  const std::string record = kindsRecord("bad\x01text    ");
  EXPECT_FALSE(flatOutput(u"kindsFields", record).has_value());
  const std::string dom = roadOutput(u"kindsFields", record, false);
  EXPECT_EQ(dom.rfind("error ", 0), 0u) << dom;
  EXPECT_EQ(roadOutput(u"kindsFields", record, true), dom);
}

TEST_F(FlatRoad, MapsThatNeedTheDomTakeIt) {
  const struct {
    const char16_t* map;
    const char* reason;
  } cases[] = {
      {u"kindsToNs", "the document handles namespaces"},
      {u"kindsArray", "an action reads more than a record field"},
      {u"kindsReadsTarget", "an action reads more than a record field"},
      {u"kindsCalls", "an action reads more than a record field"},
      {u"kindsDebug", "an action reads more than a record field"},
      {u"kindsOld", "the map keeps the older rules"},
      {u"kindsAttribute", "a target field is no element"},
  };
  const std::string record = kindsRecord(kEscapes);
  for (const auto& c : cases) {
    EXPECT_EQ(compiled(c.map).getFlatReason(), c.reason);
    EXPECT_FALSE(flatOutput(c.map, record).has_value());
    EXPECT_EQ(roadOutput(c.map, record, true), roadOutput(c.map, record, false));
  }
  for (const char16_t* flat :
       {u"kindsFields", u"kindsNested", u"flatCopy", u"kindsTo16", u"kindsCopy", u"orderToXml"})
    EXPECT_EQ(compiled(flat).getFlatReason(), "");
}

}  // namespace
