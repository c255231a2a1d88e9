#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dom_test_support.h"
#include "vobdom/flat_template.h"
#include "vobdom/flat_writer.h"

namespace {

// The element list and the DOM document of the same elements.
struct Both {
  std::vector<VobFlatElement> flat;
  DocPtr dom;
  std::vector<xercesc::DOMElement*> nodes;
  std::vector<std::u16string> names;  // the list's views point here
  std::vector<std::u16string> texts;

  explicit Both(size_t room) {
    names.reserve(room);
    texts.reserve(room);
  }
  uint32_t add(const std::u16string& name, uint32_t parent, const std::u16string& text = u"") {
    names.push_back(name);
    texts.push_back(text);
    const auto index = static_cast<uint32_t>(flat.size());
    VobFlatElement element;
    element.name = names.back();
    element.text = texts.back();
    flat.push_back(element);
    if (index == 0) {
      dom.reset(zemCreateDoc(name.c_str()));
      nodes.push_back(dom->getDocumentElement());
      return index;
    }
    nodes.push_back(zemAddElem(nodes[parent], name.c_str()));
    if (!text.empty()) zemAddText(nodes.back(), text.c_str());
    uint32_t* link = &flat[parent].firstChild;
    while (*link != VobFlatElement::kNone) link = &flat[*link].nextSibling;
    *link = index;
    return index;
  }
};

Both nested() {
  Both doc(8);
  doc.add(u"root", 0);
  doc.add(u"t", 0, u"a<b&c>\"d'e\x01 \xE9\x20AC \xD83D\xDE00 ]]>");
  const uint32_t group = doc.add(u"g", 0);
  doc.add(u"empty", group);
  doc.add(u"n", group, u"42");
  const uint32_t deep = doc.add(u"deep", group);
  doc.add(u"inner", doc.add(u"er", deep), u"x");
  return doc;
}

// More than the writer's block, with a character of two units and text
// of several blocks.
Both large() {
  Both doc(402);
  doc.add(u"big", 0);
  for (int i = 0; i < 400; ++i)
    doc.add(u"e" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)), 0,
            u"text of the element \xD83D\xDE00 & more " +
                std::u16string(static_cast<size_t>(i % 7), u'z'));
  doc.add(u"long", 0, std::u16string(9000, u'w'));
  return doc;
}

// Several blocks of characters of one, two and three UTF-8 bytes and
// symbols, without surrogates: UTF-8 is written without the converter.
Both bmp() {
  Both doc(302);
  doc.add(u"b\xE9", 0);
  for (int i = 0; i < 300; ++i)
    doc.add(u"n" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"\x20AC", 0,
            u"plain ASCII run, then symbols & < > \r\n\t\" ' and \xE9\x20AC\xFFFD " +
                std::u16string(static_cast<size_t>(i % 11), u'q'));
  doc.add(u"long", 0, std::u16string(5000, u'\x7FF') + u"&" + std::u16string(5000, u'w'));
  return doc;
}

TEST(FlatWriter, WritesTheBytesAndBlocksOfTheDomWriter) {
  const char* encodings[] = {nullptr, "UTF-16", "UTF-16BE", "ISO-8859-1"};
  const uint32_t options[] = {0,
                              VOB_WRITE_XML_DECL | VOB_WRITE_MARGINS,
                              VOB_WRITE_XML_DECL,
                              VOB_WRITE_WIDE_MARGINS,
                              VOB_WRITE_CANONICAL | VOB_WRITE_MARGINS,
                              VOB_WRITE_ASCII | VOB_WRITE_XML_DECL | VOB_WRITE_MARGINS,
                              VOB_WRITE_CHILDREN_ONLY | VOB_WRITE_XML_DECL};
  for (Both (*make)() : {nested, large, bmp}) {
    const Both doc = make();
    for (const char* encoding : encodings) {
      for (uint32_t option : options) {
        StringOutput dom;
        const std::u16string domEncoding = vobWriteNode(doc.dom.get(), dom, option, encoding);
        StringOutput flat;
        const std::u16string flatEncoding =
            vobWriteFlatDocument(doc.flat, 0, flat, option, encoding);
        EXPECT_EQ(flat.bytes, dom.bytes) << (encoding ? encoding : "default") << " " << option;
        EXPECT_EQ(flat.sizes, dom.sizes) << (encoding ? encoding : "default") << " " << option;
        EXPECT_EQ(flatEncoding, domEncoding);
      }
    }
  }
}

// The attributes a start tag is given as written text come out where the
// DOM writer writes the element's attributes, in every encoding and form,
// and in the laid-out document.
TEST(FlatWriter, GivenAttributesStandWhereTheDomWritesTheElementsOwn) {
  Both doc = nested();
  const std::u16string written =
      u" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
      u" xsi:noNamespaceSchemaLocation=\"order.xsd\"";
  doc.flat[0].attributes = written;
  doc.nodes[0]->setAttribute(u"xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
  doc.nodes[0]->setAttribute(u"xsi:noNamespaceSchemaLocation", u"order.xsd");
  for (const char* encoding : {static_cast<const char*>(nullptr), "UTF-16", "ISO-8859-1"}) {
    for (uint32_t option : {0u, VOB_WRITE_XML_DECL | VOB_WRITE_MARGINS, VOB_WRITE_CANONICAL}) {
      StringOutput dom;
      vobWriteNode(doc.dom.get(), dom, option, encoding);
      StringOutput flat;
      vobWriteFlatDocument(doc.flat, 0, flat, option, encoding);
      EXPECT_EQ(flat.bytes, dom.bytes) << (encoding ? encoding : "default") << " " << option;
    }
  }
  std::vector<char16_t> units(256);
  for (size_t byte = 0; byte < 256; ++byte) units[byte] = static_cast<char16_t>(byte);
  const std::unique_ptr<VobFlatTemplate> layout = VobFlatTemplate::make(
      doc.flat, 0, VOB_WRITE_XML_DECL | VOB_WRITE_MARGINS, nullptr, units.data());
  ASSERT_NE(layout, nullptr);
  std::vector<std::string> texts;
  for (uint32_t leaf : layout->leaves()) texts.push_back(leaf == 4 ? "42" : "x");
  std::vector<std::string_view> views(texts.begin(), texts.end());
  StringOutput laidOut;
  layout->write(views.data(), laidOut);
  EXPECT_NE(laidOut.bytes.find("<root xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                               "xsi:noNamespaceSchemaLocation=\"order.xsd\">"),
            std::string::npos)
      << laidOut.bytes;
}

// Attribute text that holds what the layout marks its leaves with is
// written as it stands, laid out or not.
TEST(FlatWriter, AttributesOfPrivateUseCharactersAreWrittenAsTheyStand) {
  Both doc(3);
  doc.add(u"root", 0);
  doc.add(u"a", 0, u"one");
  doc.add(u"b", 0, u"two");
  // The marks of the first leaf and of the root, as the layout makes them.
  const std::u16string value = u"\xE000\xE001 \xE000\xE000";
  const std::u16string written = u" note=\"" + value + u"\"";
  doc.flat[0].attributes = written;
  doc.nodes[0]->setAttribute(u"note", value.c_str());
  std::vector<char16_t> units(256);
  for (size_t byte = 0; byte < 256; ++byte) units[byte] = static_cast<char16_t>(byte);
  StringOutput dom;
  vobWriteNode(doc.dom.get(), dom, 0, nullptr);
  StringOutput flat;
  vobWriteFlatDocument(doc.flat, 0, flat, 0, nullptr);
  EXPECT_EQ(flat.bytes, dom.bytes);
  const std::unique_ptr<VobFlatTemplate> layout =
      VobFlatTemplate::make(doc.flat, 0, 0, nullptr, units.data());
  if (layout == nullptr) return;
  std::vector<std::string> texts;
  for (uint32_t leaf : layout->leaves())
    texts.emplace_back(doc.texts[leaf].begin(), doc.texts[leaf].end());
  std::vector<std::string_view> views(texts.begin(), texts.end());
  StringOutput laidOut;
  layout->write(views.data(), laidOut);
  EXPECT_EQ(laidOut.bytes, dom.bytes);
}

// Single-byte code pages: Latin-1 with the euro sign at 0x80, and one whose
// ASCII bytes are not all their own units (no run is copied as it is) and
// whose 0x81 is an ampersand.
std::vector<char16_t> byteUnits(bool ownAscii = true) {
  std::vector<char16_t> units(256);
  for (size_t byte = 0; byte < 256; ++byte) units[byte] = static_cast<char16_t>(byte);
  units[0x80] = u'\x20AC';
  if (!ownAscii) {
    units['q'] = u'Q';
    units[0x81] = u'&';
  }
  return units;
}

// Texts as bytes of such a code page, every leaf holding one: ASCII runs
// short and long, symbols, line ends and bytes above ASCII.
struct ByteDoc {
  std::vector<std::string> bytes;
  std::vector<std::u16string> units;  // the same texts as units
  Both both;

  explicit ByteDoc(const std::vector<char16_t>& table, int leaves = 250)
      : both(static_cast<size_t>(leaves) + 2) {
    both.add(u"rec", 0);
    const uint32_t group = both.add(u"g", 0);
    bytes.reserve(static_cast<size_t>(leaves));
    units.reserve(static_cast<size_t>(leaves));
    for (int i = 0; i < leaves; ++i) {
      // Runs of every length up to 61 bytes, a symbol now and then inside
      // their last sixteen.
      std::string text = std::string("plain ASCII run of more than sixteen bytes ")
                             .substr(0, static_cast<size_t>(i % 44)) +
                         std::string(static_cast<size_t>(i % 19), 'q');
      if (i % 7 == 0 && text.size() > 3) text[text.size() - 1 - static_cast<size_t>(i % 3)] = '&';
      if (i % 3 == 0) text += " & < > \" ' \r\n\t\xE9\x80\x81 end";
      if (i % 5 == 0) text = "\x80" + text;
      if (text.empty()) text = "x";
      bytes.push_back(text);
      std::u16string wide;
      for (char byte : text) wide += table[static_cast<unsigned char>(byte)];
      units.push_back(wide);
      both.add(u"f" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)), i % 2 ? group : 0,
               units.back());
      both.flat.back().text = {};
      both.flat.back().bytes = bytes.back();
    }
  }
};

TEST(FlatWriter, BytesOfACodePageAndTheLaidOutDocumentWriteAsTheirUnits) {
  const char* encodings[] = {nullptr, "UTF-8", "UTF-16", "ISO-8859-1"};
  const uint32_t options[] = {0, VOB_WRITE_XML_DECL | VOB_WRITE_MARGINS, VOB_WRITE_WIDE_MARGINS,
                              VOB_WRITE_CANONICAL | VOB_WRITE_MARGINS,
                              VOB_WRITE_ASCII | VOB_WRITE_XML_DECL | VOB_WRITE_MARGINS};
  size_t laidOut = 0;
  for (const bool ownAscii : {true, false}) {
    const std::vector<char16_t> table = byteUnits(ownAscii);
    const ByteDoc doc(table);
    for (const char* encoding : encodings) {
      for (uint32_t option : options) {
        const std::string label = std::string(encoding ? encoding : "default") + " " +
                                  std::to_string(option) + (ownAscii ? "" : " shifted");
        StringOutput dom;
        const std::u16string domEncoding = vobWriteNode(doc.both.dom.get(), dom, option, encoding);
        StringOutput flat;
        EXPECT_EQ(vobWriteFlatDocument(doc.both.flat, 0, flat, option, encoding, table.data()),
                  domEncoding);
        EXPECT_EQ(flat.bytes, dom.bytes) << label;
        const std::unique_ptr<VobFlatTemplate> layout =
            VobFlatTemplate::make(doc.both.flat, 0, option, encoding, table.data());
        if (layout == nullptr) continue;
        ++laidOut;
        EXPECT_EQ(layout->encodingName(), domEncoding);
        std::vector<std::string_view> texts;
        for (uint32_t leaf : layout->leaves()) texts.push_back(doc.both.flat[leaf].bytes);
        ASSERT_EQ(texts.size(), doc.bytes.size()) << label;
        StringOutput written;
        layout->write(texts.data(), written);
        EXPECT_EQ(written.bytes, dom.bytes) << label;
        // Straight into memory: the same bytes, and nothing past the room.
        const size_t room = layout->room(texts.data());
        std::string memory(room + 64, '\x5A');
        const size_t length = layout->write(texts.data(), memory.data());
        ASSERT_LE(length, room) << label;
        EXPECT_EQ(memory.substr(0, length), dom.bytes) << label;
        EXPECT_EQ(memory.substr(room), std::string(64, '\x5A')) << label;
      }
    }
  }
  // UTF-8 without references, by default and by name: four options each,
  // in both code pages.
  EXPECT_EQ(laidOut, 16u);
}

// A document of more leaves than the private use area has characters is
// laid out too, and written whole, in parts of any room, and to a stream
// beyond the buffer a thread keeps, as the DOM writer writes it.
TEST(FlatWriter, ALargeDocumentIsLaidOutAndWritesInParts) {
  const std::vector<char16_t> table = byteUnits();
  const ByteDoc doc(table, 9000);
  StringOutput dom;
  vobWriteNode(doc.both.dom.get(), dom, VOB_WRITE_XML_DECL | VOB_WRITE_MARGINS, nullptr);
  const std::unique_ptr<VobFlatTemplate> layout = VobFlatTemplate::make(
      doc.both.flat, 0, VOB_WRITE_XML_DECL | VOB_WRITE_MARGINS, nullptr, table.data());
  ASSERT_NE(layout, nullptr);
  std::vector<std::string_view> texts;
  for (uint32_t leaf : layout->leaves()) texts.push_back(doc.both.flat[leaf].bytes);
  ASSERT_EQ(texts.size(), doc.bytes.size());
  std::string whole(layout->room(texts.data()), '\0');
  whole.resize(layout->write(texts.data(), whole.data()));
  EXPECT_EQ(whole, dom.bytes);
  StringOutput streamed;
  layout->write(texts.data(), streamed);
  EXPECT_EQ(streamed.bytes, dom.bytes);
  ASSERT_GT(dom.bytes.size(), 64u * 1024);
  // Parts of their room exactly, of the start size and then their room,
  // and of a block's size; nothing is written past the room.
  constexpr char kFill = '\x5A';
  const struct {
    bool startSize;  // the first part's room
    size_t room;     // the others' (at least their own)
  } cases[] = {{false, 0}, {true, 0}, {false, 4096}};
  for (const auto& c : cases) {
    std::string written;
    size_t parts = 0;
    for (VobFlatTemplate::Part part; !part.done; ++parts) {
      ASSERT_LE(parts, texts.size() + 1);
      const size_t room =
          std::max(parts == 0 && c.startSize ? layout->startSize(texts.data()) : c.room,
                   layout->partRoom(texts.data(), part));
      std::string memory(room + 64, kFill);
      const size_t length = layout->writePart(texts.data(), part, memory.data(), room);
      ASSERT_LE(length, room);
      ASSERT_EQ(memory.substr(room), std::string(64, kFill));
      written.append(memory, 0, length);
    }
    EXPECT_EQ(written, dom.bytes) << c.startSize << " " << c.room;
    EXPECT_GT(parts, 1u);
  }
  // Texts whose bytes are their own UTF-8 fit the start size in one part.
  Both plain(7002);
  plain.add(u"rec", 0);
  std::vector<std::string> bytes;
  bytes.reserve(7000);
  for (int i = 0; i < 7000; ++i) {
    bytes.push_back("plain text " + std::to_string(i));
    plain.add(u"p", 0, std::u16string(bytes.back().begin(), bytes.back().end()));
    plain.flat.back().text = {};
    plain.flat.back().bytes = bytes.back();
  }
  StringOutput plainDom;
  vobWriteNode(plain.dom.get(), plainDom, VOB_WRITE_MARGINS, nullptr);
  const std::unique_ptr<VobFlatTemplate> plainLayout =
      VobFlatTemplate::make(plain.flat, 0, VOB_WRITE_MARGINS, nullptr, table.data());
  ASSERT_NE(plainLayout, nullptr);
  std::vector<std::string_view> plainTexts(bytes.begin(), bytes.end());
  std::string memory(plainLayout->startSize(plainTexts.data()), '\0');
  VobFlatTemplate::Part part;
  memory.resize(plainLayout->writePart(plainTexts.data(), part, memory.data(), memory.size()));
  EXPECT_TRUE(part.done);
  EXPECT_EQ(memory, plainDom.bytes);
}

// A code page with a byte whose unit is half a surrogate pair gets no
// layout: no form of it is UTF-8.
TEST(FlatWriter, ACodePageOfASurrogateUnitIsNotLaidOut) {
  std::vector<char16_t> table = byteUnits();
  const ByteDoc doc(table);
  ASSERT_NE(VobFlatTemplate::make(doc.both.flat, 0, 0, nullptr, table.data()), nullptr);
  table[0xFE] = 0xD800;
  EXPECT_EQ(VobFlatTemplate::make(doc.both.flat, 0, 0, nullptr, table.data()), nullptr);
  EXPECT_EQ(VobFlatTemplate::make(doc.both.flat, 0, 0, nullptr, nullptr), nullptr);
}

}  // namespace
