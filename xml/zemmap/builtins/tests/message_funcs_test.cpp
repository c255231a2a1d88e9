// "parseString", "parseBinary" and "convert" over record formats stored in
// a real repository.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/format_conv_func.h"
#include "builtins/parse_funcs.h"
#include "builtins/tests/builtin_test_support.h"
#include "builtins/tests/test_repository.h"
#include "vobcore/stanza/stanza_dir.h"
#include "zemdata/array.h"

namespace {

using zemmap_test::RepositoryContext;

// Every expression runs through `run`, which gives back the result as text, or a text starting
// with "compile: " or "run: " that tells at which stage it failed. The stored formats are shared
// by the whole suite, so a test may read them but should not replace them.
class MessageFuncs : public BuiltinCall {
 protected:
  static void SetUpTestSuite() {
    VobStanzaDirImpl dir(nullptr, "", zemmap_test::directoryUrl());
    zemmap_test::storeFormat(dir, u"ID4", u"<String width=\"4\"/>");
    zemmap_test::storeFormat(dir, u"TXT8", u"<String width=\"8\"/>");
    zemmap_test::storeDictionary(dir, "NotAFormat", {u"A=1"});
    // Comes after the definitions are stored, so a format name bound while a call runs is looked
    // up in this directory.
    zemmap_test::useDirectoryForRuntimeBinds();
  }
  // The cache is process-wide; dropping it keeps this suite's formats from later suites in the
  // same process.
  static void TearDownTestSuite() { zemDelMapCache(); }

  std::string run(const char16_t* text) {
    // A test runs several expressions in a row, so an error left by an earlier one is cleared
    // first.
    rc.setOk();
    RepositoryContext context;
    return runText(context, text);
  }
  static bool contains(const std::string& text, const char* part) {
    // `find` gives npos when the part is absent; a match at position 0 counts as found.
    return text.find(part) != std::string::npos;
  }
};

TEST_F(MessageFuncs, ParseStringGivesAMessageOfTheFormat) {
  EXPECT_EQ(run(u"String(parseString(\"abcd\", \"ID4\"))"), "abcd");
  // A name relative to the context's namespace and an absolute one.
  EXPECT_EQ(run(u"String(parseString(\"wxyz\", \":msg:ID4\"))"), "wxyz");
  // The format name is a literal and binds without error; it is the eight characters against a
  // width of 4 that fail, and so the error belongs to the run.
  const std::string tooLong = run(u"parseString(\"abcdefgh\", \"ID4\")");
  // `rfind` with position 0 can match just at the start, which makes this a test for the prefix.
  EXPECT_EQ(tooLong.rfind("run: ", 0), 0u) << tooLong;
}

TEST_F(MessageFuncs, ParseBinaryWithCodePageAndByteOrder) {
  // With no code page given, the bytes 61 to 64 are read as the letters a to d.
  EXPECT_EQ(run(u"String(parseBinary(binary(\"61626364\", \"HEX\"), \"ID4\"))"), "abcd");
  // The leading FF FE marks little-endian data, so 61 00 is read as "a" without a byte order
  // argument, and the mark does not become part of the message.
  EXPECT_EQ(
      run(u"String(parseBinary(binary(\"fffe6100620063006400\", \"HEX\"), \"ID4\", \"UTF-16\"))"),
      "abcd");
  // The code page is the data's, not the definition's.
  EXPECT_EQ(run(u"String(parseBinary(binary(\"81828384\", \"HEX\"), \"ID4\", \"IBM037\", "
                u"\"BYTEORDER_DEFAULT\"))"),
            "abcd");
  // The same characters without a mark: here the order comes from the argument alone.
  EXPECT_EQ(run(u"String(parseBinary(binary(\"6100620063006400\", \"HEX\"), \"ID4\", \"UTF-16\", "
                u"\"BYTEORDER_LE\"))"),
            "abcd");
  // "LE" is a plausible short form but no accepted name. The message is searched for with its line
  // breaks, so it must stand on a line of its own.
  const std::string order =
      run(u"parseBinary(binary(\"61626364\", \"HEX\"), \"ID4\", \"UTF-16\", \"LE\")");
  EXPECT_TRUE(contains(order, "\nWrong byteorder parameter: LE.\n")) << order;
}

// A literal name is looked up while the call is being bound, so the failure comes from the
// compiler, before any text is parsed.
TEST_F(MessageFuncs, UnknownFormatsAndOtherObjectsFailTheCompile) {
  const std::string missing = run(u"parseString(\"abcd\", \"NOPE\")");
  EXPECT_EQ(missing.rfind("compile: ", 0), 0u) << missing;
  EXPECT_TRUE(contains(missing, "NOPE")) << missing;
  const std::string other = run(u"convert(\"Dictionary\", \"abcd\")");
  EXPECT_EQ(other.rfind("compile: ", 0), 0u) << other;
}

TEST_F(MessageFuncs, ConvertMakesANewMessageOfTheFormat) {
  // The source is itself a message, of width 4; its four characters come back from the eight-wide
  // format without visible padding.
  EXPECT_EQ(run(u"String(convert(\"TXT8\", parseString(\"abcd\", \"ID4\")))"), "abcd");
  EXPECT_EQ(run(u"String(convert(\"ID4\", \"wxyz\"))"), "wxyz");
  // A name that is no literal binds when the call runs.
  EXPECT_EQ(run(u"String(convert(\"ID\" + \"4\", \"wxyz\"))"), "wxyz");
}

TEST_F(MessageFuncs, FormatStringWritesARecordMessage) {
  EXPECT_EQ(run(u"formatString(parseString(\"abcd\", \"ID4\"))"), "abcd");
  // The letters a to d are 81 to 84 in IBM037, which the outer `string` call prints as hex digits.
  EXPECT_EQ(run(u"string(formatBinary(convert(\"ID4\", \"abcd\"), \"IBM037\"), \"HEX\")"),
            "81828384");
}

// A record message written as UTF-16 in either byte order: the mark and
// every character in the order asked for.
TEST_F(MessageFuncs, FormatBinaryWritesUtf16InTheByteOrderAskedFor) {
  EXPECT_EQ(run(u"string(formatBinary(convert(\"ID4\", \"abcd\"), \"UTF-16\", \"BYTEORDER_BE\"), "
                u"\"HEX\")"),
            "FEFF0061006200630064");
  EXPECT_EQ(run(u"string(formatBinary(convert(\"ID4\", \"abcd\"), \"UTF-16\", \"BYTEORDER_LE\"), "
                u"\"HEX\")"),
            "FFFE6100620063006400");
}

TEST_F(MessageFuncs, ConvertOfAnArrayGivesOneMessagePerElement) {
  ZemMpFunction* convert = registry().findFunction(rc, VobUniString(u"convert"), false, false);
  ASSERT_NE(convert, nullptr);
  ZemDcRef<ZemDcObjectArray> values = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  values->setAt(rc, 0, zemTestString(u"aaaa"), 0);
  values->setAt(rc, 1, zemTestString(u"bbbb"), 0);
  // The call is made directly on values, with no expression text and no RepositoryContext from
  // `run`.
  ZemDcObjectRef result = call("convert", {zemTestString(u"ID4"), values});
  ASSERT_TRUE(result) << failure();
  ZemDcRef<ZemDcArray> messages(rc, result);
  ASSERT_TRUE(messages);
  ASSERT_EQ(messages->getLen(), 2u);
  // Element 1 is checked, not just element 0, to show that order is kept and that each value got
  // its own message.
  EXPECT_EQ(zemTestText(messages->getAt(rc, 1, 0)), "bbbb");
  // A plain string would pass the text comparison too; the cast to a field shows that the element
  // really is a message.
  EXPECT_TRUE(messages->getAt(rc, 0, 0)->canCast(ZEMDC_FIELD));
}

}  // namespace
