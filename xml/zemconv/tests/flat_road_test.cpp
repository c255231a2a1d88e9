// Flat maps write their XML without a DOM: for every map and record the
// bytes (or the error) must be those of the DOM road, and the maps that
// need the DOM must take it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../flat_plan.h"
#include "conv_fixture.h"
#include "zemconv/convert.h"
#include "zemconv/map.h"
#include "zemfmt/dc_mdr.h"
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

std::string roadOutput(const char16_t* map, const std::string& record, bool flat) {
  zemSetFlatRoad(flat);
  std::string out = conv_test::convertText(map, record);
  zemSetFlatRoad(true);
  return out;
}

const ZemMap& compiled(const char16_t* name) {
  static std::vector<ZemCachedMapPtr> held;
  held.push_back(zemGetMapCache().getMap(conv_test::mapId(name), nullptr, nullptr));
  return held.back()->getMap();
}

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

TEST_F(FlatRoad, RunStorageKeptByTheThreadStaysBounded) {
  const std::string record = kindsRecord(kEscapes);
  const std::string first = flatOutput(u"kindsFields", record).value_or("(DOM road)");
  const size_t kept = ZemFlatPlan::threadKeptBytes();
  EXPECT_GT(kept, 0u);
  EXPECT_LE(kept, 256u * 1024);
  for (int round = 0; round < 300; ++round) {
    ASSERT_EQ(flatOutput(u"kindsFields", record).value_or("(DOM road)"), first) << round;
    ASSERT_EQ(ZemFlatPlan::threadKeptBytes(), kept) << round;
  }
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
      {u"kindsCopy", "a group or an array is copied"},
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
  for (const char16_t* flat : {u"kindsFields", u"kindsNested", u"flatCopy", u"kindsTo16"})
    EXPECT_EQ(compiled(flat).getFlatReason(), "");
}

}  // namespace
