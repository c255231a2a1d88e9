/*
 * Exercises the field and message functions through the exported interface, mostly on small XML
 * texts parsed for each test. A call is judged by its result of 1 or 0, and a refused one also by
 * the code or detail text of the thread's last error, which has to be read before the next call
 * replaces it. Messages are mostly held by a Closer; tests that close a message part of the way
 * keep the plain handle instead. The last test compares whole written documents, using the helpers
 * defined just before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "testing/hf_test.h"

namespace {

using zemhf_test::Closer;
using zemhf_test::fieldOpt;
using zemhf_test::getString;
using zemhf_test::lastCode;
using zemhf_test::lastDetail;
using zemhf_test::parseXml;

// Everything except signature and version is filled with 0xEE, so a byte the library did not write
// can be recognised afterwards.
ZEMFIELDINFO fieldInfo(uint32_t version) {
  ZEMFIELDINFO info;
  std::memset(&info, 0xEE, sizeof info);
  info.Signature = ZEMFIELDINFO_SIGNATURE;
  info.Version = version;
  return info;
}

TEST(GetField, HandlesIndexesParentsAndDefaults) {
  const Closer message(parseXml("<a><r>1</r><r>2</r><s>x</s></a>"));
  ZEMHANDLE first = nullptr;
  ZEMHANDLE second = nullptr;
  ASSERT_EQ(zemGetField(message.get(), nullptr, -1, nullptr, nullptr, &first), 1);
  ASSERT_EQ(zemGetField(message.get(), nullptr, -1, nullptr, nullptr, &second), 1);
  // Both calls name the same root element, yet each returns a handle of its own.
  EXPECT_NE(first, second);
  ZEMHANDLE element = nullptr;
  // Array indexes start at 0, so 1 is the second r, with the value 2.
  ASSERT_EQ(zemGetField(message.get(), "r", 1, nullptr, nullptr, &element), 1) << lastDetail();
  EXPECT_EQ(getString(element, nullptr), "2");
  ZEMHANDLE parent = nullptr;
  // The parent of an array element is the element that contains the array: a, from which s can be
  // read.
  ASSERT_EQ(zemGetField(element, nullptr, -3, nullptr, nullptr, &parent), 1) << lastDetail();
  EXPECT_EQ(getString(parent, "s"), "x");
  // The message's root element has the document above it; nothing is
  // above the document.
  ZEMHANDLE document = nullptr;
  ASSERT_EQ(zemGetField(message.get(), nullptr, -3, nullptr, nullptr, &document), 1);
  // Starts out non-null, so that the null found after the failure must have been written by the
  // call.
  ZEMHANDLE none = element;
  EXPECT_EQ(zemGetField(document, nullptr, -3, nullptr, nullptr, &none), 0);
  EXPECT_EQ(lastCode(), 20412u);
  EXPECT_EQ(lastDetail(), "Root field does not have parent field .");
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(zemGetField(message.get(), "s", -2, nullptr, nullptr, &none), 0);
  EXPECT_EQ(lastCode(), 20211u);
  int reserved = 0;
  // Both the reserved argument and the result pointer are bad; the code shows that the reserved
  // one is checked first.
  EXPECT_EQ(zemGetField(message.get(), "s", -1, nullptr, &reserved, nullptr), 0);
  EXPECT_EQ(lastCode(), 20312u);
  EXPECT_EQ(zemGetField(message.get(), "s", -1, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Field pointer is NULL.");
  // Field handles are kept by their root: closing one changes nothing.
  ZEMHANDLE variable = element;
  EXPECT_EQ(zemCloseHandle(&variable, nullptr, nullptr), 1);
  EXPECT_EQ(getString(element, nullptr), "2");
}

// c is fetched through b, not through the message, yet closing the message makes both handles
// invalid. This fixes the rule that nested handles hang on the root and not on the field they came
// from.
TEST(GetField, NestedHandlesDieWithTheirRoot) {
  ZEMHANDLE message = parseXml("<a><b><c>x</c></b></a>");
  ZEMHANDLE b = nullptr;
  ZEMHANDLE c = nullptr;
  ASSERT_EQ(zemGetField(message, "b", -1, nullptr, nullptr, &b), 1);
  ASSERT_EQ(zemGetField(b, "c", -1, nullptr, nullptr, &c), 1);
  ASSERT_EQ(zemCloseHandle(&message, nullptr, nullptr), 1);
  const char* value = nullptr;
  EXPECT_EQ(zemGetString(c, nullptr, &value, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Invalid field handle.");
  EXPECT_EQ(zemGetString(b, nullptr, &value, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Invalid field handle.");
}

TEST(DeleteField, EmptiesTheField) {
  const Closer message(parseXml("<a><b>x</b></a>"));
  ASSERT_EQ(zemDeleteField(message.get(), "b", nullptr, nullptr), 1) << lastDetail();
  int32_t empty = 0;
  // The call's own result only says that the question could be answered; the answer is in empty.
  ASSERT_EQ(zemIsEmpty(message.get(), "b", &empty, nullptr, nullptr), 1);
  EXPECT_EQ(empty, 1);
}

TEST(FieldInfo, VersionsAndXmlNames) {
  const Closer message(parseXml("<p:a xmlns:p='urn:p' p:x='1'><b>x</b><c/></p:a>"));
  ZEMFIELDINFO v1 = fieldInfo(1);
  // The attribute is named by its namespace URI, not by the prefix p used in the text.
  ASSERT_EQ(zemGetFieldInfo(message.get(), "@uri(urn:p):x", -1, nullptr, &v1), 1) << lastDetail();
  // The field is an XML attribute, but a version 1 record is told it is a string.
  EXPECT_EQ(v1.Type, ZEMFIELD_TYPE_STRING);
  unsigned char untouched[8];
  std::memset(untouched, 0xEE, sizeof untouched);
  // The eight bytes from offset 560 still hold 0xEE, so the version 1 call wrote nothing there.
  EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&v1) + 560, untouched, 8), 0);
  ZEMFIELDINFO v3 = fieldInfo(3);
  ASSERT_EQ(zemGetFieldInfo(message.get(), "@uri(urn:p):x", -1, nullptr, &v3), 1) << lastDetail();
  EXPECT_NE(v3.Flags & 0x40u, 0u);
  EXPECT_STREQ(v3.LocalPart, "x");
  EXPECT_EQ(v3.LocalPartLen, 1u);
  EXPECT_STREQ(v3.NsPrefix, "p");
  EXPECT_STREQ(v3.NsUri, "urn:p");
  EXPECT_EQ(v3.NsUriLen, 5u);
  ZEMFIELDINFO root = fieldInfo(2);
  ASSERT_EQ(zemGetFieldInfo(message.get(), nullptr, -1, nullptr, &root), 1);
  // Without a format the name of a field in a namespace carries the URI, while version 3 gives the
  // local part and prefix separately.
  EXPECT_STREQ(root.Name, "uri(urn:p):a");
  EXPECT_NE(root.Flags & 0x20u, 0u);
  ZEMFIELDINFO child = fieldInfo(1);
  ASSERT_EQ(zemGetFieldInfo(message.get(), "b", -1, nullptr, &child), 1) << lastDetail();
  EXPECT_STREQ(child.Name, "b");
  // Child positions run from 0 to NumOfFields - 1. The last one is c, and NumOfFields itself is
  // already out of range and gives 20203.
  ZEMFIELDINFO last = fieldInfo(1);
  ASSERT_EQ(zemGetFieldInfo(message.get(), nullptr, static_cast<int32_t>(root.NumOfFields) - 1,
                            nullptr, &last),
            1)
      << lastDetail();
  EXPECT_STREQ(last.Name, "c");
  ZEMFIELDINFO beyond = fieldInfo(1);
  EXPECT_EQ(zemGetFieldInfo(message.get(), nullptr, static_cast<int32_t>(root.NumOfFields), nullptr,
                            &beyond),
            0);
  EXPECT_EQ(lastCode(), 20203u);
  // Version 4 is above the highest version the library accepts, and the record is refused before
  // it is filled.
  ZEMFIELDINFO bad = fieldInfo(4);
  EXPECT_EQ(zemGetFieldInfo(message.get(), nullptr, -1, nullptr, &bad), 0);
  EXPECT_EQ(lastCode(), 20408u);
  EXPECT_EQ(lastDetail(), "Invalid value of the Version field.");
  EXPECT_EQ(zemGetFieldInfo(message.get(), nullptr, -1, nullptr, nullptr), 0);
  EXPECT_EQ(lastDetail(), "Pointer is NULL.");
}

TEST(FieldInfo, LongNamesKeep255Bytes) {
  // The name of 300 bytes does not fit into the member, which holds 255 and a NUL.
  const std::string name(300, 'n');
  const Closer message(parseXml("<a><" + name + ">x</" + name + "></a>"));
  ZEMFIELDINFO info = fieldInfo(1);
  ASSERT_EQ(zemGetFieldInfo(message.get(), nullptr, 0, nullptr, &info), 1) << lastDetail();
  // Reading Name as a C string relies on the NUL at position 255, so this comparison would also
  // fail if the terminator were missing.
  EXPECT_EQ(std::string(info.Name), std::string(255, 'n'));
  EXPECT_EQ(info.Name[255], '\0');
}

TEST(MessageInfo, NameCountAndVersion) {
  const Closer message(parseXml("<doc><a/><b/></doc>"));
  ZEMMSGINFO info;
  std::memset(&info, 0, sizeof info);
  info.Signature = ZEMMSGINFO_SIGNATURE;
  info.Version = 1;
  ASSERT_EQ(zemGetMessageInfo(message.get(), nullptr, &info), 1) << lastDetail();
  EXPECT_STREQ(info.XmlDocName, "doc");
  EXPECT_EQ(info.XmlDocNameLen, 3u);
  // A message parsed from plain XML here has no format name, and the member is an empty text.
  EXPECT_STREQ(info.FormatName, "");
  info.Version = 2;
  EXPECT_EQ(zemGetMessageInfo(message.get(), nullptr, &info), 0);
  EXPECT_EQ(lastCode(), 20409u);
  EXPECT_EQ(lastDetail(), "Invalid value of the Version field.");
  // The record is checked before the handle, so the version must be valid again for the next
  // failure to come from the field handle.
  info.Version = 1;
  ZEMHANDLE field = nullptr;
  ASSERT_EQ(zemGetField(message.get(), "a", -1, nullptr, nullptr, &field), 1);
  EXPECT_EQ(zemGetMessageInfo(field, nullptr, &info), 0);
  EXPECT_EQ(lastCode(), 20401u);
}

TEST(CopyMessage, TheCopyIsIndependent) {
  // Plain handles are used because the source is closed in the middle of the test, while the copy
  // is still needed.
  ZEMHANDLE source = parseXml("<a><b>one</b></a>");
  ZEMHANDLE copy = nullptr;
  ASSERT_EQ(zemCopyMessage(source, &copy), 1) << lastDetail();
  ASSERT_EQ(zemSetString(copy, "b", "two", -1, nullptr, nullptr), 1);
  // The change went to the copy alone; the source still has its old value.
  EXPECT_EQ(getString(source, "b"), "one");
  ASSERT_EQ(zemCloseHandle(&source, nullptr, nullptr), 1);
  // The copy outlives its source, so it holds its own data and must be closed separately.
  EXPECT_EQ(getString(copy, "b"), "two");
  EXPECT_EQ(zemCopyMessage(copy, nullptr), 0);
  EXPECT_EQ(lastCode(), 20301u);
  ZEMHANDLE field = nullptr;
  ASSERT_EQ(zemGetField(copy, "b", -1, nullptr, nullptr, &field), 1);
  ZEMHANDLE again = nullptr;
  // A field handle cannot be copied as a message, even though it belongs to one.
  EXPECT_EQ(zemCopyMessage(field, &again), 0);
  EXPECT_EQ(lastCode(), 20401u);
  EXPECT_EQ(zemCloseHandle(&copy, nullptr, nullptr), 1);
}

TEST(DeclareNs, LengthsAndNulls) {
  // The message is parsed with namespace handling switched on, as the prefix declared below has to
  // be understood in a field name.
  const ZEMMSGOPT namespaces =
      zemhf_test::msgOpt(1, ZEMMSGOPT_STANDALONE | ZEMMSGOPT_HANDLE_NAMESPACES);
  ZEMHANDLE parsed = nullptr;
  ASSERT_EQ(zemParseMessage(nullptr, "<a><b/></a>", -1, &namespaces, nullptr, &parsed), 1);
  const Closer message(parsed);
  EXPECT_EQ(zemDeclareNs(message.get(), nullptr, nullptr, "q", -2, "urn:q", -1), 0);
  EXPECT_EQ(lastCode(), 20312u);
  EXPECT_EQ(lastDetail(), "Invalid string length of -2");
  // The text is null but its length claims three bytes, which is refused; a null with length -1 or
  // 0 would pass.
  EXPECT_EQ(zemDeclareNs(message.get(), nullptr, nullptr, "q", -1, nullptr, 3), 0);
  EXPECT_EQ(lastDetail(), "Value is NULL.");
  ASSERT_EQ(zemDeclareNs(message.get(), nullptr, nullptr, "q", -1, "urn:q", -1), 1) << lastDetail();
  // The prefix now names the namespace of new fields.
  ASSERT_EQ(zemSetString(message.get(), "q:c", "v", -1, nullptr, nullptr), 1) << lastDetail();
  ZEMHANDLE out = nullptr;
  const ZEMEXTOPT opt{ZEMEXTOPT_SIGNATURE, 1, ZEMEXTOPT_AUTO_ALLOC, {}, {}};
  // An empty buffer owned by the library, together with the auto-allocate option, lets the
  // extraction provide the memory, which zemFreeBuffer then returns.
  ZEMBUFFER buffer = zemhf_test::buffer(nullptr, 0, ZEMBUFFER_OWNER_LIBRARY);
  ASSERT_EQ(zemExtractMessageData(message.get(), &opt, &buffer, nullptr), 1);
  const std::string written(buffer.Buffer, buffer.DataLength);
  EXPECT_NE(written.find("urn:q"), std::string::npos) << written;
  EXPECT_EQ(zemFreeBuffer(&buffer, nullptr, nullptr), 1);
  (void)out;
}

}  // namespace

namespace {

std::string writtenText(ZEMHANDLE message) {
  const ZEMEXTOPT opt{ZEMEXTOPT_SIGNATURE, 1, ZEMEXTOPT_AUTO_ALLOC, {}, {}};
  ZEMBUFFER buffer = zemhf_test::buffer(nullptr, 0, ZEMBUFFER_OWNER_LIBRARY);
  // The marker is no XML text, so a failed extraction stands out when compared with a literal
  // document.
  if (zemExtractMessageData(message, &opt, &buffer, nullptr) != 1) return "#failed";
  // The bytes are copied into the string before the buffer that holds them is freed.
  std::string text(buffer.Buffer, buffer.DataLength);
  zemFreeBuffer(&buffer, nullptr, nullptr);
  return text;
}

// The text without the declaration and the margins.
std::string compactText(const std::string& text) {
  std::string out;
  // Skips to just after the first "?>", or starts at 0 when the text has no declaration.
  const size_t start = text.rfind("?>") == std::string::npos ? 0 : text.find("?>") + 2;
  bool margin = false;
  for (size_t i = start; i < text.size(); ++i) {
    // A line break opens a margin, in which blanks are dropped until another character ends it;
    // blanks inside a line stay. A line break, two blanks and "<x>1 2</x>" become "<x>1 2</x>".
    if (text[i] == '\n')
      margin = true;
    else if (!margin || text[i] != ' ')
      margin = false, out += text[i];
  }
  return out;
}

// The field of the path (steps by '/'), or the message itself for "".
ZEMHANDLE fieldAtPath(ZEMHANDLE message, const std::string& path) {
  ZEMHANDLE field = message;
  size_t from = 0;
  while (field && from < path.size()) {
    // For "a/b" the first step ends at 1 and the next starts at 2; there find gives npos, so min
    // takes the size 3 and the loop ends with from at 4.
    const size_t end = std::min(path.find('/', from), path.size());
    // A failed lookup leaves child null, which ends the loop and makes null the result, so the
    // return code is not needed.
    ZEMHANDLE child = nullptr;
    zemGetField(field, path.substr(from, end - from).c_str(), -1, nullptr, nullptr, &child);
    field = child;
    from = end + 1;
  }
  return field;
}

// setField(target handle, name, source handle) on one message, and the
// same with the source read from a second parse of the text: the result
// of assigning a copy of the source as it was.
struct Overlap {
  const char* text;
  const char* target;
  const char* name;
  const char* source;
  const char* expected;
};

}  // namespace

TEST(SetField, OverlappingSourceIsReadAsItWas) {
  // In each case the source contains the place that is written. In the first, g is assigned to its
  // own child x: x must receive the old g with x=1 and y=2, and must not contain itself again
  // while it is being filled.
  const Overlap cases[] = {
      {"<o><g><x>1</x><y>2</y></g></o>", "g", "x", "g",
       "<o><g><x><x>1</x><y>2</y></x><y>2</y></g></o>"},
      {"<o><g><x>1</x><y>2</y></g></o>", "g", "z", "g",
       "<o><g><x>1</x><y>2</y><z><x>1</x><y>2</y></z></g></o>"},
      {"<o><g a=\"v\"><x>1</x></g></o>", "g", "x", "g",
       "<o><g a=\"v\"><x a=\"v\"><x>1</x></x></g></o>"},
      {"<o><g><id>7</id></g></o>", "", "g", "", "<o><g><g><id>7</id></g></g></o>"},
      {"<o><g><x>1</x><x>2</x></g></o>", "g", "x", "g", nullptr},
  };
  for (const Overlap& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.target + " <- " + c.source);
    const Closer copy(parseXml(c.text));
    // Source and target lie in two separate parses here, so writing the target cannot change the
    // source. The result is the reference for the overlapping call.
    const Closer reference(parseXml(c.text));
    ASSERT_EQ(zemSetField(fieldAtPath(reference.get(), c.target), c.name,
                          fieldAtPath(copy.get(), c.source), nullptr, nullptr),
              1)
        << lastDetail();
    const std::string expected = writtenText(reference.get());
    if (c.expected) {
      EXPECT_EQ(compactText(expected), c.expected);
    }

    // A third, unchanged parse now serves as both source and target, and must be written out
    // exactly like the reference.
    const Closer message(parseXml(c.text));
    ASSERT_EQ(zemSetField(fieldAtPath(message.get(), c.target), c.name,
                          fieldAtPath(message.get(), c.source), nullptr, nullptr),
              1)
        << lastDetail();
    EXPECT_EQ(writtenText(message.get()), expected);
  }
}
