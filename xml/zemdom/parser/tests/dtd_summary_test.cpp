/*
 * Feeds small documents with an internal DTD through parseText and compares what the attribute map
 * and the element list hold afterwards. One shared document serves the attribute, element and
 * no-collector cases; two others cover an attribute list without an element declaration and mixed
 * content. List entries are read by position, so the order in which names are met is part of what
 * is checked.
 */
#include <gtest/gtest.h>

#include <xercesc/validators/DTD/DTDElementDecl.hpp>
#include <xercesc/validators/common/ContentSpecNode.hpp>

#include <iterator>
#include <string>

#include "parse_support.h"

namespace {

using XercesContentNode = xercesc::ContentSpecNode;

// A list has no index access, so this steps from the front; index must be below the size, or the
// end is dereferenced.
const ZemElement& entry(const ZemElementList& elements, size_t index) {
  return *std::next(elements.begin(), static_cast<std::ptrdiff_t>(index));
}

// b gets its attribute list before its element declaration, and c is named just in the content
// model of a. The four attributes cover a plain default, a fixed, an implied and an enumerated
// one.
const std::string kSubset =
    "<!DOCTYPE a [\n"
    "<!ATTLIST b x CDATA '1' y CDATA #FIXED '2' z CDATA #IMPLIED e (p|q) 'p'>\n"
    "<!ELEMENT a (b+|c)>\n"
    "<!ELEMENT b EMPTY>\n"
    "]>\n"
    "<a><b/></a>";

TEST(ZemXmlParserDtd, CollectsAttributeDefaults) {
  ZemAttrMap attrs;
  parseText(kSubset, 0, &attrs, nullptr);
  ASSERT_EQ(attrs.size(), 1u);
  const auto& b = attrs.at(u"b");
  EXPECT_EQ(b.size(), 3u);
  EXPECT_EQ(b.at(u"x"), std::make_pair(std::u16string(u"1"), false));
  EXPECT_EQ(b.at(u"y"), std::make_pair(std::u16string(u"2"), true));
  EXPECT_EQ(b.at(u"e"), std::make_pair(std::u16string(u"p"), false));
  // z is #IMPLIED, so three of the four attributes reach the map.
  EXPECT_EQ(b.count(u"z"), 0u);
}

TEST(ZemXmlParserDtd, SummarisesElementsInTheOrderMet) {
  ZemElementList elements;
  parseText(kSubset, 0, nullptr, &elements);
  ASSERT_EQ(elements.size(), 3u);
  // b is met first through its ATTLIST, a through its ELEMENT, and c last, while the content model
  // of a is copied.
  const ZemElement& b = entry(elements, 0);
  const ZemElement& a = entry(elements, 1);
  const ZemElement& c = entry(elements, 2);
  EXPECT_EQ(b.name, u"b");
  EXPECT_EQ(a.name, u"a");
  EXPECT_EQ(c.name, u"c");

  EXPECT_EQ(b.modelType, xercesc::DTDElementDecl::Empty);
  ASSERT_EQ(b.attributes.size(), 4u);
  EXPECT_EQ(b.attributes[0].name, u"x");
  EXPECT_EQ(b.attributes[0].defaultType, xercesc::XMLAttDef::Default);
  EXPECT_EQ(b.attributes[1].defaultType, xercesc::XMLAttDef::Fixed);
  EXPECT_EQ(b.attributes[2].defaultType, xercesc::XMLAttDef::Implied);
  EXPECT_TRUE(b.attributes[2].value.empty());
  EXPECT_EQ(b.attributes[3].type, xercesc::XMLAttDef::Enumeration);
  EXPECT_EQ(b.attributes[3].enumeration, (std::vector<std::u16string>{u"p", u"q"}));

  EXPECT_EQ(a.modelType, xercesc::DTDElementDecl::Children);
  ASSERT_TRUE(a.content.get());
  EXPECT_EQ(a.content->type, XercesContentNode::Choice);
  EXPECT_EQ(a.content->parent.get(), nullptr);
  // (b+|c) becomes a choice whose first operand is a one-or-more node around leaf b and whose
  // second is leaf c.
  const ZemContentNode& plus = *a.content->first;
  EXPECT_EQ(plus.type, XercesContentNode::OneOrMore);
  EXPECT_EQ(plus.parent.get(), a.content.get());
  EXPECT_FALSE(plus.parent.isOwner());
  EXPECT_EQ(plus.first->type, XercesContentNode::Leaf);
  EXPECT_EQ(plus.first->id, b.id);
  EXPECT_EQ(a.content->second->type, XercesContentNode::Leaf);

  EXPECT_NE(b.id, 0u);
  EXPECT_EQ(a.children.size(), 2u);
  EXPECT_EQ(a.children.at(u"b"), b.id);
  EXPECT_TRUE(a.children.count(u"c"));
  std::set<uint32_t> expectedIds{b.id};
  // c has no declaration, so either id result is accepted: a non-zero id must be in the set, a 0
  // must not.
  if (a.children.at(u"c") != 0) expectedIds.insert(a.children.at(u"c"));
  EXPECT_EQ(a.childIds, expectedIds);
  EXPECT_EQ(c.modelType, ZemElement::kNotDeclared);
  EXPECT_FALSE(a.redeclared);
}

TEST(ZemXmlParserDtd, AttributeListOfAnUndeclaredElement) {
  ZemElementList elements;
  parseText("<!DOCTYPE a [<!ATTLIST n k CDATA #IMPLIED><!ELEMENT a ANY>]><a/>", 0, nullptr,
            &elements);
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(entry(elements, 0).name, u"n");
  // attDef makes the entry without setting an id, and no ELEMENT for n follows to fill it in.
  EXPECT_EQ(entry(elements, 0).id, 0u);
  EXPECT_EQ(entry(elements, 0).modelType, ZemElement::kNotDeclared);
  EXPECT_EQ(entry(elements, 1).modelType, xercesc::DTDElementDecl::Any);
}

TEST(ZemXmlParserDtd, MixedContentHasACharacterDataLeaf) {
  ZemElementList elements;
  parseText("<!DOCTYPE a [<!ELEMENT a (#PCDATA|b)*><!ELEMENT b EMPTY>]><a>t<b/></a>", 0, nullptr,
            &elements);
  const ZemElement& a = entry(elements, 0);
  EXPECT_EQ(a.modelType, xercesc::DTDElementDecl::Mixed_Simple);
  EXPECT_EQ(a.children.size(), 1u);
  EXPECT_TRUE(a.children.count(u"b"));
  // Find the #PCDATA leaf: a leaf with id 0 somewhere in the tree.
  std::vector<const ZemContentNode*> pending{a.content.get()};
  bool characterLeaf = false;
  // An explicit stack visits the whole tree, so the leaf may sit at any depth; absent operands are
  // pushed as null and skipped.
  while (!pending.empty()) {
    const ZemContentNode* node = pending.back();
    pending.pop_back();
    if (!node) continue;
    characterLeaf = characterLeaf || (node->type == XercesContentNode::Leaf && node->id == 0);
    pending.push_back(node->first.get());
    pending.push_back(node->second.get());
  }
  EXPECT_TRUE(characterLeaf);
}

TEST(ZemXmlParserDtd, NoCollectorsCollectNothing) {
  // Both collectors start with stale entries to show that a parse empties them, even for a
  // document without a DTD.
  ZemAttrMap attrs{{u"old", {}}};
  ZemElementList elements(1);
  EXPECT_TRUE(parseText(kSubset, 0, &attrs, nullptr));
  EXPECT_EQ(attrs.size(), 1u);  // emptied, then refilled
  EXPECT_TRUE(parseText(kSubset, 0, nullptr, nullptr));
  parseText("<a/>", 0, &attrs, &elements);
  EXPECT_TRUE(attrs.empty());
  EXPECT_TRUE(elements.empty());
}

}  // namespace
