/*
 * Runs the record checks on records built in memory and compares the return code and text of what
 * they raise. The checks report by exception, so run() turns each call into an Outcome, where code
 * 0 and an empty text mean that nothing was raised. Field and message options go through tables of
 * cases; the other records change one local record step by step, so there the order of the
 * statements matters. No handle is opened and the thread's last error is not consulted.
 */
#include "records/opt_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "records/value_checks.h"
#include "testing/hf_test.h"
#include "vobutil/error.h"

namespace {

using zemhf_test::fieldOpt;
using zemhf_test::msgOpt;

// The defaults stand for a check that passed, so passing and failing cases are compared in the
// same way.
struct Outcome {
  uint32_t code = 0;
  std::string detail;
};

// Only VobErrorFull is turned into an Outcome; an exception of another type leaves run() and fails
// the test. The text is copied into the string, as what() may not outlive the handler.
Outcome run(const std::function<void()>& check) {
  try {
    check();
  } catch (const VobErrorFull& error) {
    return {error.getReturnCode(), error.what()};
  }
  return {};
}

// The two allowed values are arguments of the check, not part of the record. A code of 0 goes with
// an empty detail.
struct FieldCase {
  const char* name;
  ZEMFLDOPT opt;
  uint32_t allowedFlags;
  uint32_t allowedProperty;
  uint32_t code;
  const char* detail;
};

// Rows differ from a passing record in as little as possible. In the row "0x20 with 0x40" the
// allowed mask 0x60 covers both bits, so only the rule against the pair can refuse it. The version
// 2 row passes 0xF0 with a mask of 0, which shows that the mask counts from version 3 on.
TEST(FieldOptions, Table) {
  constexpr const char* kOptions = "The ZEMFLDOPT structure has an invalid Options value.";
  const FieldCase cases[] = {
      {"exact v1", fieldOpt(1, ZEMFLDOPT_EXACT), 0, 0, 0, ""},
      {"bad signature", ZEMFLDOPT{1, 1, 0, 0, 0}, 0, 0, 20402,
       "Invalid value of the Signature field."},
      {"version 0", fieldOpt(0, 0), 0, 0, 20402, "Invalid value of the Version field."},
      {"version 4", fieldOpt(4, 0), 0, 0, 20402, "Invalid value of the Version field."},
      {"bits 8-31 in v1", fieldOpt(1, 0x100), 0, 0, 20402, kOptions},
      {"mode 1", fieldOpt(1, 1), 0, 0, 20402, kOptions},
      {"mode 6", fieldOpt(2, 6), 0, 0, 20402, kOptions},
      {"flags unchecked in v2", fieldOpt(2, 0xF0 | ZEMFLDOPT_SEARCH), 0, 0, 0, ""},
      {"flag outside allowed in v3", fieldOpt(3, 0x10), 0x40, 0, 20402, kOptions},
      {"flag allowed in v3", fieldOpt(3, 0x40 | ZEMFLDOPT_UNIQUE), 0x60, 0, 0, ""},
      {"0x20 with 0x40", fieldOpt(3, 0x60), 0x60, 0, 20402, kOptions},
      {"property allowed", fieldOpt(3, 0, 0, 2), 0, 2, 0, ""},
      {"property refused", fieldOpt(3, 0, 0, 1), 0, 2, 20402,
       "Invalid value of the Property field."},
  };
  for (const FieldCase& c : cases) {
    const Outcome outcome =
        run([&] { zemhf::zemMhCheckOpt(&c.opt, c.allowedFlags, c.allowedProperty); });
    EXPECT_EQ(outcome.code, c.code) << c.name;
    EXPECT_EQ(outcome.detail, c.detail) << c.name;
  }
  // The table holds its records by value and so cannot express a missing one.
  EXPECT_EQ(run([] { zemhf::zemMhCheckOpt(static_cast<const ZEMFLDOPT*>(nullptr), 0, 0); }).code,
            0u);
}

struct MessageCase {
  const char* name;
  ZEMMSGOPT opt;
  uint32_t code;
  const char* detail;
};

// Takes the record by value and returns the changed copy, so that a table row can spoil one member
// of a good record inside its initialiser.
ZEMMSGOPT with(ZEMMSGOPT opt, const std::function<void(ZEMMSGOPT&)>& change) {
  change(opt);
  return opt;
}

// The NsUriLen rows leave NsUri null: -1 and 0 agree with a missing string, 3 does not, and -2 is
// no length at all.
TEST(MessageOptions, Table) {
  const MessageCase cases[] = {
      {"standalone", msgOpt(1, 1), 0, ""},
      {"0x4 alone", msgOpt(1, 0x4), 0, ""},
      {"two types", msgOpt(1, 0x3), 20402, "ZemMessage message type is invalid: 3 ."},
      {"bit 12", msgOpt(1, 0x1000), 20402, "The ZEMMSGOPT structure has an invalid Options value."},
      {"bad signature", with(msgOpt(1, 0), [](ZEMMSGOPT& o) { o.Signature = 0; }), 20402,
       "Invalid value of the Signature field."},
      {"version 4", msgOpt(4, 0), 20402, "Invalid value of the Version field."},
      {"NsUriLen -1 without NsUri", with(msgOpt(3, 0), [](ZEMMSGOPT& o) { o.NsUriLen = -1; }), 0,
       ""},
      {"NsUriLen -2", with(msgOpt(3, 0), [](ZEMMSGOPT& o) { o.NsUriLen = -2; }), 20402,
       "Invalid string length of -2"},
      {"NsUriLen 3 without NsUri", with(msgOpt(3, 0), [](ZEMMSGOPT& o) { o.NsUriLen = 3; }), 20402,
       "Non-zero length specified for null string pointer."},
      {"v1 encoding with a byte order",
       with(msgOpt(2, 0),
            [](ZEMMSGOPT& o) {
              // msgOpt sets the encoding to version 2, which has a byte order. Under version 1 the
              // same 3 counts as a reserved argument and gives 20219; the next row keeps version 2
              // and passes.
              o.Encoding.Version = 1;
              o.Encoding.ByteOrder = 3;
            }),
       20219, "Reserved argument must be set to 0."},
      {"v2 encoding with a byte order",
       with(msgOpt(2, 0), [](ZEMMSGOPT& o) { o.Encoding.ByteOrder = 3; }), 0, ""},
      {"reserved word", with(msgOpt(2, 0), [](ZEMMSGOPT& o) { o.Reserved[1] = 1; }), 20219,
       "Reserved argument must be set to 0."},
      // A version-1 record has no encoding: nothing beyond Options is read.
      {"v1 ignores what follows", with(msgOpt(1, 0), [](ZEMMSGOPT& o) { o.Reserved[0] = 9; }), 0,
       ""},
  };
  for (const MessageCase& c : cases) {
    const Outcome outcome = run([&] { zemhf::zemMhCheckOpt(&c.opt); });
    EXPECT_EQ(outcome.code, c.code) << c.name;
    EXPECT_EQ(outcome.detail, c.detail) << c.name;
  }
}

// The same Options can be good for one use and bad for the other, so both bits are tried each way:
// 0x101 passes for parsing and is refused for creating, 0x21 the reverse.
TEST(MessageOptions, ValueForCreateAndParse) {
  EXPECT_EQ(zemhf::getGOptVal(nullptr, true), 0xFFFFFFFFu);
  const ZEMMSGOPT none = msgOpt(1, 0);
  EXPECT_EQ(zemhf::getGOptVal(&none, false), 0xFFFFFFFFu);
  const ZEMMSGOPT preserve = msgOpt(1, ZEMMSGOPT_PRESERVE_XML_SPACES | 1);
  EXPECT_EQ(zemhf::getGOptVal(&preserve, false), 0x101u);
  EXPECT_EQ(run([&] { zemhf::getGOptVal(&preserve, true); }).code, 20402u);
  const ZEMMSGOPT bit20 = msgOpt(1, 0x21);
  EXPECT_EQ(zemhf::getGOptVal(&bit20, true), 0x21u);
  EXPECT_EQ(run([&] { zemhf::getGOptVal(&bit20, false); }).detail,
            "The ZEMMSGOPT structure has an invalid Options value.");
}

// One record is rebuilt between the steps so that a single member is at fault each time: Options 4
// after 3 has passed, then version 3 with Options 0.
TEST(OtherOptions, WriteOutAndInitialisation) {
  ZEMEXTOPT ext{ZEMEXTOPT_SIGNATURE, 1, 3, {}, {0, 0}};
  EXPECT_EQ(zemhf::getExOptVal(&ext), 3u);
  EXPECT_EQ(zemhf::getExOptVal(nullptr), 0u);
  ext.Options = 4;
  EXPECT_EQ(run([&] { zemhf::getExOptVal(&ext); }).detail,
            "The ZEMEXTOPT structure has an invalid Options value.");
  ext = ZEMEXTOPT{ZEMEXTOPT_SIGNATURE, 3, 0, {}, {0, 0}};
  EXPECT_EQ(run([&] { zemhf::getExOptVal(&ext); }).detail, "Invalid value of the Version field.");
  // Version 2 brings the members after Options into the check. This record, with 7 in its last
  // reserved word, ends in 20219 instead of 20402.
  ext = ZEMEXTOPT{ZEMEXTOPT_SIGNATURE, 2, 0, {}, {0, 7}};
  EXPECT_EQ(run([&] { zemhf::getExOptVal(&ext); }).code, 20219u);

  ZEMINITOPT init{ZEMINITOPT_SIGNATURE, 1, 2};
  EXPECT_EQ(run([&] { zemhf::zemMhCheckOpt(&init); }).detail,
            "The ZEMINITOPT structure has an invalid Options value.");
  init = ZEMINITOPT{ZEMINITOPT_SIGNATURE, 2, 0};
  EXPECT_EQ(run([&] { zemhf::zemMhCheckOpt(&init); }).detail,
            "Invalid value of the Version field.");
}

// The record's signature stays 0, so extractEncoding is shown to work without it. Under version 1
// the byte order 3 is left out and the default stays; under version 2 the same 3 becomes
// BYTEORDER_BE.
TEST(Encoding, CodePageAndByteOrder) {
  ZEMENC record{};
  record.Version = 1;
  std::memset(record.CodePage, 'A', sizeof record.CodePage);  // all 64 bytes, no NUL
  record.ByteOrder = 3;
  ZemEncoding encoding;
  zemhf::extractEncoding(encoding, record);
  EXPECT_EQ(std::string(encoding.getCodePage()), std::string(64, 'A'));
  EXPECT_EQ(encoding.getByteOrder(), ZemEncoding::BYTEORDER_DEFAULT);
  record.Version = 2;
  // This writes six bytes with the NUL, and 58 of the 'A's remain behind it. The code page must
  // end at the NUL here, and at 64 bytes above, where there is none.
  std::strcpy(record.CodePage, "UTF-8");
  zemhf::extractEncoding(encoding, record);
  EXPECT_STREQ(encoding.getCodePage(), "UTF-8");
  EXPECT_EQ(encoding.getByteOrder(), ZemEncoding::BYTEORDER_BE);
}

// The casts on null choose among the zemMhCheckValue overloads; a bare nullptr would be ambiguous.
TEST(ValueRecords, NullSignatureAndVersion) {
  ZEMDATE date{};
  EXPECT_EQ(run([] { zemhf::zemMhCheckValue(static_cast<const ZEMDATE*>(nullptr)); }).detail,
            "Value is NULL.");
  EXPECT_EQ(run([&] { zemhf::zemMhCheckValue(&date); }).code, 20210u);
  date.Signature = ZEMDATE_SIGNATURE;
  date.Version = 3;
  EXPECT_EQ(run([&] { zemhf::zemMhCheckValue(&date); }).detail,
            "Invalid value of the Version field.");
  date.Version = 2;
  // The date is still all zeros behind its head and passes, because the check looks at no member
  // beyond the version.
  EXPECT_EQ(run([&] { zemhf::zemMhCheckValue(&date); }).code, 0u);
  ZEMQNAME qname{};
  qname.Signature = ZEMQNAME_SIGNATURE;
  qname.Version = 2;
  EXPECT_EQ(run([&] { zemhf::zemMhCheckValue(&qname); }).code, 20218u);
  ZEMDURATION duration{};
  EXPECT_EQ(run([&] { zemhf::zemMhCheckValue(&duration); }).code, 20217u);
  EXPECT_EQ(run([] { zemhf::zemMhCheckValue(static_cast<const ZEMMSGINFO*>(nullptr)); }).code,
            20409u);
  ZEMFIELDINFO info{};
  info.Signature = ZEMFIELDINFO_SIGNATURE;
  info.Version = 4;
  EXPECT_EQ(run([&] { zemhf::zemMhCheckValue(&info); }).code, 20408u);
  ZEMARRAYVALUE array{};
  EXPECT_EQ(run([&] { zemhf::zemMhCheckValue(&array); }).detail,
            "Invalid value of the Signature field.");
}

}  // namespace
