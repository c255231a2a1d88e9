/*
 * Builds small DOM trees, writes them and compares the exact bytes; several tests also parse the
 * output back to show that the content survived. The options decide on declaration, margins and
 * escaping, and the target encoding decides which characters need a reference. Output is collected
 * in memory through StringOutput. The last tests use the converting writer directly, which buffers
 * text and hands it on at a threshold or when it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "dom_test_support.h"
#include "vobdom/cnv_writer.h"
#include "vobdom/xml_parser.h"
#include "vobutil/error.h"

namespace {

using xercesc::DOMNode;

// a > b > "x"
DocPtr nestedDoc() {
  DocPtr doc(zemCreateDoc(u"a"));
  zemAddText(zemAddElem(doc->getDocumentElement(), u"b"), u"x");
  return doc;
}

// Joins byte pairs, low byte first, so 3C 00 becomes '<'; an odd last byte is dropped. Without the
// casts to unsigned char, a byte from 80 upwards could be sign-extended and spoil the high half.
std::u16string utf16le(const std::string& bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return text;
}

TEST(DomWriter, DeclarationAndMargins) {
  DocPtr doc = nestedDoc();
  EXPECT_EQ(writeToString(doc.get(), 0x003), "<?xml version=\"1.0\" ?>\n<a>\n  <b>x</b>\n</a>\n");
  EXPECT_EQ(writeToString(doc.get(), 0x100), "<a>\n\n  <b>x</b>\n\n</a>\n");
  EXPECT_EQ(writeToString(doc.get(), 0), "<a><b>x</b></a>");
  // The declaration belongs to the document: the same option writes none when the starting node is
  // an element.
  EXPECT_EQ(writeToString(doc->getDocumentElement(), 0x001), "<a><b>x</b></a>");
  EXPECT_EQ(writeToString(doc->getDocumentElement(), VOB_WRITE_CHILDREN_ONLY), "<b>x</b>");
}

// Appends a text node of its own, even beside another text node.
void appendText(DOMNode* parent, const char16_t* text) {
  // A DOM node can only be inserted into the document that created it, hence the way through the
  // owner document.
  parent->appendChild(parent->getOwnerDocument()->createTextNode(text));
}

// Margins are added around text as soon as it has a sibling, so in mixed content the written text
// gains white space that the tree did not have. Text that is an only child is left untouched.
TEST(DomWriter, OnlyChildTextStaysInlineAndSiblingsGetLines) {
  struct Case {
    const char* name;
    void (*build)(DOMNode* root);
    const char* written;
  };
  const Case cases[] = {
      {"only text", [](DOMNode* a) { appendText(a, u"x"); }, "<a>x</a>\n"},
      {"only CDATA", [](DOMNode* a) { zemAddCDATA(a, u"c"); }, "<a><![CDATA[c]]></a>\n"},
      {"text then element",
       [](DOMNode* a) {
         appendText(a, u"x");
         zemAddElem(a, u"b");
       },
       "<a>\n  x\n  <b/>\n</a>\n"},
      {"element then text",
       [](DOMNode* a) {
         zemAddElem(a, u"b");
         appendText(a, u"y");
       },
       "<a>\n  <b/>\n  y\n</a>\n"},
      {"two texts",
       [](DOMNode* a) {
         appendText(a, u"x");
         appendText(a, u"y");
       },
       "<a>\n  x\n  y\n</a>\n"},
      {"only child below siblings",
       [](DOMNode* a) {
         appendText(zemAddElem(a, u"b"), u"x");
         zemAddElem(a, u"c");
       },
       "<a>\n  <b>x</b>\n  <c/>\n</a>\n"},
  };
  for (const Case& c : cases) {
    DocPtr doc(zemCreateDoc(u"a"));
    c.build(doc->getDocumentElement());
    EXPECT_EQ(writeToString(doc.get(), VOB_WRITE_MARGINS), c.written) << c.name;
  }
}

TEST(DomWriter, ManySiblingsAreWrittenInOrder) {
  DocPtr doc(zemCreateDoc(u"a"));
  std::string flat = "<a>";
  std::string margins = "<a>\n";
  for (int i = 0; i < 2000; ++i) {
    const std::string number = std::to_string(i);
    // The digits are ASCII, so copying each char into a char16_t is already the right conversion.
    appendText(zemAddElem(doc->getDocumentElement(), u"i"),
               std::u16string(number.begin(), number.end()).c_str());
    flat += "<i>" + number + "</i>";
    margins += "  <i>" + number + "</i>\n";
  }
  EXPECT_EQ(writeToString(doc.get(), 0), flat + "</a>");
  EXPECT_EQ(writeToString(doc.get(), VOB_WRITE_MARGINS), margins + "</a>\n");
}

TEST(DomWriter, Utf16OutputHasMarkAndDeclaresUtf16) {
  DocPtr doc = nestedDoc();
  const std::string le = writeToString(doc.get(), 0x001, "UTF-16LE");
  // Stops the test on short output, since substr(2) below would throw if there were fewer than two
  // bytes.
  ASSERT_GE(le.size(), 2u);
  EXPECT_EQ(le.substr(0, 2), std::string("\xFF\xFE"));
  // The byte order is told by the mark, so the declaration says UTF-16 and not UTF-16LE. For
  // "native" the declaration names no encoding at all.
  EXPECT_EQ(utf16le(le.substr(2)), u"<?xml version=\"1.0\" encoding=\"UTF-16\" ?><a><b>x</b></a>");
  EXPECT_EQ(writeToString(doc.get(), 0, "UTF-16BE").substr(0, 2), std::string("\xFE\xFF"));
  EXPECT_EQ(writeToString(doc.get(), 0x001, "native"), "<?xml version=\"1.0\" ?><a><b>x</b></a>");
}

TEST(DomWriter, EscapingTable) {
  struct Case {
    uint32_t options;
    const char16_t* text;
    const char* written;
  };
  // A carriage return is always written as a reference, because a parser would otherwise read CR
  // LF as a single LF. Option 0x008 adds characters beyond ASCII and line feeds, 0x080 adds quotes
  // and tabs. U+1F600 is two UTF-16 units but must become one reference.
  const Case cases[] = {
      {0, u"<&>\"\r\n\t", "<a>&lt;&amp;&gt;\"&#13;\n\t</a>"},
      {0x008, u"\u00e9\u20ac\r\n", "<a>&#xE9;&#x20AC;&#13;&#10;</a>"},
      {0x008, u"\U0001F600", "<a>&#x1F600;</a>"},
      {0x080, u"\"\t", "<a>&quot;&#9;</a>"},
  };
  for (const Case& c : cases) {
    DocPtr doc(zemCreateDoc(u"a"));
    zemAddText(doc->getDocumentElement(), c.text);
    EXPECT_EQ(writeToString(doc.get(), c.options), c.written);
  }
}

// What the target encoding cannot hold goes as references where XML allows
// them, so the written text is lossless; nothing is dropped.
TEST(DomWriter, CharactersTheEncodingLacksBecomeReferences) {
  DocPtr doc(zemCreateDoc(u"a"));
  DOMNode* root = doc->getDocumentElement();
  doc->getDocumentElement()->setAttribute(u"v", u"\u20AC\u00e9");
  zemAddText(root, u"5\u20AC");
  // References are not recognised inside CDATA, so the section is closed before the two characters
  // and opened again after them. ISO-8859-1 also lacks the euro sign, which windows-1252 holds as
  // byte 80.
  zemAddCDATA(root, u"x\u4e2d\U0001F600y");
  struct Case {
    const char* encoding;
    std::string written;
  };
  const Case cases[] = {
      {"ISO-8859-1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><a v=\"&#x20AC;\xE9\">5&#x20AC;"
       "<![CDATA[x]]>&#x4E2D;&#x1F600;<![CDATA[y]]></a>"},
      {"windows-1252",
       "<?xml version=\"1.0\" encoding=\"WINDOWS-1252\" ?><a v=\"\x80\xE9\">5\x80"
       "<![CDATA[x]]>&#x4E2D;&#x1F600;<![CDATA[y]]></a>"},
  };
  for (const Case& c : cases) {
    StringOutput out;
    // Starts at 9 so that the 0 expected below proves that the writer sets the counter.
    uint32_t substitutions = 9;
    vobWriteNode(doc.get(), out, VOB_WRITE_XML_DECL, c.encoding, nullptr, &substitutions);
    EXPECT_EQ(out.bytes, c.written) << c.encoding;
    EXPECT_EQ(substitutions, 0u) << c.encoding;
    // No encoding name is supplied, so reading the text back also depends on the declaration that
    // was just written.
    DocPtr back(vobParseDoc(out.bytes.data(), static_cast<uint32_t>(out.bytes.size()), 0, nullptr));
    VobUniString content;
    zemGetText(back->getDocumentElement(), content);
    EXPECT_EQ(content.toUString(), u"5\u20ACx\u4e2d\U0001F600y") << c.encoding;
  }
}

// A comment cannot hold a reference: the character becomes '?' (the code
// page's own substitution character is not allowed in XML), is counted, and
// the rest is still written.
TEST(DomWriter, SubstitutionsOutsideTextAreCounted) {
  DocPtr doc(zemCreateDoc(u"a"));
  zemAddComment(doc->getDocumentElement(), u"5\u20AC\U0001F600\u00e9");
  // The euro sign and U+1F600 become one '?' each, although the latter is two UTF-16 units, which
  // makes the count 2. The e with acute exists in both encodings and stays. In the code page 037
  // row '?' is the byte 6F.
  for (const auto& [encoding, written] :
       {std::pair<const char*, std::string>{"ISO-8859-1", "<a><!--5??\xE9--></a>"},
        {"IBM-037", "\x4C\x81\x6E\x4C\x5A\x60\x60\xF5\x6F\x6F\x51\x60\x60\x6E\x4C\x61\x81\x6E"}}) {
    StringOutput out;
    uint32_t substitutions = 0;
    vobWriteNode(doc.get(), out, 0, encoding, nullptr, &substitutions);
    EXPECT_EQ(out.bytes, written) << encoding;
    EXPECT_EQ(substitutions, 2u) << encoding;
  }
}

TEST(DomWriter, AttributeValues) {
  DocPtr doc(zemCreateDoc(u"a"));
  doc->getDocumentElement()->setAttribute(u"v", u"\"x\ty\"");
  EXPECT_EQ(writeToString(doc.get(), 0), "<a v=\"&quot;x&#9;y&quot;\"/>");
  // With 0x080 an empty element is written as a start and an end tag; the attribute value is the
  // same as before.
  EXPECT_EQ(writeToString(doc.get(), 0x080), "<a v=\"&quot;x&#9;y&quot;\"></a>");
}

// Tabs, line feeds and carriage returns of attribute values and carriage
// returns of text come back from a parse as they were, in every form.
TEST(DomWriter, LineCharactersSurviveAWriteAndAParse) {
  // A parser turns a bare tab or line feed in an attribute into a blank, and a bare CR or CR LF in
  // text into a line feed. The values come back unchanged only if the writer emits references for
  // them.
  const std::u16string attribute = u"tab\there lf\ncr\rcrlf\r\n";
  const std::u16string text = u"crlf\r\nx\rtab\t";
  for (uint32_t options : {0u, 0x002u, 0x008u, 0x080u}) {
    SCOPED_TRACE(options);
    DocPtr doc(zemCreateDoc(u"a"));
    doc->getDocumentElement()->setAttribute(u"v", attribute.c_str());
    zemAddText(doc->getDocumentElement(), text.c_str());
    const std::string written = writeToString(doc.get(), options);
    DocPtr back(vobParseDoc(written.data(), static_cast<uint32_t>(written.size()), 0, nullptr));
    EXPECT_EQ(std::u16string(back->getDocumentElement()->getAttribute(u"v")), attribute) << written;
    VobUniString content;
    zemGetText(back->getDocumentElement(), content);
    EXPECT_EQ(content.toUString(), text) << written;
  }
}

TEST(DomWriter, CDataIsSplitAroundItsEnd) {
  DocPtr doc(zemCreateDoc(u"a"));
  zemAddCDATA(doc->getDocumentElement(), u"a]]>b");
  // The end mark cannot stand inside a section, so the section closes after a, the mark goes out
  // as ordinary text with &gt;, and a new section takes b. A reference at the very end likewise
  // leaves an empty section behind it, as the case below shows.
  EXPECT_EQ(writeToString(doc.get(), 0), "<a><![CDATA[a]]>]]&gt;<![CDATA[b]]></a>");
  zemSetText(doc->getDocumentElement(), u"");
  zemAddCDATA(doc->getDocumentElement(), u"a\u00e9");
  EXPECT_EQ(writeToString(doc->getDocumentElement()->getLastChild(), 0x008),
            "<![CDATA[a]]>&#xE9;<![CDATA[]]>");
}

// XML forbids two hyphens in a row in a comment and a hyphen before its end. A hyphen that follows
// a written hyphen becomes a blank, and a blank is added after a final one: --- gives "- -" and
// then "- - ". The comment text is therefore not kept exactly.
TEST(DomWriter, CommentsStayComments) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"a--b", "<!--a- b-->"}, {u"---", "<!--- - -->"}, {u"a-", "<!--a- -->"}};
  for (const auto& [text, written] : cases) {
    DocPtr doc(zemCreateDoc(u"a"));
    DOMNode* comment = zemAddComment(doc->getDocumentElement(), text);
    EXPECT_EQ(writeToString(comment, 0), written);
  }
}

TEST(DomWriter, WrittenTextParsesBackToTheSameContent) {
  DocPtr doc(zemCreateDoc(u"a"));
  zemAddComment(doc->getDocumentElement(), u"x-");
  // The content is made of the section's own end and start marks, which would break the output if
  // they were copied as they stand.
  zemAddCDATA(doc->getDocumentElement(), u"]]><![CDATA[");
  zemAddText(doc->getDocumentElement(), u"\U0001F600<");
  for (uint32_t options : {0u, 0x008u}) {
    const std::string text = writeToString(doc.get(), options);
    DocPtr back(vobParseDoc(text.data(), static_cast<uint32_t>(text.size()), 0, nullptr));
    VobUniString content;
    zemGetText(back->getDocumentElement(), content);
    // The comment adds nothing to the collected text; the check after this one shows that it is
    // still there as the first child.
    EXPECT_EQ(content.toUString(), u"]]><![CDATA[\U0001F600<") << text;
    EXPECT_EQ(back->getDocumentElement()->getFirstChild()->getNodeType(), DOMNode::COMMENT_NODE);
  }
}

TEST(DomWriter, ProcessingInstructionAndDocType) {
  DocPtr doc(zemCreateDoc(u"a"));
  EXPECT_EQ(writeToString(zemAddPi(doc->getDocumentElement(), u"t", u""), 0), "<?t ?>");
  xercesc::DOMDocumentType* type =
      doc->getImplementation()->createDocumentType(u"a", nullptr, u"a.dtd");
  EXPECT_EQ(vobMakeDocTypeDecl(type), u"<!DOCTYPE a SYSTEM \"a.dtd\">");
  StringOutput out;
  // The document type is passed separately and is not part of the tree being written.
  vobWriteNode(doc->getDocumentElement(), out, VOB_WRITE_DOCTYPE, nullptr, type);
  EXPECT_EQ(out.bytes, "<!DOCTYPE a SYSTEM \"a.dtd\"><a><?t ?></a>");
  EXPECT_EQ(vobMakeDocTypeDecl(nullptr), u"");
  // The type was never attached to a document, so no document will free it and the test has to.
  type->release();
}

TEST(CnvWriter, CommitsAtThresholdAndNotBefore) {
  StringOutput out;
  {
    // A null encoding means UTF-8, in which the ASCII letters below take one byte each, so
    // characters and bytes count alike. One character short of the threshold nothing is written; y
    // reaches it and sends out the whole block. The z stays in the buffer until the writer is
    // destroyed at the end of the block.
    VobCnvWriter writer(out, nullptr, true);
    const std::u16string block(VobCnvWriter::kCommitThreshold - 1, u'x');
    writer.write(block);
    EXPECT_EQ(out.writes, 0);
    writer.write(u'y');
    EXPECT_EQ(out.bytes.size(), VobCnvWriter::kCommitThreshold);
    writer.write(u"z", 0);
  }
  EXPECT_EQ(out.bytes.back(), 'z');
}

// The byte order mark goes out with the first text, not when the writer is made, so a writer that
// receives nothing leaves the output untouched.
TEST(CnvWriter, EmptyOutputHasNoMark) {
  StringOutput out;
  { VobCnvWriter writer(out, "UTF-16", true); }
  EXPECT_TRUE(out.bytes.empty());
}

TEST(CnvWriter, UnknownEncodingRaisesBeforeWriting) {
  StringOutput out;
  DocPtr doc = nestedDoc();
  try {
    vobWriteNode(doc.get(), out, 0, "no-such-encoding");
    FAIL();
  } catch (const VobError& e) {
    // Either of the two codes is accepted; what counts is that the error comes before the first
    // byte, so a failed call leaves no partial output.
    EXPECT_TRUE(e.getReturnCode() == VOBRC_NLS_ERROR || e.getReturnCode() == VOBRC_DOM_API_ERROR);
  }
  EXPECT_TRUE(out.bytes.empty());
}

// "Native" is matched without regard to case, and another name comes back spelled as it was given.
TEST(CnvWriter, ResolvesEncodingNames) {
  EXPECT_EQ(vobResolveEncodingName(nullptr), u"UTF-8");
  EXPECT_EQ(vobResolveEncodingName(""), u"UTF-8");
  EXPECT_EQ(vobResolveEncodingName("Native"), u"UTF-8");
  EXPECT_EQ(vobResolveEncodingName("iso-8859-1"), u"iso-8859-1");
}

}  // namespace
