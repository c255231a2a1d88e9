#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dom_test_support.h"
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

}  // namespace
