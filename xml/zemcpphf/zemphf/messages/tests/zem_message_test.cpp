// Messages through the real data-core facade: the record-format library
// loaded by name with a stored definition, and standalone XML.
#include "zemphf/zem_message.h"
#include "vela_test/self_assign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "messages/tests/record_directory.h"
#include "testing/typed_message.h"
#include "vobutil/error.h"
#include "zemphf/zem_mh_field_impl.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace {

using zemphf_test::text;
using zemphf_test::u8;

using zemphf_test::codeOf;

// Built from the data length, not up to a NUL, so that UTF-16 output with its zero bytes compares
// whole.
std::string bytes(const ZemDataBuffer& buffer) {
  return std::string(buffer.getBuffer(), buffer.getDataLen());
}

// The format name stays empty because STANDALONE refuses any other; the encoding is stated as
// UTF-8 for every text parsed this way.
ZemMessage xml(const std::string& data) {
  return ZemMessage(data.data(), static_cast<unsigned>(data.size()), ZemStr(),
                    ZemMessage::STANDALONE, ZemEncoding("UTF-8"));
}

// Tests that need the stored record definitions, or share a program with those that do, run on
// this fixture; the directory must exist before the first message looks up a format.
class MessageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    try {
      zemphf_test::makeRecordDirectory();
    } catch (const VobError& error) {
      // Reports the error's own text, which an escaping exception might not show.
      FAIL() << "directory: " << error.getErrorMessage();
    }
  }
};

TEST_F(MessageTest, RecordParsedChangedAndWritten) {
  const std::string data = "AB7D";
  const ZemMessage msg(data.data(), 4, u8("ID"),
                       ZemMsgCreateOptions(ZemMsgCreateOptions::FORMAT_NAME));
  EXPECT_EQ(text(msg.getFormatName()), "ID");
  EXPECT_TRUE(msg.getXmlDocName().isEmpty());
  // "ID" is a single string and no group, so the message itself is the field: its text is the
  // whole record, and set replaces all four characters.
  EXPECT_EQ(text(msg), "AB7D");
  EXPECT_EQ(msg.getType(), ZemField::TYPE_STRING);
  EXPECT_TRUE(msg.isRoot());
  msg.set(u8("WXYZ"));
  ZemDataBuffer out;
  msg.write(out);
  EXPECT_EQ(bytes(out), "WXYZ");
  // Copying a message clones its data, so the change to the copy must not show in msg.
  const ZemMessage copy = msg;
  copy.set(u8("QRST"));
  EXPECT_EQ(text(msg), "WXYZ");
  EXPECT_EQ(text(copy), "QRST");
  std::string detail;
  // The copy was taken after msg had written, yet it starts without a last encoding; msg keeps its
  // own.
  EXPECT_EQ(codeOf([&] { copy.getLastEncoding(); }, &detail), 20702u);
  EXPECT_EQ(detail, "No write was performed.");
  EXPECT_EQ(codeOf([&] { msg.getLastEncoding(); }), 0u);
}

// A record without a code page is read and written in the native record
// page, its numbers in the machine's order: that is what the parse and the
// write report, for the written buffer too.
TEST_F(MessageTest, ARecordReportsTheEncodingItWasReadAndWrittenIn) {
  const ZemMessage msg("AB7D", 4, u8("ID"), ZemMsgCreateOptions(ZemMsgCreateOptions::FORMAT_NAME));
  EXPECT_STREQ(msg.getLastEncoding().getCodePage(), "windows-1252");
  EXPECT_EQ(msg.getLastEncoding().getByteOrder(), ZemEncoding::BYTEORDER_LE);
  ZemDataBuffer out;
  msg.write(out);
  EXPECT_STREQ(out.getEncoding().getCodePage(), "windows-1252");
  EXPECT_STREQ(msg.getLastEncoding().getCodePage(), "windows-1252");
  EXPECT_EQ(msg.getLastEncoding().getByteOrder(), ZemEncoding::BYTEORDER_LE);
  ZemDataBuffer wide;
  msg.write(wide, ZemEncoding("UTF-16BE"));
  EXPECT_STREQ(msg.getLastEncoding().getCodePage(), "UTF-16");
  EXPECT_EQ(msg.getLastEncoding().getByteOrder(), ZemEncoding::BYTEORDER_BE);
  // Ten bytes: the big-endian mark FE FF and four units of two bytes. The length is given because
  // the text contains zero bytes, and the literal is split before the 7 because "\07" would be
  // read as one octal escape.
  EXPECT_EQ(bytes(wide), std::string("\xFE\xFF\0A\0B\0"
                                     "7\0D",
                                     10));
}

TEST_F(MessageTest, RecordFailuresComeFromTheDataCore) {
  // Two bytes are too few for the four-character string, and the next line names a format that is
  // not stored. Only failure is checked, not a particular code.
  EXPECT_NE(codeOf([] { ZemMessage("AB", 2, u8("ID"), ZemMsgCreateOptions(0x10)); }), 0u);
  EXPECT_NE(codeOf([] { ZemMessage("ABCD", 4, u8("nothere"), ZemMsgCreateOptions(0x10)); }), 0u);
  const ZemMessage created(u8("ID"), ZemMessage::MDR);
  EXPECT_TRUE(created.isEmpty());
  created.set(u8("ABCD"));
  ZemDataBuffer out;
  created.write(out);
  EXPECT_EQ(bytes(out), "ABCD");
}

// A table of a fixed count refuses a longer length at the call; one of a
// variable count takes it as before (its write checks it).
TEST_F(MessageTest, AFixedCountTableRefusesALongerLengthAtTheCall) {
  // Each element takes four bytes, so twelve bytes are three elements and eight are two. The last
  // column is the length expected after the call: a refused 4 leaves TRIO at 3, while UPTO3 takes
  // 4 although its maximum is 3. 0xFFFFFFFF covers the largest length an unsigned can ask for.
  const struct {
    const char* format;
    const char* data;
    unsigned length;
    uint32_t code;
    unsigned after;
  } cases[] = {
      {"TRIO", "AAAABBBBCCCC", 4, 20203, 3}, {"TRIO", "AAAABBBBCCCC", 0xFFFFFFFFu, 20203, 3},
      {"TRIO", "AAAABBBBCCCC", 3, 0, 3},     {"TRIO", "AAAABBBBCCCC", 0, 0, 0},
      {"UPTO3", "AAAABBBB", 4, 0, 4},        {"UPTO3", "AAAABBBB", 3, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.length));
    const std::string data = c.data;
    const ZemMessage msg(data.data(), static_cast<unsigned>(data.size()), u8(c.format),
                         ZemMsgCreateOptions(ZemMsgCreateOptions::FORMAT_NAME));
    const ZemField table = msg.getField(u8("id"));
    std::string detail;
    EXPECT_EQ(codeOf([&] { table.setArrayLen(c.length); }, &detail), c.code);
    EXPECT_EQ(table.getArrayLen(), c.after);
    if (c.code != 0) {
      // rfind with position 0 matches only at the start, so this is a prefix test; the field path
      // follows the text.
      EXPECT_EQ(detail.rfind("Array length is out of range: " + std::to_string(c.length), 0), 0u)
          << detail;
      EXPECT_NE(detail.find("\nField: "), std::string::npos) << detail;
      ZemDataBuffer out;
      // A refused length must leave no trace: the message still writes exactly the bytes it was
      // parsed from.
      msg.write(out);
      EXPECT_EQ(bytes(out), data);
    }
  }
}

// An element past the most a table holds is refused when it is asked for,
// not left to make the whole message unwritable; elements within the
// table's count, or within a length set before, are reached.
TEST_F(MessageTest, ATableRefusesAnElementPastItsMostAtTheCall) {
  // UPTO3 starts with two elements, so index 2 is a new third one and is allowed, while 3 is past
  // the maximum. Once the length has been set to 4, index 3 is within it and only 4 is refused.
  const struct {
    const char* format;
    const char* data;
    unsigned length;  // set first when not 0
    unsigned index;
    uint32_t code;
  } cases[] = {
      {"TRIO", "AAAABBBBCCCC", 0, 2, 0},     {"TRIO", "AAAABBBBCCCC", 0, 3, 20203},
      {"TRIO", "AAAABBBBCCCC", 0, 7, 20203}, {"UPTO3", "AAAABBBB", 0, 2, 0},
      {"UPTO3", "AAAABBBB", 0, 3, 20203},    {"UPTO3", "AAAABBBB", 4, 3, 0},
      {"UPTO3", "AAAABBBB", 4, 4, 20203},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " [" + std::to_string(c.index) + "]");
    const std::string data = c.data;
    const ZemMessage msg(data.data(), static_cast<unsigned>(data.size()), u8(c.format),
                         ZemMsgCreateOptions(ZemMsgCreateOptions::FORMAT_NAME));
    const ZemField table = msg.getField(u8("id"));
    if (c.length != 0) table.setArrayLen(c.length);
    // Taken after the optional setArrayLen, so it is the length that a refused access must
    // preserve.
    const unsigned before = table.getArrayLen();
    // By position and by a path with the index, from the table's group.
    const std::string path = "id[" + std::to_string(c.index) + "]";
    std::string byPath;
    // Lookup and set stand in one call, so the code is the same whichever of the two raises it.
    EXPECT_EQ(codeOf([&] { msg.getField(u8(path.c_str())).set(u8("ZZZZ")); }, &byPath), c.code)
        << path;
    if (c.code != 0) {
      // Past the most by more than one the data core refuses the path itself.
      EXPECT_EQ(byPath.rfind("Invalid array index: " + std::to_string(c.index) + ".", 0), 0u)
          << byPath;
      EXPECT_EQ(table.getArrayLen(), before);
    }
    std::string detail;
    EXPECT_EQ(codeOf([&] { table.at(c.index).set(u8("ZZZZ")); }, &detail), c.code);
    // Accepted rows stop here because "ZZZZ" is now in the table; the checks below compare with
    // the original data.
    if (c.code == 0) continue;
    EXPECT_EQ(detail.rfind("Invalid array index: " + std::to_string(c.index) +
                               ". The array holds at most 3 elements.",
                           0),
              0u)
        << detail;
    EXPECT_NE(detail.find("\nField: id"), std::string::npos) << detail;
    EXPECT_EQ(table.getArrayLen(), before);
    ZemDataBuffer out;
    // In the last UPTO3 row the length was raised to 4 but nothing was stored, and the eight
    // parsed bytes are still all that is expected.
    msg.write(out);
    EXPECT_EQ(bytes(out), data) << "the message stays writable";
  }
}

TEST_F(MessageTest, XmlParsedChangedAndWritten) {
  const ZemMessage msg = xml("<a><b>x</b></a>");
  // The document name and the message's own field name agree because the field part of an XML
  // message is its root element.
  EXPECT_EQ(text(msg.getXmlDocName()), "a");
  EXPECT_TRUE(msg.getFormatName().isEmpty());
  EXPECT_EQ(text(msg.getName()), "a");
  msg.getField(u8("b")).set(u8("y"));
  ZemDataBuffer out;
  msg.write(out, ZemMsgWriteOptions(ZemMsgWriteOptions::NO_MARGINS));
  // Searched for rather than compared whole, so text ahead of the root element does not matter.
  EXPECT_NE(bytes(out).find("<a><b>y</b></a>"), std::string::npos) << bytes(out);
  ZemDataBuffer plain;
  // Writing without options must give the same bytes as writing with an option word of 0.
  msg.write(plain);
  ZemDataBuffer zero;
  msg.write(zero, ZemMsgWriteOptions(0));
  EXPECT_EQ(bytes(plain), bytes(zero));
  EXPECT_STREQ(msg.getLastEncoding().getCodePage(), zero.getEncoding().getCodePage());
}

TEST_F(MessageTest, FieldReadBeforeACopyReadsTheCopiedValue) {
  const ZemMessage msg = xml("<order><id>7</id><note>n</note></order>");
  const ZemField note = msg.getField(u8("note"));
  // This read has to come before the copy: it gives the handle a chance to hold on to "n", which
  // would show as a stale value after the set below.
  ASSERT_EQ(text(note), "n");
  note.set(msg.getField(u8("id")));
  EXPECT_EQ(text(note), "7");
  // A newly fetched handle must agree with the old one, and the written text below shows that the
  // message itself changed.
  EXPECT_EQ(text(msg.getField(u8("note"))), "7");
  ZemDataBuffer out;
  msg.write(out, ZemMsgWriteOptions(ZemMsgWriteOptions::NO_MARGINS));
  EXPECT_NE(bytes(out).find("<note>7</note>"), std::string::npos) << bytes(out);
  // A second copy over a value read again.
  note.set(u8("m"));
  ASSERT_EQ(text(note), "m");
  // Here the value being replaced came from a string set and was read again, which is a different
  // starting state from the parsed one above.
  note.set(msg.getField(u8("id")));
  EXPECT_EQ(text(note), "7");
}

TEST_F(MessageTest, EncodingsOfParseAndWrite) {
  std::string data = "<a>\xC3\xA9</a>";
  ZemDataBuffer buffer(data.data(), static_cast<uint32_t>(data.size()));
  buffer.setEncoding(ZemEncoding("UTF-8"));
  // No encoding is passed here; the parser takes the one set on the buffer. The two bytes C3 A9
  // are a single character in UTF-8.
  const ZemMessage msg(buffer, ZemMessage::STANDALONE);
  EXPECT_EQ(text(msg), "\xC3\xA9");
  EXPECT_STREQ(msg.getLastEncoding().getCodePage(), "UTF-8");
  ZemDataBuffer out;
  msg.write(out, ZemEncoding("UTF-16LE"));
  EXPECT_STREQ(out.getEncoding().getCodePage(), msg.getLastEncoding().getCodePage());
  const std::string written = bytes(out);
  ASSERT_GE(written.size(), 2u);
  // "<a" in little-endian UTF-16 is four bytes with a zero after each character, hence the
  // explicit length. The search allows for anything written before the element.
  EXPECT_TRUE(written.find(std::string("<\0a\0", 4)) != std::string::npos) << written.size();
}

TEST_F(MessageTest, CopiesAndAssignmentsAreIndependent) {
  ZemMessage source = xml("<a><b>x</b></a>");
  ZemMessage copy(source);
  // Changes the copy and looks at the source; after the assignment below the roles are turned
  // round, so both directions are covered.
  copy.getField(u8("b")).set(u8("changed"));
  EXPECT_EQ(text(source.getField(u8("b"))), "x");
  ZemMessage assigned;
  assigned = source;
  source.getField(u8("b")).set(u8("again"));
  EXPECT_EQ(text(assigned.getField(u8("b"))), "x");
  // Assigning a message to itself must keep its content.
  vela_test::assignToItself(assigned);
  EXPECT_EQ(text(assigned.getField(u8("b"))), "x");
  // Both messages come from one parse, but only the parsed one still knows its encoding.
  EXPECT_EQ(codeOf([&] { copy.getLastEncoding(); }), 20702u);
  EXPECT_EQ(codeOf([&] { source.getLastEncoding(); }), 0u);
  const ZemMessage invalid;
  // Copying an invalid message does not raise; the result is invalid too.
  const ZemMessage invalidCopy(invalid);
  EXPECT_TRUE(invalidCopy.isInvalid());
}

TEST_F(MessageTest, InvalidMessages) {
  const ZemMessage msg;
  std::string detail;
  ZemDataBuffer out;
  // The unary plus turns each lambda into a plain function pointer, which gives the list a single
  // element type.
  for (auto call : {+[](const ZemMessage& m) { m.getFormatName(); },
                    +[](const ZemMessage& m) { m.getXmlDocName(); },
                    +[](const ZemMessage& m) { m.getLastEncoding(); },
                    +[](const ZemMessage& m) {
                      ZemDataBuffer b;
                      m.write(b);
                    }}) {
    EXPECT_EQ(codeOf([&] { call(msg); }, &detail), 20301u);
    EXPECT_EQ(detail, "Message is invalid.");
  }
  // A field operation on an invalid message raises the field code 20300, not the 20301 of the
  // message operations above.
  EXPECT_EQ(codeOf([&] { msg.getNumOfFields(); }), 20300u);
}

TEST_F(MessageTest, MessageTypeAndNameChecks) {
  // The word 0 names no type at all. 0x1010 is FORMAT_NAME with the undefined bit 0x1000; its name
  // is empty as well, but the unknown bit is reported because the options are checked before the
  // name is matched to the type.
  const struct {
    const char* name;
    unsigned options;
    const char* error;
  } cases[] = {
      {"", 0, "ZemMessage message type is invalid: 0 ."},
      {"", 0x10, "ZemMessage message type is invalid: FORMAT_NAME ."},
      {"ID", 0x1, "ZemMessage message type is invalid: STANDALONE ."},
      {"", 0x1010, "Unknown message creation option specified."},
  };
  for (const auto& c : cases) {
    std::string detail;
    EXPECT_EQ(
        codeOf([&] { ZemMessage("<a/>", 4, u8(c.name), ZemMsgCreateOptions(c.options)); }, &detail),
        20402u)
        << c.options;
    EXPECT_EQ(detail, c.error);
  }
  ZemMsgCreateOptions badOrder(ZemMsgCreateOptions::STANDALONE);
  // Storing the bad byte order raises nothing; it is refused when the parse uses the options.
  badOrder.getEncoding().setByteOrder(static_cast<ZemEncoding::ByteOrder>(4));
  std::string detail;
  EXPECT_EQ(codeOf([&] { ZemMessage("<a/>", 4, ZemStr(), badOrder); }, &detail), 20402u);
  EXPECT_EQ(detail, "Byte order is invalid: 4 .");
  const ZemMessage msg = xml("<a/>");
  EXPECT_EQ(codeOf(
                [&] {
                  ZemDataBuffer b;
                  // Bit 1 is not a write option, NO_MARGINS being 0x2, so the write is refused.
                  msg.write(b, ZemMsgWriteOptions(1));
                },
                &detail),
            20402u);
  EXPECT_EQ(detail, "Unknown message extraction option specified.");
}

TEST_F(MessageTest, NewStandaloneMessages) {
  const ZemMessage msg(u8("Memo"), ZemMessage::STANDALONE);
  EXPECT_EQ(text(msg.getXmlDocName()), "Memo");
  // The new document holds only its root element; asking for "to" and setting it is enough to add
  // the child.
  msg.getField(u8("to")).set(u8("you"));
  ZemDataBuffer out;
  msg.write(out, ZemMsgWriteOptions(ZemMsgWriteOptions::NO_MARGINS));
  EXPECT_NE(bytes(out).find("<Memo><to>you</to></Memo>"), std::string::npos) << bytes(out);
  // Only the lowest bit is tested, because the compatibility bit 0x10 depends on whether the
  // marker library can be loaded.
  EXPECT_EQ(ZemMhFieldImpl::ms_dcFlags & 0x01u, 0x01u);
}

}  // namespace

namespace {

// The field of the path (steps by '/'), or the message itself for "".
ZemField fieldOrMessage(const ZemMessage& msg, const std::string& path) {
  // An empty path never enters the loop, so the root field itself is returned.
  ZemField field = msg;
  for (size_t from = 0; from < path.size();) {
    // min turns a missing separator into the end of the path. For "g/x" the steps are 0 to 1 and 2
    // to 3; then from becomes 4, past the size of 3, and the loop ends.
    const size_t end = std::min(path.find('/', from), path.size());
    field = field.getField(u8(path.substr(from, end - from).c_str()));
    from = end + 1;
  }
  return field;
}

// Written without margins so that two messages can be compared as strings.
std::string writtenMessage(const ZemMessage& msg) {
  ZemDataBuffer out;
  msg.write(out, ZemMsgWriteOptions(ZemMsgWriteOptions::NO_MARGINS));
  return bytes(out);
}

}  // namespace

// In each row the target lies inside the source or is to be created there, so the set changes the
// tree it is reading from. Setting g/x from g must put the old children of g, with x still 1,
// inside x, and not a copy that already contains the new x.
TEST(ZemMessageTest, OverlappingFieldSetReadsTheSourceAsItWas) {
  // Each row sets target from source within one message; the result is
  // that of setting it from a second parse of the same text.
  const struct {
    const char* text;
    const char* target;
    const char* source;
    const char* expected;
  } cases[] = {
      {"<o><g><x>1</x><y>2</y></g></o>", "g/x", "g",
       "<o><g><x><x>1</x><y>2</y></x><y>2</y></g></o>"},
      {"<o><g><x>1</x><y>2</y></g></o>", "g/z", "g",
       "<o><g><x>1</x><y>2</y><z><x>1</x><y>2</y></z></g></o>"},
      {"<o><g><id>7</id></g></o>", "g", "", "<o><g><g><id>7</id></g></g></o>"},
      {"<o xmlns:p='urn:p'><g><x p:a='1'>t</x></g></o>", "g/x", "g", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.target + " <- " + c.source);
    const ZemMessage reference = xml(c.text);
    const ZemMessage copy = xml(c.text);
    // Source and target belong to separate parses here, so nothing overlaps and the result can
    // serve as the reference.
    fieldOrMessage(reference, c.target).set(fieldOrMessage(copy, c.source));
    const std::string expected = writtenMessage(reference);
    // The fixed text guards against both ways of setting being wrong alike. The row with a
    // namespaced attribute has none and relies on the comparison with the reference alone.
    if (c.expected) {
      EXPECT_NE(expected.find(c.expected), std::string::npos) << expected;
    }
    const ZemMessage msg = xml(c.text);
    fieldOrMessage(msg, c.target).set(fieldOrMessage(msg, c.source));
    EXPECT_EQ(writtenMessage(msg), expected);
  }
}
