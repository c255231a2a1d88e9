// ZemMessage::convert over the conversion tests' stored formats and maps:
// records to XML and back through stored maps, the choice between stored
// maps, user maps and the implicit map, option checks, and targets that
// keep their contents when a conversion fails.
#include <gtest/gtest.h>

#include <string>

#include "conv_fixture.h"
#include "typed_record.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobutil/error.h"
#include "zemphf/zem_message.h"
#include "zemutil/data_buffer.h"

namespace {

// One non-user and two user maps from U4 to U8; only user maps from W4 to
// WANY (text of any width).
const std::vector<conv_test::StoredMap> kExtraMaps = {
    {u"uPlain", u"U4", u"U8", {u"#target = #source + \"-map\""}, "320"},
    {u"uUser1", u"U4", u"U8", {u"#target = #source + \"-us1\""}, "320", true},
    {u"uUser2", u"U4", u"U8", {u"#target = #source + \"-us2\""}, "320", true},
    {u"wUser", u"W4", u"WANY", {u"#target = #source + \"-usr\""}, "320", true},
};

// All tests share the formats and maps stored once for the suite, so a test may read them but must
// not store over them. The helpers are static and keep no state; each test builds its own
// messages.
class Convert : public testing::Test {
 protected:
  // Runs once, before the first test of the suite. It adds only the four text formats and
  // kExtraMaps; the ORDER records and their maps are used by the tests without being stored here.
  // U4 and W4 have the same layout, and are kept apart so that one has a non-user map to choose
  // and the other has none.
  static void SetUpTestSuite() {
    VobStanzaDirImpl dir(nullptr, "", conv_test::directoryUrl());
    conv_test::storeFormat(dir, u"U4", u"<String width=\"4\"/>");
    conv_test::storeFormat(dir, u"W4", u"<String width=\"4\"/>");
    conv_test::storeFormat(dir, u"U8", u"<String width=\"8\"/>");
    conv_test::storeFormat(dir, u"WANY", u"<String/>");
    conv_test::storeMaps(dir, kExtraMaps);
  }

  static ZemStr str(const char* text) { return ZemStr(text, ZemStr::NATIVE); }

  // A message of a stored format made from raw record bytes. The length is passed along, so the
  // data need not end in a zero byte.
  static ZemMessage record(const std::string& data, const char* format) {
    return ZemMessage(data.data(), static_cast<unsigned>(data.size()), str(format),
                      ZemMsgCreateOptions(ZemMsgCreateOptions::MDR));
  }

  // The empty format name goes with STANDALONE: such a message is known by its root element and
  // belongs to no stored format.
  static ZemMessage standalone(const std::string& xml) {
    return ZemMessage(xml.data(), static_cast<unsigned>(xml.size()), ZemStr(),
                      ZemMsgCreateOptions(ZemMsgCreateOptions::STANDALONE));
  }

  // Serialises the message and takes exactly getDataLen() bytes, so that padding or zero bytes in
  // a record take part in the comparison.
  static std::string written(const ZemMessage& message) {
    ZemDataBuffer out;
    message.write(out);
    return std::string(out.getBuffer(), out.getDataLen());
  }

  static std::string formatOf(const ZemMessage& message) {
    return message.getFormatName().getNative();
  }

  // The return code the conversion raises, 0 when it succeeds.
  template <typename Call>
  static uint32_t failure(Call call, std::string* text = nullptr) {
    // Only VobError is turned into a code; an exception of another type leaves the helper and
    // fails the test. The text is written on failure only, so after a success it still holds what
    // it held before.
    try {
      call();
    } catch (const VobError& error) {
      if (text) *text = conv_test::messageOf(error);
      return error.getReturnCode();
    }
    return 0;
  }
};

TEST_F(Convert, ARecordGoesToXmlAndBackThroughStoredMaps) {
  ZemMessage order = record(conv_test::kOrderRecord, "ORDER");
  ZemMessage xml;
  // With BY_MAP the name is that of a map, and the resulting format comes from the map. With
  // TO_FORMAT, further down, the name is that of the target format and the map is looked up.
  order.convert(str("orderToXml"), ZemMessage::BY_MAP, &xml);
  EXPECT_EQ(formatOf(xml), "orderxml") << "the map's target, in the current namespace";
  EXPECT_EQ(written(xml), conv_test::kOrderXml);
  EXPECT_EQ(written(order), conv_test::kOrderRecord) << "the source is unchanged";

  // The only map from the XML document to the record, run on its root.
  ZemMessage back;
  xml.convert(str("ORDER"), ZemMessage::TO_FORMAT, &back);
  EXPECT_EQ(formatOf(back), "ORDER") << "the name as given";
  EXPECT_EQ(written(back), conv_test::kOrderRecord);

  // The named map runs on the document itself.
  ZemMessage byMap;
  xml.convert(str("xmlToOrder"), ZemMessage::BY_MAP, &byMap);
  EXPECT_EQ(formatOf(byMap), "ORDER");
  EXPECT_EQ(written(byMap), conv_test::kOrderRecord);
}

// Three stored maps lead from U4 to U8. Leaving out the two user maps leaves uPlain alone, so
// TO_FORMAT is unambiguous and gives "ABCD" + "-map", eight characters that just fill U8.
TEST_F(Convert, TheNonUserMapIsPickedAndUserMapsOnlyWhenNamed) {
  ZemMessage text = record("ABCD", "U4");
  ZemMessage out;
  text.convert(str("U8"), ZemMessage::TO_FORMAT, &out);
  EXPECT_EQ(written(out), "ABCD-map");
  // Naming a map bypasses the choice, so a user map runs too. The target still holds the previous
  // result, which is replaced as a whole.
  text.convert(str("uUser2"), ZemMessage::BY_MAP, &out);
  EXPECT_EQ(written(out), "ABCD-us2");
  EXPECT_EQ(formatOf(out), "U8");
}

// The one map from W4 to WANY is a user map and does not count, so no candidate is left. The
// source is then assigned as it is: "ABCD" without the "-usr" that the map would have added.
// MAP_REQUIRED turns the same situation into error 20313.
TEST_F(Convert, WithOnlyUserMapsTheImplicitMapRunsUnlessAMapIsRequired) {
  ZemMessage text = record("ABCD", "W4");
  ZemMessage out;
  text.convert(str("WANY"), ZemMessage::TO_FORMAT, &out);
  EXPECT_EQ(written(out), "ABCD");
  EXPECT_EQ(formatOf(out), "WANY");
  std::string message;
  const ZemMsgConvertOptions required(ZemMsgConvertOptions::TO_FORMAT |
                                      ZemMsgConvertOptions::MAP_REQUIRED);
  EXPECT_EQ(failure([&] { text.convert(str("WANY"), required, &out); }, &message), 20313u);
  // The source format is reported with its namespace, the target by the name the caller gave.
  EXPECT_EQ(message, "No map found to convert from ':conv:W4' to 'WANY'. Current namespace is "
                     "':conv' .");
  EXPECT_EQ(written(out), "ABCD") << "the target keeps its contents";
}

// Several candidates are an error in their own right: the conversion neither takes one of them nor
// falls back to the implicit map. MAP_REQUIRED therefore makes no difference to the code, unlike
// the case without candidates.
TEST_F(Convert, TwoNonUserMapsAreRefusedWithOrWithoutMapRequired) {
  ZemMessage order = record(conv_test::kOrderRecord, "ORDER");
  ZemMessage out;
  std::string message;
  EXPECT_EQ(failure([&] { order.convert(str("orderxml"), ZemMessage::TO_FORMAT, &out); }, &message),
            20007u);
  // rfind from position 0 gives 0 only if the message starts with this text; the rest of the
  // message is left open.
  EXPECT_EQ(message.rfind("More than one conversion map exists to convert from ':conv:ORDER' to '",
                          0),
            0u)
      << message;
  const ZemMsgConvertOptions required(ZemMsgConvertOptions::TO_FORMAT |
                                      ZemMsgConvertOptions::MAP_REQUIRED);
  EXPECT_EQ(failure([&] { order.convert(str("orderxml"), required, &out); }), 20007u);
}

// A standalone document has no stored format to look up maps for, so TO_FORMAT assigns the value
// of its root element: <any>WXYZ</any> gives the four characters of W4. Asking for a map fails in
// both ways, with 20313 for MAP_REQUIRED and 20315 for BY_MAP.
TEST_F(Convert, StandaloneXmlConvertsOnlyThroughItsRootElement) {
  ZemMessage xml = standalone("<any>WXYZ</any>");
  ZemMessage out;
  xml.convert(str("W4"), ZemMessage::TO_FORMAT, &out);
  EXPECT_EQ(written(out), "WXYZ");
  std::string message;
  const ZemMsgConvertOptions required(ZemMsgConvertOptions::TO_FORMAT |
                                      ZemMsgConvertOptions::MAP_REQUIRED);
  EXPECT_EQ(failure([&] { xml.convert(str("W4"), required, &out); }, &message), 20313u);
  EXPECT_EQ(message,
            "Source message is standalone XML and implicit map is prohibited by the "
            "MAP_REQUIRED option.");
  EXPECT_EQ(failure([&] { xml.convert(str("orderToXml"), ZemMessage::BY_MAP, &out); }), 20315u);
  // An unknown map fails at the map cache, before the source is looked at.
  const uint32_t unknown = failure([&] { xml.convert(str("noSuchMap"), ZemMessage::BY_MAP, &out); });
  // The exact code is left open. What counts is that it differs from 20315, which would show that
  // the source had been checked before the map name.
  EXPECT_NE(unknown, 0u);
  EXPECT_NE(unknown, 20315u);
}

// With TO_XML the name is that of the new root element, and the namespace comes from the options.
// The result is a standalone document, hence the empty format name. Its text is only searched for
// the namespace and the value, which leaves prefixes and layout open.
TEST_F(Convert, ToXmlGivesAStandaloneDocumentInTheOptionsNamespace) {
  ZemMessage text = record("ABCD", "W4");
  ZemMessage out;
  ZemMsgConvertOptions options(ZemMsgConvertOptions::TO_XML);
  options.setNsUri(str("urn:conv"));
  text.convert(str("doc"), options, &out);
  EXPECT_EQ(formatOf(out), "");
  EXPECT_EQ(std::string(out.getXmlDocName().getNative()), "uri(urn:conv):doc");
  const std::string xml = written(out);
  EXPECT_NE(xml.find("urn:conv"), std::string::npos) << xml;
  EXPECT_NE(xml.find("ABCD"), std::string::npos) << xml;
}

// The target starts with contents of its own, so that each refused word can be shown to have left
// them there.
TEST_F(Convert, BadOptionWordsFailBeforeAnyWorkAndLeaveTheTargetAlone) {
  ZemMessage text = record("ABCD", "U4");
  ZemMessage out = record("EFGH", "U4");
  for (unsigned word : {3u, 0u, 8u, 9u, 0xCu, 0x102u, 0x12u, 0x22u}) {
    // The options are built inside the call, so 20402 is accepted whether it comes from their
    // constructor or from convert.
    EXPECT_EQ(failure([&] { text.convert(str("U8"), ZemMsgConvertOptions(word), &out); }), 20402u)
        << word;
    EXPECT_EQ(written(out), "EFGH") << word;
  }
}

// The failing map must leave both messages as they were, the source included. The later call names
// no target, so the source message itself takes on the result and its format.
TEST_F(Convert, ANullTargetConvertsInPlaceAndFailuresKeepTheTarget) {
  ZemMessage text = record("ABCD", "U4");
  ZemMessage out = record("EFGH", "U4");
  EXPECT_NE(failure([&] { text.convert(str("failing"), ZemMessage::BY_MAP, &out); }), 0u);
  EXPECT_EQ(written(out), "EFGH");
  EXPECT_EQ(written(text), "ABCD");
  text.convert(str("U8"), ZemMessage::TO_FORMAT);
  EXPECT_EQ(written(text), "ABCD-map");
  EXPECT_EQ(formatOf(text), "U8");
}

// The default-constructed message is refused with 20301 before its root object is asked for.
TEST_F(Convert, AnInvalidMessageIsRefused) {
  ZemMessage invalid;
  ZemMessage out = record("EFGH", "U4");
  EXPECT_EQ(failure([&] { invalid.convert(str("U8"), ZemMessage::TO_FORMAT, &out); }), 20301u);
  EXPECT_EQ(written(out), "EFGH");
}

}  // namespace
