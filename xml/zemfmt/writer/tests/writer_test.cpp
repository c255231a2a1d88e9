// The writer and the encoding scope of a run: byte orders, code pages from
// the caller or the definition, and what the scope puts back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../items/tests/record_fixture.h"
#include "vobutil/return_codes.h"
#include "zemfmt/encoding_raw_helper.h"
#include "zemfmt/formatter.h"
#include "zemutil/return_codes.h"

using namespace zemtest;
using ::testing::StartsWith;

namespace {

// One row of the byte order test. encodingGiven separates a null encoding pointer from a default
// encoding that is passed, which the third and fourth rows compare.
struct Ordered {
  const char* name;
  ZemEncoding encoding;
  bool encodingGiven;
  VobByteOrder::Type defOrder;
  std::string expected;
};

TEST(Writer, NumbersFollowTheCallersOrderElseTheDefinitionsAndTheScopeRestoresIt) {
  // The first two rows give the definition the opposite order to the caller's, so only the
  // caller's choice can produce the expected bytes: 0x1234 is 12 34 in big endian and 34 12 in
  // little endian. The last row passes an encoding that sets no order, and the definition's big
  // endian still applies.
  const Ordered cases[] = {
      {"encoding big", ZemEncoding(nullptr, ZemEncoding::BYTEORDER_BE), true,
       VobByteOrder::LITTLE_ENDIAN_ORDER, "\x12\x34"},
      {"encoding little", ZemEncoding(nullptr, ZemEncoding::BYTEORDER_LE), true,
       VobByteOrder::BIG_ENDIAN_ORDER, "\x34\x12"},
      {"definition big", ZemEncoding(), false, VobByteOrder::BIG_ENDIAN_ORDER, "\x12\x34"},
      {"default encoding", ZemEncoding(), true, VobByteOrder::BIG_ENDIAN_ORDER, "\x12\x34"},
  };
  for (const Ordered& c : cases) {
    Defs defs;
    auto& def = defs.string(VobRange(1));
    def.setByteOrder(VobTypeHolder<VobByteOrder>(VobByteOrder(c.defOrder)));
    ZemDataBuffer out;
    ZemFormatter formatter(out, VobFastHeapRef(), VobFastHeapRef());
    // The address is kept, not a copy, so the check below shows that the very same converter is
    // back.
    const ZemNls* before = &formatter.getRawContext().getNls();
    {
      // The inner block ends the scope before the checks, which look at what its destructor
      // restored.
      ZemEncodingRawHelper scope(formatter, Defs::handle(def),
                                 c.encodingGiven ? &c.encoding : nullptr);
      formatter.getWriter().writeUInt16(0x1234);
    }
    EXPECT_EQ(text(out), c.expected) << c.name;
    EXPECT_EQ(formatter.getRawContext().getByteOrder(), VobByteOrder::getNative()) << c.name;
    EXPECT_EQ(&formatter.getRawContext().getNls(), before) << c.name;
  }
  ZemDataBuffer out;
  ZemFormatter formatter(out, VobFastHeapRef(), VobFastHeapRef());
  ZemWriter& writer = formatter.getWriter();
  // Here the order is set directly, with no scope. The values take 1 + 4 + 8 = 13 bytes and must
  // follow each other without padding, so the output counts from 01 to 0D.
  formatter.getRawContext().setByteOrder(VobByteOrder::BIG_ENDIAN_ORDER);
  writer.writeUInt8(0x01);
  writer.writeUInt32(0x02030405);
  writer.writeUInt64(0x060708090A0B0C0DULL);
  EXPECT_EQ(text(out), "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D");
}

TEST(Writer, TheDefinitionsCodePageConvertsTextBothWays) {
  Defs defs;
  auto& def = defs.string(VobRange(2));
  // In this EBCDIC page A is C1 and B is C2, so bytes left unconverted would fail in either
  // direction.
  def.setCodepage(VobTypeHolder<VobCodepage>(VobCodepage(u"IBM-037")));
  EXPECT_EQ(format(treeWith(Defs::handle(def), u"AB")), "\xC1\xC2");
  EXPECT_EQ(stringOf(parse(Defs::handle(def), "\xC1\xC2")), u"AB");
  // The caller's encoding wins over the definition's page.
  EXPECT_EQ(format(treeWith(Defs::handle(def), u"AB"), ZemEncoding("windows-1252")), "AB");
}

struct BadPage {
  const char* page;
  int nlsCode;
};

TEST(Writer, ACodePageThatCannotServeIsReported) {
  // Each page fails with its own converter code, and the expected message is taken from ZemNls
  // itself. StartsWith leaves room for details that the raw error adds after it.
  const BadPage cases[] = {{"x-no-such-page", 29}, {"UTF-8", 28}};
  for (const BadPage& c : cases) {
    EXPECT_EQ(ZemNls(c.page).getError().getCode(), c.nlsCode) << c.page;
    const std::string expected = ZemNls(c.page).getError().getString();
    Defs defs;
    auto& def = defs.string(VobRange(2));
    // Widening char by char to UTF-16 is enough because the page names are plain ASCII.
    def.setCodepage(VobTypeHolder<VobCodepage>(
        VobCodepage(std::u16string(c.page, c.page + std::strlen(c.page)))));
    uint32_t code = 0;
    EXPECT_THAT(errorOf([&] { format(treeWith(Defs::handle(def), u"AB")); }, &code),
                StartsWith(expected))
        << c.page;
    // The same bad page gives different codes: formatting reports a format error, while parsing
    // meets the refusal of the definition as an invalid object.
    EXPECT_EQ(code, ZEMRC_FORMAT_ERROR) << c.page;
    // The format is refused when it is cached, before any parse.
    EXPECT_THAT(errorOf([&] { parse(Defs::handle(def), "AB"); }, &code), StartsWith(expected))
        << c.page;
    EXPECT_EQ(code, VOBRC_INVALID_OBJECT) << c.page;
  }
}

TEST(Writer, AMachinePageDefinitionKeepsTheMachineConverter) {
  Defs defs;
  auto& def = defs.string(VobRange(1));
  def.setCodepage(VobTypeHolder<VobCodepage>(VobCodepage()));
  ZemDataBuffer out;
  ZemFormatter formatter(out, VobFastHeapRef(), VobFastHeapRef());
  const ZemNls* machine = &formatter.getRawContext().getNls();
  // The page is set on the definition but is the default one, so the scope must leave the current
  // converter in place. Equal addresses prove that it was not replaced by an equivalent one.
  ZemEncodingRawHelper scope(formatter, Defs::handle(def), nullptr);
  EXPECT_EQ(&formatter.getRawContext().getNls(), machine);
}

}  // namespace
