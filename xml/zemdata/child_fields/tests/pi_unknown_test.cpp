// Processing-instruction fields and elements without a known cardinality.
#include <gtest/gtest.h>

#include "child_fields/children_info.h"
#include "child_fields/tests/child_test_support.h"
#include "zemdata/array.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_elem_array.h"
#include "zemdata/xml_elem_unknown.h"
#include "zemdata/xml_pi_single.h"
#include "zemdom/schema_util.h"
#include "zemutil/return_codes.h"

using namespace child_test;

namespace {

// The field of the instruction with the target under the field.
ZemDcRef<ZemDcXmlPiSingle> piOf(ZemDcXmlField& parent, const char* target) {
  // The id pairs the kind ID_PI with the target as its name. cast returns an untyped pointer to
  // the wanted class, or null, so the static_cast must name the class that the type id stands for.
  // A failed lookup is recorded as a test failure and yields an empty reference, which the caller
  // has to check before using it.
  VobRc rc;
  zemauto_ptr<ZemDcXmlId> id(
      new ZemDcXmlId(ZemDcXmlId::ID_PI, ZemDcXmlName(VobUniString(target), false)));
  ZemDcRef<ZemDcField> field = parent.getXmlField(rc, id, 0);
  EXPECT_TRUE(field) << target << ": " << rc.getMsg();
  return ZemDcRef<ZemDcXmlPiSingle>(
      field ? static_cast<ZemDcXmlPiSingle*>(field->cast(ZEMDC_XMLPISINGLE)) : nullptr);
}

// Reads the field through a typed reference, which leaves its outcome in rc. When there is no
// string, the code number becomes the text, so a failing comparison shows the reason, as "rc" and
// a number, instead of an empty string.
std::string piText(ZemDcXmlPiSingle& pi) {
  VobRc rc;
  ZemDcRef<ZemDcString> value(rc, ZemDcObjectRef(static_cast<ZemDcXmlField*>(&pi)));
  return value ? value->getString().toString() : "rc " + std::to_string(rc.getRc());
}

void setText(ZemDcXmlField& field, const char* value) {
  VobRc rc;
  field.set(rc, zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(value)), 0);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
}

}  // namespace

TEST(PiSingle, StandsForTheFirstInstructionOfItsTarget) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r><?t one?><?u x?><?t two?></r>");
  ZemDcRef<ZemDcXmlPiSingle> pi = piOf(*at<ZemDcXmlElem>(*doc, "r"), "t");
  ASSERT_TRUE(pi);
  EXPECT_EQ(piText(*pi), "one");
  // Under an element a second lookup gives the same field object; under a document it does not, as
  // a later test shows.
  EXPECT_EQ(pi.get(), piOf(*at<ZemDcXmlElem>(*doc, "r"), "t").get());
  ZemDcPathItem step(ZemDcPathItem::TYPE_NONE);
  pi->getPathItem(step);
  // The path step carries no target, so fields for the targets t and u cannot be told apart by
  // their paths.
  EXPECT_EQ(step.getField().toString(), "pi()");
  EXPECT_EQ(pi->getPath().toString(), "doc().r.pi()");
  // Removing takes only that instruction; the next of the target follows.
  pi->setNothing();
  EXPECT_EQ(domText(*doc), "<r><?u x?><?t two?></r>");
  // The field held since before the removal now reads the second instruction: it follows the
  // target, not one DOM node.
  EXPECT_EQ(piText(*pi), "two");
  pi->setNothing();
  // The call before this one took the last instruction of the target, so this one finds nothing
  // and must leave the instruction of target u alone.
  pi->setNothing();
  EXPECT_EQ(domText(*doc), "<r><?u x?></r>");
  EXPECT_FALSE(pi->hasActualValue());
}

TEST(PiSingle, AMissingInstructionIsEmptyAndWritingAppendsIt) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r><a/></r>");
  ZemDcRef<ZemDcXmlPiSingle> pi = piOf(*at<ZemDcXmlElem>(*doc, "r"), "t");
  VobRc rc;
  // The lookup itself succeeded; it is reading that reports the missing instruction, through the
  // return code and an empty reference.
  ZemDcRef<ZemDcString> none(rc, ZemDcObjectRef(static_cast<ZemDcXmlField*>(pi.get())));
  EXPECT_FALSE(none);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_EMPTY_FIELD));
  setText(*pi, "data");
  // The new instruction goes after the existing children of the element.
  EXPECT_EQ(domText(*doc), "<r><a/><?t data?></r>");
}

TEST(PiSingle, UnderTheDocumentItIsWrittenBeforeTheRoot) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r><a/></r>");
  ZemDcRef<ZemDcXmlPiSingle> pi = piOf(*doc, "t");
  ASSERT_TRUE(pi);
  setText(*pi, "v");
  // Appending as under an element would have put the instruction after the root; under a document
  // it has to come first.
  EXPECT_EQ(domText(*doc), "<?t v?><r><a/></r>");
  EXPECT_EQ(pi->getPath().toString(), "doc().pi()");
  // Each lookup under a document makes a new field.
  ZemDcRef<ZemDcXmlPiSingle> again = piOf(*doc, "t");
  EXPECT_NE(again.get(), pi.get());
  EXPECT_EQ(piText(*again), "v");
}

TEST(PiSingle, WritingUnderAMissingElementCreatesTheElement) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r><a/></r>");
  // There is no b in the document, yet the path lookup still hands out a field for it, and that
  // field can have fields of its own.
  ZemDcRef<ZemDcXmlPiSingle> pi = piOf(*at<ZemDcXmlElem>(*doc, "r.b"), "t");
  ASSERT_TRUE(pi);
  setText(*pi, "v");
  EXPECT_EQ(domText(*doc), "<r><a/><b><?t v?></b></r>");
}

TEST(PiSingle, AnInstructionWithoutTargetIsNotMade) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r/>");
  VobRc rc;
  // The id has a kind but no name. The lookup accepts it, and the refusal comes with the write,
  // which is why the write gets a return code of its own.
  zemauto_ptr<ZemDcXmlId> id(new ZemDcXmlId(ZemDcXmlId::ID_PI));
  ZemDcRef<ZemDcField> field = doc->getXmlField(rc, id, 0);
  ASSERT_TRUE(field);
  auto* pi = static_cast<ZemDcXmlPiSingle*>(field->cast(ZEMDC_XMLPISINGLE));
  VobRc written;
  pi->set(written, zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString("v")), 0);
  EXPECT_EQ(written.getRc(), static_cast<int32_t>(ZEMRC_INVALID_FIELD_NAME));
  EXPECT_EQ(domText(*doc), "<r/>");
}

TEST(PiSingle, DataThatWouldEndTheInstructionIsRefused) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r/>");
  ZemDcRef<ZemDcXmlPiSingle> pi = piOf(*doc, "t");
  VobRc rc;
  // Written out unchanged, this data would read back as an instruction, an element x and a second
  // instruction. The write is refused as a whole, so the document keeps its old content.
  pi->set(rc, zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString("a?><x/><?t b")), 0);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_STRING));
  EXPECT_STREQ(rc.getMsg(), "Processing instruction data cannot contain '?>'.");
  EXPECT_EQ(domText(*doc), "<r/>");
}

TEST(PiSingle, CloneHoldsItsOwnDetachedInstruction) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<?t v?><r/>");
  ZemDcRef<ZemDcXmlPiSingle> pi = piOf(*doc, "t");
  ZemDcObjectRef copy = pi->clone(VobFastHeapRef(), 0);
  auto* copied = static_cast<ZemDcXmlPiSingle*>(copy->cast(ZEMDC_XMLPISINGLE));
  ASSERT_TRUE(copied);
  EXPECT_EQ(piText(*copied), "v");
  // The copy has a DOM node of its own with no parent, so it carries the same data without being
  // part of the document.
  EXPECT_NE(copied->getPi(), pi->getPi());
  EXPECT_EQ(copied->getPi()->getParentNode(), nullptr);
}

TEST(PiSingle, HasNoSubFieldsAndIsNoArray) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<r/>");
  ZemDcRef<ZemDcXmlPiSingle> pi = piOf(*doc, "t");
  VobRc rc;
  EXPECT_TRUE(refused(lookup(rc, *pi, "x"), rc, ZEMRC_NOT_GROUP));
  VobRc repeating;
  zemauto_ptr<ZemDcXmlId> id(
      new ZemDcXmlId(ZemDcXmlId::ID_PI, ZemDcXmlName(VobUniString("t"), false)));
  // The same id that yields a field with options 0 fails when a repeating view is asked for,
  // because an instruction field cannot serve as an array.
  EXPECT_FALSE(
      at<ZemDcXmlElem>(*doc, "r")->getXmlField(repeating, id, ZemDcOptions::REPEATING_VIEW));
  EXPECT_EQ(repeating.getRc(), static_cast<int32_t>(ZEMRC_NOT_ARRAY));
  EXPECT_STREQ(repeating.getMsg(), "Field is not array.");
}

TEST(ElemUnknown, WithoutSchemaChildrenHaveNoKnownCardinality) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p><a>1</a><b/><a>2</a></p>");
  ZemDcRef<ZemDcXmlElemUnknown> a = at<ZemDcXmlElemUnknown>(*doc, "p.a");
  ASSERT_TRUE(a);
  EXPECT_EQ(ZemDcXmlElemBase::getText(a->getElement()).toString(), "1");
  // With no schema to limit the count, the range runs from zero to unbounded.
  EXPECT_EQ(a->getArrayLenRange(), ZemUtRange(0, ZemUtRange::kUnbounded));
  // As an array it is the repeating field of its name under the parent.
  VobRc rc;
  ZemDcRef<ZemDcArray> array(rc, ZemDcObjectRef(static_cast<ZemDcXmlField*>(a.get())));
  ASSERT_TRUE(array) << rc.getMsg();
  // Both a elements count, although b stands between them.
  EXPECT_EQ(array->getLen(), 2u);
}

TEST(ElemUnknown, SetNothingRemovesEveryElementOfTheName) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p><a>1</a><b/><a>2</a></p>");
  ZemDcRef<ZemDcXmlElemUnknown> a = at<ZemDcXmlElemUnknown>(*doc, "p.a");
  a->setNothing();
  EXPECT_EQ(domText(*doc), "<p><b/></p>");
  EXPECT_FALSE(a->hasActualValue());
}

TEST(ElemUnknown, AnArrayValueGoesToTheRepeatingField) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p><a>1</a><b/></p>");
  ZemDcRef<ZemDcXmlElemUnknown> a = at<ZemDcXmlElemUnknown>(*doc, "p.a");
  ZemDcRef<ZemDcObjectArray> values = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  VobRc rc;
  // The index is the current length, so each round appends: x goes to 0, y to 1 and z to 2.
  for (const char* value : {"x", "y", "z"})
    values->setAt(rc, values->getLen(),
                  zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(value)), 0);
  a->set(rc, ZemDcObjectRef(static_cast<ZemDcArray*>(values.get())), 0);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  // x replaces the text of the a that was there, which keeps its place before b. No elements exist
  // for y and z, so they are added at the end, after b.
  EXPECT_EQ(domText(*doc), "<p><a>x</a><b/><a>y</a><a>z</a></p>");
}

TEST(ElemUnknown, ASingleValueFillsTheFirstElementOnly) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p><a>1</a><b/><a>2</a></p>");
  setText(*at<ZemDcXmlElemUnknown>(*doc, "p.a"), "v");
  // The second a keeps its value, unlike with setNothing, which removes both.
  EXPECT_EQ(domText(*doc), "<p><a>v</a><b/><a>2</a></p>");
}

TEST(ElemArray, SettingAnItemValueCreatesTheElementsUpToIt) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<p/>");
  // Indexes start at 0, so this is the third a. The lookup works on an empty p and creates nothing
  // yet; the write adds two empty elements to reach the position.
  ZemDcRef<ZemDcXmlElem> third = at<ZemDcXmlElem>(*doc, "p.a[2]");
  ASSERT_TRUE(third);
  setText(*third, "v");
  EXPECT_EQ(domText(*doc), "<p><a/><a/><a>v</a></p>");
}

TEST(PiSingle, AfterTheDocumentGaveItsDomAwayTheFieldRaises) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parse("<?t v?><r/>");
  ZemDcRef<ZemDcXmlPiSingle> pi = piOf(*doc, "t");
  ASSERT_TRUE(pi->hasActualValue());
  // The document hands its DOM node over and the test releases it, while the field still exists.
  // Using the field afterwards must raise an error instead of reading the DOM that is gone.
  doc->releaseDomNode()->release();
  EXPECT_EQ(raised([&] { pi->hasActualValue(); }).getReturnCode(), ZEMRC_INTERNAL_ERROR);
}
