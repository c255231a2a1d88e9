/*
 * These tests drive attribute fields through small parsed documents and compare the written text
 * after each change. A field is looked up by path first, which works even when its attribute or
 * element is missing; only a write creates the nodes. Reads of missing attributes report a code,
 * and refused writes must leave the document text unchanged. Other cases cover prefix choice,
 * filter attributes under an element cleaner, path steps and typed values. Expected errors mostly
 * get an rc of their own, so that an earlier result cannot mask them.
 */
#include <gtest/gtest.h>

#include "namespaces/tests/ns_test_support.h"
#include "zemdata/xml_elem_cleaner.h"
#include "zemutil/return_codes.h"

namespace {

TEST(XmlAttr, ReadsWritesAndRemovesItsAttribute) {
  NsFieldDoc doc = nsParsedDoc("<r><a k='1'/></r>");
  ZemDcRef<ZemDcXmlAttr> k = nsAttr(doc.root(), "a.@k");
  ASSERT_TRUE(k);
  VobRc rc;
  EXPECT_EQ(k->getCharData(rc), nsU("1"));
  EXPECT_TRUE(k->hasValue() && k->hasActualValue());
  k->setCharData(rc, nsU("2"));
  EXPECT_EQ(doc.xml(), "<r><a k=\"2\"/></r>");
  // Removing the attribute leaves the field object usable: it now answers as empty.
  k->setNothing();
  EXPECT_EQ(doc.xml(), "<r><a/></r>");
  EXPECT_FALSE(k->hasActualValue());
  // The second call finds no attribute and returns early, so repeating it does no harm.
  k->setNothing();
  EXPECT_EQ(doc.xml(), "<r><a/></r>");
  EXPECT_TRUE(rc.isOk());
  VobRc empty;
  EXPECT_EQ(k->getCharData(empty), nsU(""));
  EXPECT_EQ(empty.getRc(), static_cast<int32_t>(ZEMRC_EMPTY_FIELD));
  // A missing attribute is reported by code alone, with an empty message.
  EXPECT_STREQ(empty.getMsg(), "");
}

// Character data XML cannot hold (a control character, a surrogate without
// its pair, a non-character) is refused as a string value is, for elements
// and attributes alike, and the document stays as it was; a whole pair is
// kept.
template <class Field>
void expectCharDataRefusals(NsFieldDoc& doc, const ZemDcRef<Field>& field, const char* path) {
  // A \x escape takes in every hex digit that follows, so the letter after it must not be one of a
  // to f; y is fine. The high surrogate is tried both before a letter and at the very end, where
  // there is no next unit to look at.
  const std::u16string refused[] = {u"x\u0001y", u"x\xD800y", u"x\xDC00", u"x\xD83D", u"x\uFFFEy"};
  ASSERT_TRUE(field) << path;
  // The text is taken anew in each call because the accepted write at the end of this function
  // changes the document for the next caller.
  const std::string before = doc.xml();
  for (const std::u16string& bad : refused) {
    VobRc rc;
    field->setCharData(rc, VobUniString(bad.c_str()));
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_CONVERSION_FAILED)) << path;
    // Searching backwards from position 0 can match only at the start, so this tests the prefix of
    // the message and leaves the rest open. A null message is read as empty.
    EXPECT_EQ(std::string(rc.getMsg() ? rc.getMsg() : "")
                  .rfind("Cannot store text to XML, text contains not-allowed characters: ", 0),
              0u)
        << path;
    EXPECT_EQ(doc.xml(), before) << path;
  }
  VobRc rc;
  // The two units D83D DE00 form one character, U+1F600, so neither half may be judged alone.
  field->setCharData(rc, VobUniString(u"p\xD83D\xDE00q"));
  EXPECT_TRUE(rc.isOk()) << path;
  EXPECT_EQ(field->getCharData(rc), VobUniString(u"p\xD83D\xDE00q")) << path;
}

// Both calls share one document, and the element goes first: its text has already changed when the
// attribute is tried.
TEST(XmlAttr, CharacterDataXmlCannotHoldIsRefused) {
  NsFieldDoc doc = nsParsedDoc("<r><a k='1'>t</a></r>");
  expectCharDataRefusals(doc, nsElem(doc.root(), "a"), "a");
  expectCharDataRefusals(doc, nsAttr(doc.root(), "a.@k"), "a.@k");
}

// Path text can name attributes that no DOM node can carry: an empty name,
// or a namespace that only its reserved prefix may bind. Setting one is an
// error (the DOM would raise, or a declaration would be written that no
// parser reads back), and the document stays as it was.
TEST(XmlAttr, NamesTheDomCannotCarryAreRefused) {
  // The two rows with "@" differ only in the option, since names are checked both with and without
  // namespaces. In the last row the positions count from 0: u, r, n and the colon take 0 to 3,
  // which puts the control character at 4.
  const struct {
    const char* path;
    uint32_t options;
    const char* message;
  } cases[] = {
      {"@", 0, "Invalid XML Name: "},
      {"@", ZemDcXmlDoc::NAMESPACES_DISABLED, "Invalid XML Name: "},
      {"'@uri(urn:a):'", 0, "Invalid XML Name: "},
      {"'@uri(http://www.w3.org/2000/xmlns/):a'", 0,
       "Namespace 'http://www.w3.org/2000/xmlns/' is reserved for prefix 'xmlns'."},
      {"'@uri(http://www.w3.org/XML/1998/namespace):a'", 0,
       "Namespace 'http://www.w3.org/XML/1998/namespace' is reserved for prefix 'xml'."},
      {"'@uri(urn:\x1d):a'", 0, "Invalid namespace URI: Invalid character 0x1D at pos 4."},
  };
  for (const auto& c : cases) {
    // Each case gets its own document, because the options are fixed when the document is made.
    NsFieldDoc doc = nsParsedDoc("<r/>", c.options);
    // Looking up the field succeeds even for these names; the refusal comes only when the write
    // tries to create the attribute.
    ZemDcRef<ZemDcXmlAttr> attr = nsAttr(doc.root(), c.path);
    ASSERT_TRUE(attr) << c.path;
    VobRc rc;
    attr->setCharData(rc, nsU("v"));
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_FIELD_NAME)) << c.path;
    EXPECT_EQ(std::string(rc.getMsg() ? rc.getMsg() : "").rfind(c.message, 0), 0u)
        << c.path << ": " << (rc.getMsg() ? rc.getMsg() : "");
    EXPECT_EQ(doc.xml(), "<r/>") << c.path;
  }
  // A declaration is an attribute in the namespace of declarations.
  NsFieldDoc doc = nsParsedDoc("<r/>");
  VobRc rc;
  // The same kind of write passes when the reserved prefix is the one used.
  nsAttr(doc.root(), "@xmlns:p")->setCharData(rc, nsU("urn:p"));
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(doc.xml(), "<r xmlns:p=\"urn:p\"/>");
}

// The xml prefix is bound in every document: its attributes are read,
// written and used in filters without a declaration.
TEST(XmlAttr, TheXmlPrefixIsAlwaysBound) {
  NsFieldDoc doc = nsParsedDoc("<r xml:lang='en'><a/></r>");
  VobRc rc;
  ZemDcRef<ZemDcXmlAttr> lang = nsAttr(doc.root(), "@xml:lang");
  ASSERT_TRUE(lang);
  EXPECT_EQ(lang->getCharData(rc), nsU("en"));
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  // The element a exists but has no such attribute, so this write creates it, and no xmlns:xml
  // declaration may appear in the text.
  nsAttr(doc.root(), "a.@xml:space")->setCharData(rc, nsU("preserve"));
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  // No b exists yet. Writing to it creates the element together with the attribute its filter asks
  // for, so that the same path finds it again.
  nsElem(doc.root(), "b[@xml:lang=de]")->setCharData(rc, nsU("x"));
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(doc.xml(),
            "<r xml:lang=\"en\"><a xml:space=\"preserve\"/><b xml:lang=\"de\">x</b></r>");
  VobRc found;
  EXPECT_EQ(nsAttr(doc.root(), "b[@xml:lang=de].@xml:lang")->getCharData(found), nsU("de"));
  EXPECT_TRUE(found.isOk()) << found.getMsg();
}

TEST(XmlAttr, AMissingElementIsReadWithoutMakingIt) {
  NsFieldDoc doc = nsParsedDoc("<r/>");
  ZemDcRef<ZemDcXmlAttr> k = nsAttr(doc.root(), "a.@k");
  ASSERT_TRUE(k);
  VobRc rc;
  // The returned text is ignored; what counts is the code and that no element a appears.
  k->getCharData(rc);
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_EMPTY_FIELD));
  EXPECT_EQ(doc.xml(), "<r/>");
  VobRc setRc;
  // The write creates the element a first and then its attribute. It uses a new rc because the
  // first one still holds the error from reading.
  k->setCharData(setRc, nsU("v"));
  EXPECT_TRUE(setRc.isOk()) << setRc.getMsg();
  EXPECT_EQ(doc.xml(), "<r><a k=\"v\"/></r>");
}

// The document binds p to urn:other while the fields use p for urn:a. The existing declaration
// must stay, so the attribute is written with a new prefix, p1. The prefix q is free and is
// declared as it is.
TEST(XmlAttr, NamespacedAttributesDeclareTheirPrefix) {
  NsFieldDoc doc = nsParsedDoc("<r xmlns:p='urn:other'/>");
  doc.root().declareNs(nsU("p"), nsU("urn:a"));
  doc.root().declareNs(nsU("q"), nsU("urn:q"));
  ZemDcRef<ZemDcXmlAttr> p = nsAttr(doc.root(), "@p:k");
  ZemDcRef<ZemDcXmlAttr> q = nsAttr(doc.root(), "@q:k");
  ASSERT_TRUE(p && q);
  VobRc rc;
  p->setCharData(rc, nsU("1"));
  q->setCharData(rc, nsU("2"));
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(doc.xml(),
            "<r p1:k=\"1\" q:k=\"2\" xmlns:p=\"urn:other\" xmlns:p1=\"urn:a\" xmlns:q=\"urn:q\"/>");
  // The real prefix is the one in the DOM; the translated one is the one that paths use. Path text
  // is built with the second, so it stays @p:k.
  EXPECT_EQ(p->getRealPrefix(rc), nsU("p1"));
  EXPECT_EQ(p->getTranslPrefix(rc), nsU("p"));
  ZemDcPathItem step;
  p->getPathItem(step);
  // toString() takes a range of steps, here the single one.
  EXPECT_EQ(ZemDcPath::toString(&step, &step + 1), nsU("@p:k"));
}

TEST(XmlAttr, DeclarationsAreWrittenAsTheyAre) {
  NsFieldDoc doc = nsParsedDoc("<r/>");
  ZemDcRef<ZemDcXmlAttr> p = nsAttr(doc.root(), "@xmlns:p");
  ZemDcRef<ZemDcXmlAttr> d = nsAttr(doc.root(), "@xmlns");
  ASSERT_TRUE(p && d);
  VobRc rc;
  p->setCharData(rc, nsU("urn:p"));
  d->setCharData(rc, nsU("urn:d"));
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  // The text lists xmlns before xmlns:p although p was set first, so expected strings do not
  // follow the order of the writes.
  EXPECT_EQ(doc.xml(), "<r xmlns=\"urn:d\" xmlns:p=\"urn:p\"/>");
  EXPECT_EQ(p->getCharData(rc), nsU("urn:p"));
}

// Without namespaces the step is built from the whole name, with no prefix to translate.
TEST(XmlAttr, PathStepsAndSubFields) {
  NsFieldDoc doc = nsParsedDoc("<r id='1'/>", ZemDcXmlDoc::NAMESPACES_DISABLED);
  ZemDcRef<ZemDcXmlAttr> id = nsAttr(doc.root(), "@id");
  ASSERT_TRUE(id);
  ZemDcPathItem step;
  id->getPathItem(step);
  EXPECT_EQ(ZemDcPath::toString(&step, &step + 1), nsU("@id"));
  VobRc rc;
  EXPECT_FALSE(nsField(rc, *id, "x"));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_NOT_GROUP));
  // The attribute itself reports only the first sentence; the path is added on the way out through
  // getField().
  EXPECT_STREQ(rc.getMsg(), "Field is not a group. Path: x .");
  VobRc docRc;
  ZemDcRef<ZemDcField> back = nsField(docRc, *id, "doc()");
  // The cast gives both sides the same pointer type, so the comparison is of the same base object.
  EXPECT_EQ(back.get(), static_cast<ZemDcField*>(doc.doc.get()));
}

// The path selects e by k=1, which makes k the filter attribute and o an ordinary one.
TEST(XmlAttr, TheFilterAttributeStaysWhileTheCleanerHoldsItsElement) {
  NsFieldDoc doc = nsParsedDoc("<r><e k='1' o='x'>t</e></r>");
  ZemDcRef<ZemDcXmlElem> e = nsElem(doc.root(), "e[@k=1]");
  ASSERT_TRUE(e);
  ZemDcRef<ZemDcXmlAttr> k = nsAttr(*e, "@k");
  ZemDcRef<ZemDcXmlAttr> o = nsAttr(*e, "@o");
  ASSERT_TRUE(k && o);
  EXPECT_TRUE(k->isFilter());
  EXPECT_FALSE(o->isFilter());
  VobRc rc;
  {
    // The cleaner empties the element at once: o and the text go, while k stays so that the
    // element still matches its path.
    ZemDcXmlElemCleaner cleaner(e, false, false);
    EXPECT_TRUE(e->isCleaning());
    EXPECT_EQ(doc.xml(), "<r><e k=\"1\"/></r>");
    // Both calls on k are ignored without an error while the cleaner lives; o can be filled again.
    k->setValue(rc, str("2"), 0);
    k->setNothing();
    o->setValue(rc, str("y"), 0);
    EXPECT_EQ(doc.xml(), "<r><e k=\"1\" o=\"y\"/></r>");
  }
  EXPECT_FALSE(e->isCleaning());
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  // Once the cleaner has gone out of scope, k is removed like any other attribute.
  k->setNothing();
  EXPECT_EQ(doc.xml(), "<r><e o=\"y\"/></r>");
}

TEST(XmlAttr, ValuesGoThroughTheTypeHandler) {
  NsFieldDoc doc = nsParsedDoc("<r k='1'/>");
  ZemDcRef<ZemDcXmlAttr> k = nsAttr(doc.root(), "@k");
  ASSERT_TRUE(k);
  VobRc rc;
  k->setValue(rc, str("v w"), 0);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(doc.xml(), "<r k=\"v w\"/>");
  // Reading back as a string value checks the handler in the other direction from setValue().
  ZemDcRef<ZemDcString> read(rc, ZemDcObjectRef(k.get()));
  ASSERT_TRUE(read) << rc.getMsg();
  EXPECT_EQ(read->getString(), nsU("v w"));
}

TEST(XmlAttr, CannotBeCloned) {
  NsFieldDoc doc = nsParsedDoc("<r id='1'/>");
  ZemDcRef<ZemDcXmlAttr> id = nsAttr(doc.root(), "@id");
  ASSERT_TRUE(id);
  // The raised error is caught and its code compared, since clone() has no rc to report through.
  EXPECT_EQ(raised([&] { id->clone(VobFastHeapRef(), 0); }).getReturnCode(), ZEMRC_INTERNAL_ERROR);
}

}  // namespace
