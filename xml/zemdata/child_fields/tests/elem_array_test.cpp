// Repeating elements: lazy search, length, trailing removal, items, the
// bound on creation, the root array and the copy that clone makes.
#include <gtest/gtest.h>
#include <xercesc/dom/DOMElement.hpp>

#include <string>
#include <vector>

#include "child_fields/children_info.h"
#include "child_fields/tests/child_test_support.h"
#include "zemdata/xml_elem_array.h"
#include "zemdata/xml_elem_array_item.h"
#include "zemdata/xml_elem_scalar.h"
#include "zemdom/schema_decl.h"
#include "zemutil/return_codes.h"

using namespace child_test;

namespace {

// The three a elements are split by b and c, so an index among them differs from the position
// among all children: a[1] is the third child of p. There is no white space between the tags, so
// the written document can be compared with this text directly.
constexpr const char* kMixed = "<p><a>1</a><b/><a>2</a><c/><a>3</a></p>";

// Asks the parent for the name as a repetition, through REPEATING_VIEW, so that even a name with
// no element or just one comes back as an array. A failed lookup fails the expectation and gives
// an empty reference.
ZemDcRef<ZemDcXmlElemArray> repeating(ZemDcXmlElem& parent, const char* name) {
  VobRc rc;
  zemauto_ptr<ZemDcXmlId> id(
      new ZemDcXmlId(ZemDcXmlId::ID_ELEM, ZemDcXmlName(VobUniString(name), false)));
  ZemDcRef<ZemDcField> field = parent.getXmlField(rc, id, ZemDcOptions::REPEATING_VIEW);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  return field ? ZemDcRef<ZemDcXmlElemArray>(
                     static_cast<ZemDcXmlElemArray*>(field->cast(ZEMDC_XMLELEMARRAY)))
               : ZemDcRef<ZemDcXmlElemArray>();
}

// Takes two casts because an item reports itself as ZEMDC_XMLELEM: the result of cast() is first
// read as that class and then narrowed to the item class. An index past the length still gives an
// item, one without an element. A refused index fails the expectation here, so tests of refusal
// call getAt themselves.
ZemDcRef<ZemDcXmlElemArrayItem> item(ZemDcXmlElemArray& array, uint32_t index) {
  VobRc rc;
  ZemDcObjectRef made = array.getAt(rc, index, 0);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  return ZemDcRef<ZemDcXmlElemArrayItem>(
      made ? static_cast<ZemDcXmlElemArrayItem*>(
                 static_cast<ZemDcXmlElem*>(made->cast(ZEMDC_XMLELEM)))
           : nullptr);
}

// Members are initialised in the order they are declared, and each needs the one before: p is
// looked up in doc, a in p. Googletest builds a new fixture for every test, so removals in one
// test do not reach the next.
struct MixedChildren : ::testing::Test {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse(kMixed);
  ZemDcRef<ZemDcXmlElem> p = at<ZemDcXmlElem>(*doc, "p");
  ZemDcRef<ZemDcXmlElemArray> a = repeating(*p, "a");
};

}  // namespace

TEST_F(MixedChildren, LengthCountsOnlyTheNameAndSkipsOthers) {
  ASSERT_TRUE(a);
  EXPECT_EQ(a->getClassId(), ZEMDC_XMLELEMARRAYCHILD);
  EXPECT_EQ(a->getLen(), 3u);
  // The index is zero-based and counts a elements alone, so 2 means the fifth child of p.
  EXPECT_EQ(ZemDcXmlElemBase::getText(a->findElement(2)).toString(), "3");
  // Looking one past the end answers null and does not create an element.
  EXPECT_EQ(a->findElement(3), nullptr);
}

TEST_F(MixedChildren, ShrinkingRemovesOnlyTheTrailingElements) {
  ZemDcRef<ZemDcXmlElemArrayItem> last = item(*a, 2);
  // The item is asked for its value while its element still exists, so the checks after the
  // shrinking show that it lets go of an element it had already found.
  ASSERT_TRUE(last->hasActualValue());
  a->setLen(2);
  EXPECT_EQ(domText(*doc), "<p><a>1</a><b/><a>2</a><c/></p>");
  EXPECT_EQ(a->getLen(), 2u);
  // The item stays a valid object and finds nothing.
  EXPECT_FALSE(last->hasActualValue());
  EXPECT_EQ(last->getElement(), nullptr);
}

TEST_F(MixedChildren, SetNothingRemovesEveryElementOfTheNameOnly) {
  a->setNothing();
  EXPECT_EQ(domText(*doc), "<p><b/><c/></p>");
  EXPECT_EQ(a->getLen(), 0u);
  EXPECT_FALSE(a->hasActualValue());
}

TEST_F(MixedChildren, GrowingAppendsEmptyElements) {
  // Going from 3 to 5 makes two elements. They go after the last child of p and not next to a
  // particular sibling.
  a->setLen(5);
  EXPECT_EQ(domText(*doc), "<p><a>1</a><b/><a>2</a><c/><a>3</a><a/><a/></p>");
  EXPECT_EQ(a->getLen(), 5u);
}

TEST_F(MixedChildren, ItemsAreKeptPerIndex) {
  ZemDcRef<ZemDcXmlElemArrayItem> first = item(*a, 1);
  // The first reference is still held here, so equal addresses mean one shared object and not a
  // new item at a reused address.
  ZemDcRef<ZemDcXmlElemArrayItem> again = item(*a, 1);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(first->getArrayIndex(), 1);
  EXPECT_EQ(first->getClassId(), ZEMDC_XMLELEM);
  EXPECT_EQ(ZemDcXmlElemBase::getText(first->getElement()).toString(), "2");
  // The parent of an item is the element around the repetition.
  EXPECT_EQ(first->getParent().get(), static_cast<ZemDcField*>(p.get()));
}

TEST_F(MixedChildren, AnIndexedPathGivesTheItem) {
  // Path indexes start at 0, unlike XPath positions: a[1] is the element with text 2.
  ZemDcRef<ZemDcXmlElem> second = at<ZemDcXmlElem>(*doc, "p.a[1]");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->getArrayIndex(), 1);
  EXPECT_EQ(ZemDcXmlElemBase::getText(second->getElement()).toString(), "2");
}

TEST(ElemArray, MissingParentGivesAnEmptyCompleteArray) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r><x/></r>");
  ZemDcRef<ZemDcXmlElem> r = at<ZemDcXmlElem>(*doc, "r");
  // No q exists under r, yet the lookup gives a field. The array below is then asked of a parent
  // that has no element itself.
  ZemDcRef<ZemDcXmlElem> q = at<ZemDcXmlElem>(*r, "q");
  ASSERT_TRUE(q);
  ZemDcRef<ZemDcXmlElemArray> a = repeating(*q, "a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->getLen(), 0u);
  // Taking the fields and asking for the length must leave the document as it was; neither q nor a
  // is created by reading.
  EXPECT_EQ(domText(*doc), "<r><x/></r>");
}

TEST(ElemArray, CreatingThroughAHighItemFillsTheGap) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r/>");
  ZemDcRef<ZemDcXmlElem> r = at<ZemDcXmlElem>(*doc, "r");
  ZemDcRef<ZemDcXmlElemArray> a = repeating(*r, "a");
  // An item can be had for an index the array does not reach yet. Nothing is created until
  // something is written through it.
  ZemDcRef<ZemDcXmlElemArrayItem> seventh = item(*a, 7);
  ASSERT_TRUE(seventh);
  EXPECT_FALSE(seventh->hasActualValue());
  VobRc rc;
  // Writing to item 7 of an empty array has to make elements 0 to 7, eight in all: seven empty
  // ones, then the one with the text.
  seventh->setFieldText(rc, VobUniString("x"));
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(a->getLen(), 8u);
  EXPECT_EQ(domText(*doc), "<r><a/><a/><a/><a/><a/><a/><a/><a>x</a></r>");
}

TEST(ElemArray, InvalidIndexesGiveNoItem) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r/>");
  ZemDcRef<ZemDcXmlElemArray> a = repeating(*at<ZemDcXmlElem>(*doc, "r"), "a");
  // These indexes are refused by getAt itself, with an error code and no item. Index 100001 in the
  // next test does get an item and is refused on writing.
  for (uint32_t index : {100000001u, 0xFFFFFFFFu}) {
    VobRc rc;
    EXPECT_FALSE(a->getAt(rc, index, 0)) << index;
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_INDEX)) << index;
  }
}

TEST(ElemArray, CreationBeyondTheBoundIsRefusedAndCreatesNothing) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r><a/></r>");
  ZemDcRef<ZemDcXmlElemArray> a = repeating(*at<ZemDcXmlElem>(*doc, "r"), "a");
  // One element exists already, so reaching index 100001 would need new elements at 1 to 100001.
  // That is 100001 of them, one more than the 100000 allowed.
  const uint32_t tooFar = 1 + ZemDcXmlElemArray::MAX_NEW_ELEMENTS;
  ZemDcRef<ZemDcXmlElemArrayItem> far = item(*a, tooFar);
  VobRc rc;
  far->setFieldText(rc, VobUniString("x"));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_INDEX));
  EXPECT_STREQ(rc.getMsg(),
               "Invalid array index: 100001. At most 100000 new elements are created at once.");
  // The same limit through the length: from 1 to 100002 is again 100001 new elements. setLen takes
  // no return code here, so the refusal shows only in the unchanged length and document.
  a->setLen(tooFar + 1);
  EXPECT_EQ(a->getLen(), 1u);
  EXPECT_EQ(domText(*doc), "<r><a/></r>");
  // Just inside the bound works.
  VobRc inside;
  // With one element present, index 2 needs two new ones, which brings the length to 3.
  EXPECT_TRUE(a->createElement(inside, 2));
  EXPECT_EQ(a->getLen(), 3u);
}

TEST(ElemArray, ItemLengthRangeFollowsTheMinimum) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r/>");
  ZemDcRef<ZemDcXmlElem> r = at<ZemDcXmlElem>(*doc, "r");
  ZemSchDeclUse use(ZemSchElementDecl::getAnyElement(), ZemUtRange(2, 5), false);
  VobRc rc;
  zemauto_ptr<ZemDcXmlId> id(
      new ZemDcXmlId(ZemDcXmlId::ID_ELEM, ZemDcXmlName(VobUniString("a"), false)));
  // The options are 0, so the repetition is not asked for by a view option; the declaration use
  // with its range of 2 to 5 is what is passed instead.
  ZemDcRef<ZemDcField> field = r->getXmlField(rc, id, &use, 0);
  ASSERT_TRUE(field) << rc.getMsg();
  auto* a = static_cast<ZemDcXmlElemArray*>(field->cast(ZEMDC_XMLELEMARRAY));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->getArrayLenRange(), ZemUtRange(2, 5));
  // Items below the minimum of 2 are required, which gives 1 to 1 for index 1. From index 2 on,
  // within the range, an item may be absent, which gives 0 to 1.
  EXPECT_EQ(item(*a, 1)->getArrayLenRange(), ZemUtRange(1, 1));
  EXPECT_EQ(item(*a, 2)->getArrayLenRange(), ZemUtRange(0, 1));
}

TEST(ElemArrayRoot, ElementsAreDetachedAndMadeWhenAsked) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r/>");
  auto* root = new ZemDcXmlElemArrayRoot(new ZemDcXmlId(doc->getRoot()->getId()), doc.get());
  ZemDcRef<ZemDcXmlElemArray> a(root);
  EXPECT_EQ(a->getLen(), 0u);
  EXPECT_EQ(a->getArrayLenRange(), ZemUtRange(0, ZemUtRange::kUnbounded));
  a->setLen(3);
  EXPECT_EQ(a->getLen(), 3u);
  xercesc::DOMElement* first = a->findElement(0);
  ASSERT_TRUE(first);
  // The elements of a root array have no parent node, which is why the document text at the end is
  // still the bare r.
  EXPECT_EQ(first->getParentNode(), nullptr);
  // Asking again must give the same node; a fresh element for each call would lose what was
  // written to the earlier one.
  EXPECT_EQ(a->findElement(0), first);
  EXPECT_EQ(a->findElement(5), nullptr);
  EXPECT_EQ(domText(*doc), "<r/>");
}

TEST_F(MixedChildren, CloneCopiesEveryElementAndItem) {
  // The reference from item() ends with this statement, yet the declaration must still be there
  // for clone to carry over.
  item(*a, 1)->declareNs(VobUniString("q"), VobUniString("urn:q"));
  ZemDcObjectRef copy = a->clone(VobFastHeapRef(), 0);
  auto* copied = static_cast<ZemDcXmlElemArray*>(copy->cast(ZEMDC_XMLELEMARRAY));
  ASSERT_TRUE(copied);
  // The source is a child array, its copy a root array: the copied elements do not belong under p.
  EXPECT_EQ(copied->getClassId(), ZEMDC_XMLELEMARRAYROOT);
  ASSERT_EQ(copied->getLen(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    // Different nodes with equal text: the elements themselves are copied, not shared with the
    // source.
    EXPECT_NE(copied->findElement(i), a->findElement(i));
    EXPECT_EQ(domText(copied->findElement(i)), domText(a->findElement(i)));
  }
  // The item of the source comes with its namespace declarations.
  const ZemDcXmlElemBase::NsDeclMap* decls = item(*copied, 1)->getNsDecls();
  ASSERT_TRUE(decls);
  EXPECT_EQ(decls->at(VobUniString("q")).toString(), "urn:q");
  EXPECT_FALSE(item(*copied, 0)->getNsDecls());
  // The copy is independent of the document.
  copied->setLen(1);
  EXPECT_EQ(a->getLen(), 3u);
}

TEST(ElemScalar, UnderTheDocumentItIsTheDocumentElementWhateverItsName) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r><x/></r>");
  // Built directly with the document as parent and a name that matches nothing in it. The element
  // found is still r, because the name is not compared at this level.
  auto* other = new ZemDcXmlElemScalar(
      new ZemDcXmlId(ZemDcXmlId::ID_ELEM, ZemDcXmlName(VobUniString("other"), false)), doc.get(),
      nullptr, nullptr, ZemSchElementDecl::getAnyElement(), VobFastHeapRef());
  other->setTemporal();
  ZemDcRef<ZemDcXmlElem> held(other);
  EXPECT_EQ(other->getElement(), doc->getDocument()->getDocumentElement());
}

TEST(ElemArray, AnItemAloneKeepsItsDocumentAlive) {
  // Declared outside the inner block so that it outlives doc. After the block this reference is
  // the test's last hold on the document, and both the text and the parent must still be reachable
  // through it.
  ZemDcRef<ZemDcXmlElem> second;
  {
    ZemDcRef<ZemDcXmlDocStandalone> doc = parse(kMixed);
    second = at<ZemDcXmlElem>(*doc, "p.a[1]");
  }
  ASSERT_TRUE(second);
  EXPECT_EQ(ZemDcXmlElemBase::getText(second->getElement()).toString(), "2");
  EXPECT_EQ(second->getParent()->getName().toString(), "p");
}

TEST(ElemArray, TemporalArraysGiveTemporalItems) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse(kMixed);
  ZemDcRef<ZemDcXmlElem> p = at<ZemDcXmlElem>(*doc, "p");
  ZemSchDeclUse use(ZemSchElementDecl::getAnyElement(), ZemUtRange(0, 9), false);
  zemauto_ptr<ZemDcXmlId> id(
      new ZemDcXmlId(ZemDcXmlId::ID_ELEM, ZemDcXmlName(VobUniString("a"), false)));
  VobRc rc;
  ZemDcRef<ZemDcField> field = p->getXmlField(rc, id, &use, ZemDcOptions::TEMPORAL_CHILD);
  auto* a = static_cast<ZemDcXmlElemArray*>(field->cast(ZEMDC_XMLELEMARRAY));
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->isTemporal());
  ZemDcRef<ZemDcXmlElemArrayItem> third = item(*a, 2);
  EXPECT_TRUE(third->isTemporal());
  // Drops the test's reference to the array. The plain pointer a must not be used from here on;
  // third is what keeps the array alive.
  field = ZemDcRef<ZemDcField>();
  // The item holds the array; both go with the item's last reference.
  EXPECT_EQ(ZemDcXmlElemBase::getText(third->getElement()).toString(), "3");
  third = ZemDcRef<ZemDcXmlElemArrayItem>();
  EXPECT_EQ(domText(*doc), kMixed);
}

TEST(ElemArray, ManyItemsThroughPathsStayUsable) {
  std::string xml = "<p>";
  // Each v holds the index of its a, so a lookup that lands on the wrong item shows up as a wrong
  // number.
  for (int i = 0; i < 40; ++i) xml += "<a><v>" + std::to_string(i) + "</v></a>";
  xml += "</p>";
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse(xml);
  // More fields than the recently-used list holds.
  for (int i = 0; i < 40; ++i) {
    const std::string path = "p.a[" + std::to_string(i) + "].v";
    ZemDcRef<ZemDcXmlElem> v = at<ZemDcXmlElem>(*doc, path.c_str());
    ASSERT_TRUE(v) << path;
    EXPECT_EQ(ZemDcXmlElemBase::getText(v->getElement()).toString(), std::to_string(i));
  }
  // Both temporary references live until the comparison is done, so equal addresses prove that
  // repeated lookups give one field.
  EXPECT_EQ(at<ZemDcXmlElem>(*doc, "p.a[39].v").get(), at<ZemDcXmlElem>(*doc, "p.a[39].v").get());
}

// A new element is seen by every field of its name and changes nothing for
// the other children.
TEST(ElemScalar, ANewElementIsSeenByTheFieldsOfItsNameOnly) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p><b>1</b><a>2</a></p>");
  ZemDcRef<ZemDcXmlElem> p = at<ZemDcXmlElem>(*doc, "p");
  ZemDcRef<ZemDcXmlElemArray> cs = repeating(*p, "c");
  ZemDcRef<ZemDcXmlElem> b = at<ZemDcXmlElem>(*doc, "p.b");
  ZemDcRef<ZemDcXmlElem> a = at<ZemDcXmlElem>(*doc, "p.a");
  ZemDcRef<ZemDcXmlElem> c = at<ZemDcXmlElem>(*doc, "p.c", ZemDcOptions::SINGLE_VIEW);
  ASSERT_TRUE(cs && b && a && c);
  // These two checks make the array and the single view look for c while there is none. The write
  // below then has to correct answers already given, not just a first search.
  EXPECT_EQ(cs->getLen(), 0u);
  EXPECT_FALSE(c->hasActualValue());

  VobRc rc;
  c->setCharData(rc, VobUniString(u"3"));
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(domText(*doc), "<p><b>1</b><a>2</a><c>3</c></p>");
  EXPECT_EQ(c->getElement(), p->getElement()->getLastChild());
  // The element was made through the single view, and the array, which had answered 0 before, must
  // count it.
  EXPECT_EQ(cs->getLen(), 1u);
  EXPECT_EQ(ZemDcXmlElemBase::getText(cs->findElement(0)).toString(), "3");
  EXPECT_EQ(ZemDcXmlElemBase::getText(b->getElement()).toString(), "1");
  EXPECT_EQ(ZemDcXmlElemBase::getText(a->getElement()).toString(), "2");

  // A second element of the name through the repetition: the single view
  // still stands for the first.
  cs->setLen(2);
  EXPECT_EQ(domText(*doc), "<p><b>1</b><a>2</a><c>3</c><c/></p>");
  EXPECT_EQ(ZemDcXmlElemBase::getText(c->getElement()).toString(), "3");
}

TEST(ElemScalar, AnAppendedElementOfItsNameMovesOnlySingleViewsThatHadNone) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p><c k=\"1\">1</c></p>");
  ZemDcRef<ZemDcXmlElem> c = at<ZemDcXmlElem>(*doc, "p.c", ZemDcOptions::SINGLE_VIEW);
  ZemDcRef<ZemDcXmlElem> d = at<ZemDcXmlElem>(*doc, "p.d", ZemDcOptions::SINGLE_VIEW);
  ASSERT_TRUE(c && d);
  // Both views are made to search before anything is appended: c finds its element, d finds none.
  // The difference between them is what the rest of the test relies on.
  ASSERT_TRUE(c->hasActualValue());
  EXPECT_FALSE(d->hasActualValue());

  // Elements of both names appended through filtered fields: the view that
  // holds its element keeps the first match, the one that had none finds
  // the new element.
  VobRc rc;
  for (const char* path : {"p.c[@k=2]", "p.d[@k=3]"}) {
    ZemDcRef<ZemDcXmlElem> filtered = at<ZemDcXmlElem>(*doc, path);
    ASSERT_TRUE(filtered) << path;
    // Writing through a filtered field with no match appends an element that satisfies the filter:
    // for p.c[@k=2] it gets the attribute k with value 2 as well as the text.
    filtered->setCharData(rc, VobUniString(u"new"));
    ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  }
  EXPECT_EQ(domText(*doc), "<p><c k=\"1\">1</c><c k=\"2\">new</c><d k=\"3\">new</d></p>");
  EXPECT_EQ(ZemDcXmlElemBase::getText(c->getElement()).toString(), "1");
  ASSERT_TRUE(d->hasActualValue());
  EXPECT_EQ(d->getElement(), at<ZemDcXmlElem>(*doc, "p")->getElement()->getLastChild());
}

// Among many siblings an appended element still reaches the views of its
// name that had none, matched as their names are: as written without
// namespaces, by URI and local part with them, so that a name of another
// URI stays without one.
TEST(ElemScalar, AnAppendedElementReachesTheViewsOfItsNameAmongManySiblings) {
  const struct {
    uint32_t options;
    const char* first;  // a view, then the filtered field that appends one of its name
    const char* firstAppended;
    const char* second;
    const char* secondAppended;
  } cases[] = {
      {NO_NAMESPACES, "p.a", "p.a[@k=1]", "p.b", "p.b[@k=2]"},
      {0, "p.n:a", "p.n:a[@k=1]", "p.a", "p.a[@k=2]"},
  };
  for (const auto& c : cases) {
    ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p/>", c.options);
    // The prefix n in the second case's paths needs this declaration. There n:a and a share their
    // local part and differ by URI alone.
    at<ZemDcXmlElem>(*doc, "p")->declareNs(VobUniString("n"), VobUniString("urn:n"));
    VobRc rc;
    for (int i = 0; i < 300; ++i) {
      const std::string path = "p.s" + std::to_string(i);
      ZemDcRef<ZemDcXmlElem> sibling = at<ZemDcXmlElem>(*doc, path.c_str());
      ASSERT_TRUE(sibling && sibling->createElement(rc)) << path << ": " << rc.getMsg();
    }
    ZemDcRef<ZemDcXmlElem> first = at<ZemDcXmlElem>(*doc, c.first, ZemDcOptions::SINGLE_VIEW);
    ZemDcRef<ZemDcXmlElem> second = at<ZemDcXmlElem>(*doc, c.second, ZemDcOptions::SINGLE_VIEW);
    ASSERT_TRUE(first && second) << c.first;
    EXPECT_FALSE(first->hasActualValue()) << c.first;
    EXPECT_FALSE(second->hasActualValue()) << c.second;
    // A failed ASSERT inside the lambda leaves the lambda and not the test, so the value checks
    // after each call are what stop the test.
    const auto append = [&](const char* path, const char* text) {
      ZemDcRef<ZemDcXmlElem> filtered = at<ZemDcXmlElem>(*doc, path);
      ASSERT_TRUE(filtered) << path;
      filtered->setCharData(rc, VobUniString(text));
      ASSERT_TRUE(rc.isOk()) << rc.getMsg();
    };
    append(c.firstAppended, "1");
    ASSERT_TRUE(first->hasActualValue()) << c.first;
    // The first append must not reach the other view. In the second case this fails if names are
    // matched by local part alone, since n:a would then pass for a.
    EXPECT_FALSE(second->hasActualValue()) << c.second;
    append(c.secondAppended, "2");
    ASSERT_TRUE(second->hasActualValue()) << c.second;
    EXPECT_EQ(ZemDcXmlElemBase::getText(first->getElement()).toString(), "1") << c.first;
    EXPECT_EQ(ZemDcXmlElemBase::getText(second->getElement()).toString(), "2") << c.second;
  }
}

// A field whose caller knows the parent's children of its name looks at
// those alone: it takes the first that matches (filter and all), makes its
// element when none does, and searches every child once a candidate is
// no longer the parent's.
TEST(ElemScalar, ASearchAmongCandidatesLooksAtThemAlone) {
  // A new field, which has not looked for its element yet.
  const auto single = [](ZemDcXmlDocStandalone& doc, const char* step) {
    VobRc rc;
    ZemDcPath path;
    path.parse(rc, VobUniString(step));
    // The identifier is built from the first path step, so a filter such as [@k=2] becomes part of
    // what the field looks for.
    zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(rc, *path.begin(), false));
    ZemDcRef<ZemDcField> field =
        at<ZemDcXmlElem>(doc, "p")->getXmlField(rc, id, ZemDcOptions::SINGLE_VIEW);
    auto* made =
        field ? static_cast<ZemDcXmlElemScalar*>(field->cast(ZEMDC_XMLELEMSCALAR)) : nullptr;
    // A field that had already searched could answer from the element it holds, and the candidates
    // would go untested. isDirty() confirms that the search is still to come.
    EXPECT_TRUE(made && made->isDirty()) << step << ": " << rc.getMsg();
    return ZemDcRef<ZemDcXmlElemScalar>(made);
  };
  const auto children = [](ZemDcXmlDocStandalone& doc) {
    std::vector<const xercesc::DOMElement*> all;
    for (const xercesc::DOMElement* e =
             doc.getDocument()->getDocumentElement()->getFirstElementChild();
         e; e = e->getNextElementSibling())
      all.push_back(e);
    return all;
  };
  VobRc rc;
  {
    ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p><a k='1'>1</a><b/><a k='2'>2</a></p>");
    const std::vector<const xercesc::DOMElement*> all = children(*doc);
    ZemDcRef<ZemDcXmlElemScalar> second = single(*doc, "a[@k=2]");
    // Both a elements are offered and the filter decides: the first has k=1, so the second is
    // returned and nothing is created.
    EXPECT_EQ(second->createElementAmong(rc, {all[0], all[2]}), all[2]);
    // Left out of the candidates, the matching child is not found: made.
    ZemDcRef<ZemDcXmlElemScalar> b = single(*doc, "b");
    // A b exists, but an empty candidate list says there is none, so a second b is appended. A
    // caller must therefore pass every child of the name or risk a duplicate.
    xercesc::DOMElement* made = b->createElementAmong(rc, {});
    ASSERT_TRUE(made) << rc.getMsg();
    EXPECT_NE(made, all[1]);
    EXPECT_EQ(domText(*doc), "<p><a k=\"1\">1</a><b/><a k=\"2\">2</a><b/></p>");
  }
  {
    ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p><a>1</a><a>2</a></p>");
    std::vector<const xercesc::DOMElement*> all = children(*doc);
    // Xerces returns the removed node without freeing it, so all[0] is still a valid pointer, now
    // without p as its parent. It may be released only after the search that is given it.
    xercesc::DOMNode* gone = doc->getDocument()->getDocumentElement()->removeChild(
        const_cast<xercesc::DOMElement*>(all[0]));
    ZemDcRef<ZemDcXmlElemScalar> a = single(*doc, "a");
    // The one candidate is no longer a child of p, so the list cannot be relied on. The full
    // search finds the remaining a and no new element is made.
    EXPECT_EQ(a->createElementAmong(rc, {all[0]}), all[1]);
    gone->release();
  }
}
