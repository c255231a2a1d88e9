/*
 * Checks the option records through tables of raw words, comparing exact error texts and flag
 * values. Creation and writing records are reached through ZemOptAccess, conversion ones through
 * getImpl(), so no message has to be built. A final test covers copying of the public class.
 */
#include <gtest/gtest.h>

#include <string>

#include "options/opt_impls.h"
#include "testing/typed_message.h"
#include "vela_test/self_assign.h"
#include "zemphf/zem_mh_convert_opt_impl.h"
#include "zemphf/zem_msg_options.h"

namespace {

using zemphf_test::codeOf;

// Returns the error text of check(), or an empty string when it passes, so one table can hold both
// outcomes. The cast lets the table supply byte orders outside the valid range, such as 4 and -1.
std::string createError(unsigned word, int byteOrder = 0) {
  ZemMsgCreateOptions options(word);
  options.getEncoding().setByteOrder(static_cast<ZemEncoding::ByteOrder>(byteOrder));
  std::string detail;
  if (codeOf([&] { ZemOptAccess::impl(options).check(); }, &detail) == 0) return "";
  return detail;
}

// Two rows pin the order of the checks: 0x1003 has both a bad type and an unknown bit and must
// report the type, while 0x1010 has the valid type 0x10 and so reaches the unknown bit 0x1000.
TEST(CreateOptionsTest, CheckTable) {
  const struct {
    unsigned word;
    int byteOrder;
    const char* error;
  } cases[] = {
      {0, 0, "ZemMessage message type is invalid: 0 ."},
      {0x3, 0, "ZemMessage message type is invalid: 3 ."},
      {0x18, 0, "ZemMessage message type is invalid: 24 ."},
      {0x5, 0, ""},
      {0x1010, 0, "Unknown message creation option specified."},
      {0x1003, 0, "ZemMessage message type is invalid: 3 ."},
      {0xFE4 | 0x8, 0, ""},
      {0x1, 4, "Byte order is invalid: 4 ."},
      {0x1, -1, "Byte order is invalid: -1 ."},
      {0x2, 3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(createError(c.word, c.byteOrder), c.error) << c.word;
}

// In 0x448, type 8 gives 0xC00, 0x40 gives 0x01 and 0x400 gives 0x1000, together 0x1C01. In 0x88C,
// bits 0x4 and 0x800 are legal but add no flag, leaving 0xC00 | 0x10.
TEST(CreateOptionsTest, FlagsOfTheWord) {
  const struct {
    unsigned word;
    uint32_t flags;
  } cases[] = {{0x448, 0x1C01}, {0x101, 0x440}, {0x10, 0}, {0x22, 0x808}, {0x88C, 0xC10}};
  for (const auto& c : cases)
    EXPECT_EQ(ZemOptAccess::impl(ZemMsgCreateOptions(c.word)).getDcFlags(), c.flags) << c.word;
}

TEST(WriteOptionsTest, OnlyNoMargins) {
  for (unsigned word : {0u, 2u}) {
    EXPECT_EQ(codeOf([&] { ZemOptAccess::impl(ZemMsgWriteOptions(word)).check(); }), 0u);
  }
  for (unsigned word : {1u, 4u}) {
    std::string detail;
    EXPECT_EQ(codeOf([&] { ZemOptAccess::impl(ZemMsgWriteOptions(word)).check(); }, &detail),
              20402u);
    EXPECT_EQ(detail, "Unknown message extraction option specified.");
  }
}

TEST(ConvertOptionsTest, CheckAndFlags) {
  const struct {
    unsigned word;
    const char* error;
  } cases[] = {{0xA, ""},
               {0x9, "Unknown message conversion option specified."},
               {0x3, "ZemMessage conversion option is invalid: 3 ."},
               {0x101, "Unknown message conversion option specified."}};
  for (const auto& c : cases) {
    // Must be fresh for each row: the accepted word 0xA is recognised by this text staying empty.
    std::string detail;
    codeOf([&] { ZemMsgConvertOptions(c.word).getImpl().check(); }, &detail);
    EXPECT_EQ(detail, c.error) << c.word;
  }
  EXPECT_EQ(ZemMsgConvertOptions(0x6C2).getImpl().getDcFlags(), 0x1211u);
}

TEST(OptionsTest, CopiesAreIndependent) {
  ZemMsgCreateOptions source(0x1);
  source.setNsUri(ZemStr(u"urn:\u4e2d", ZemStr::MEASURE));
  ZemMsgCreateOptions copy(source);
  // Changed after the copy was taken; if the two shared a record, the copy would read 0x2 below.
  source.setOptions(0x2);
  vela_test::assignToItself(source);
  EXPECT_EQ(copy.getOptions(), 0x1u);
  EXPECT_TRUE(copy.getNsUri() == u"urn:\u4e2d");
  EXPECT_TRUE(ZemMsgCreateOptions().getNsUri().isEmpty());
}

}  // namespace
