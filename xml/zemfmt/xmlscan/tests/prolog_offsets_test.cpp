// Prolog offsets over a table of prologs, in UTF-8 and UTF-16 with marks.
#include "xmlscan/prolog_offsets.h"

#include <gtest/gtest.h>
#include <xercesc/util/XMLUni.hpp>

#include <string>

#include "vobdom/dom_helpers.h"

namespace {

// One prolog and its expected offsets. For a row that is not complete, the three offsets are
// placeholders that the test does not compare.
struct Case {
  const char* text;
  uint32_t xmlDeclEnd;
  bool hasDocType;
  uint32_t docTypeStart;
  uint32_t docTypeEnd;
  bool complete;
};

ZemPrologOffsets scan(const std::string& bytes, const XMLCh* encoding) {
  return zemScanPrologOffsets(reinterpret_cast<const XMLByte*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()), encoding);
}

TEST(PrologOffsetsTest, Utf8Prologs) {
  zemDomInit();
  // In the third row the declaration takes 21 bytes, and line feed, comment, instruction and space
  // bring the start to 41. The 25 bytes of the document type end at 66, because the ">" inside
  // "a>b" does not close it. The fourth row hides "]" in a literal, a comment and an instruction.
  const Case cases[] = {
      {"<r/>", 0, false, 0, 0, true},
      {"<?xml version=\"1.0\"?><r/>", 21, false, 0, 0, true},
      {"<?xml version=\"1.0\"?>\n<!-- x --><?pi a?> <!DOCTYPE r SYSTEM \"a>b\"><r/>", 21, true, 41,
       66, true},
      {"<!DOCTYPE r [<!ENTITY e \"]>\"><!-- ] --><?p ]?>]>\n<r/>", 0, true, 0, 48, true},
      {"<!DOCTYPE r [<!ELEMENT r ANY>", 0, true, 0, 0, false},
      {"<?xml version=\"1.0\"", 0, false, 0, 0, false},
      {"text", 0, false, 0, 0, false},
      {"", 0, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ZemPrologOffsets got = scan(c.text, xercesc::XMLUni::fgUTF8EncodingString);
    EXPECT_EQ(got.complete, c.complete);
    EXPECT_EQ(got.hasDocType, c.hasDocType);
    if (!c.complete) continue;
    EXPECT_EQ(got.xmlDeclEnd, c.xmlDeclEnd);
    EXPECT_EQ(got.docTypeStart, c.docTypeStart);
    EXPECT_EQ(got.docTypeEnd, c.docTypeEnd);
  }
}

TEST(PrologOffsetsTest, Utf16CountsBytesAndTheMark) {
  zemDomInit();
  // The explicit length of 2 belongs to the mark. It is skipped but counted, so the twelve
  // characters of the document type run from byte 2 to byte 26.
  std::string bytes("\xFF\xFE", 2);
  for (char c : std::string("<!DOCTYPE r><r/>")) bytes += std::string{c, '\0'};
  const ZemPrologOffsets got = scan(bytes, xercesc::XMLUni::fgUTF16LEncodingString);
  ASSERT_TRUE(got.complete);
  EXPECT_EQ(got.xmlDeclEnd, 2u);
  EXPECT_EQ(got.docTypeStart, 2u);
  EXPECT_EQ(got.docTypeEnd, 2u + 2 * 12);
}

TEST(PrologOffsetsTest, UnknownEncodingIsIncomplete) {
  zemDomInit();
  EXPECT_FALSE(scan("<r/>", u"NO-SUCH-ENCODING").complete);
}

}  // namespace
