#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include "elements/tests/xml_test_docs.h"
#include "vobdom/dom_helpers.h"
#include "zemdata/definition.h"
#include "zemdata/xml_pi_single.h"
#include "zemdom/schema_util.h"
#include "zemdom/xml_schema.h"

namespace {

// A standalone document with the set-up operations open to the tests.
class OpenDoc : public ZemDcXmlDocStandalone {
 public:
  using ZemDcXmlDoc::getParseOpt;
  using ZemDcXmlDoc::prepareWrite;
  using ZemDcXmlDoc::setSchema;
  using ZemDcXmlDocStandalone::ZemDcXmlDocStandalone;
};

ZemDcRef<OpenDoc> openDoc(const char* root, uint32_t options = 0) {
  VobRc rc;
  VobFastHeapRef heap = VobFastHeap::create(0);
  ZemDcRef<OpenDoc> doc(new (heap)
                            OpenDoc(rc, heap, ZemDcXmlName(VobUniString(root), false), options));
  doc->setFastHeap(heap);
  EXPECT_EQ(rc.getRc(), 0);
  return doc;
}

TEST(ZemDcXmlDoc, OptionsNamespacesAndParserBits) {
  const struct {
    uint32_t options, stored, parse;
  } cases[] = {
      {0, 0x1, 0x12},     {0x200, 0x200, 0x02}, {0x201, 0x200, 0x02},
      {0x40, 0x41, 0x10}, {0x180, 0x181, 0x17}, {0x1010, 0x1011, 0x12},
  };
  for (const auto& c : cases) {
    ZemDcRef<OpenDoc> doc = openDoc("r", c.options);
    EXPECT_EQ(doc->getOptions(), c.stored) << c.options;
    EXPECT_EQ(doc->getParseOpt(), c.parse) << c.options;
    EXPECT_EQ(doc->isNsEnabled(), (c.stored & 1) != 0) << c.options;
    EXPECT_EQ(doc->isSchemaTypes(), (c.options & 0x10) == 0) << c.options;
  }
}

TEST(ZemDcXmlDoc, BinaryTextForm) {
  ZemDcRef<OpenDoc> plain = openDoc("r");
  ZemDcRef<OpenDoc> hex = openDoc("r", ZemDcXmlDoc::BINARY_HEX);
  EXPECT_EQ(plain->getBinOption(0, ZemDcOptions::OPT_BINARY_BASE64),
            ZemDcOptions::OPT_BINARY_BASE64);
  EXPECT_EQ(plain->getBinOption(0, ZemDcOptions::OPT_BINARY_HEX), ZemDcOptions::OPT_BINARY_HEX);
  EXPECT_EQ(hex->getBinOption(0, ZemDcOptions::OPT_BINARY_BASE64), ZemDcOptions::OPT_BINARY_HEX);
  EXPECT_EQ(hex->getBinOption(0x10, ZemDcOptions::OPT_BINARY_BASE64), 0x10u);
}

TEST(ZemDcXmlDoc, StepsFromTheDocument) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r a='x'><c/></r>", 0x200);
  ZemDcField* root = doc->getRoot();
  const struct {
    const char* path;
    uint32_t options;
    ZemDcField* expected;
    int code;
    const char* message;
  } cases[] = {
      {"doc()", 0, doc.get(), 0, ""},
      {"r", 0, root, 0, ""},
      {"r[0]", ZemDcOptions::ZERO_IS_SCALAR, root, 0, ""},
      {"r[0]", 0, nullptr, 20206,
       "Array subscript operator cannot be applied to the root element. Path: r[0] ."},
      {"r[1]", ZemDcOptions::ZERO_IS_SCALAR, nullptr, 20206,
       "Array subscript operator cannot be applied to the root element. Path: r[1] ."},
      {"x", 0, nullptr, 20205, "Unknown field. Path: x ."},
      {"@a", 0, nullptr, 20205, "Unknown field. Path: @a ."},
      {"r[@a=x]", 0, root, 0, ""},
      {"r[@a=y]", 0, nullptr, 20205, "Unknown field. Path: r ."},
      {"r[@b=y]", 0, nullptr, 20205, "Unknown field. Path: r ."},  // no attribute b
  };
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcRef<ZemDcField> found = doc->getField(rc, parsed(c.path), c.options);
    EXPECT_EQ(found.get(), c.expected) << c.path;
    EXPECT_EQ(rc.getRc(), c.code) << c.path;
    EXPECT_STREQ(rc.getMsg() ? rc.getMsg() : "", c.message) << c.path;
  }
  EXPECT_EQ(doc->getPath().toString(), "doc()");
  EXPECT_EQ(root->getPath().toString(), "doc().r");
  VobRc rc;
  EXPECT_EQ(doc->getNumOfFields(0), 1u);
  EXPECT_EQ(doc->getFieldAt(rc, 0, 0).get(), root);
  EXPECT_FALSE(doc->getFieldAt(rc, 1, 0));
  EXPECT_EQ(rc.getRc(), 0);
  EXPECT_EQ(doc->getValueLenRange(), ZemUtRange(1, 1));
}

TEST(ZemDcXmlDoc, EveryPiStepMakesItsOwnField) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<?t one?><r/>");
  VobRc rc;
  const ZemDcPathItem step(ZemDcPathItem::TYPE_PI);
  ZemDcRef<ZemDcField> first = doc->getField(rc, step, 0);
  ZemDcRef<ZemDcField> second = doc->getField(rc, step, 0);
  EXPECT_EQ(rc.getRc(), 0);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_TRUE(first->canCast(ZEMDC_XMLPISINGLE));
  EXPECT_EQ(first->getParent().get(), static_cast<ZemDcField*>(doc.get()));
}

TEST(ZemDcXmlDoc, EmptyDocumentWithAnInvalidRootName) {
  const struct {
    const char* name;
    uint32_t options;
    const char* message;
  } cases[] = {
      {"1r", 0, "Invalid XML QName: "},
      {"1r", 0x200, "Invalid XML Name: "},
      {"p:r", 0, "Cannot resolve namespace prefix for element p:r."},
  };
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcRef<ZemDcXmlDocStandalone> doc =
        emptyDoc(rc, ZemDcXmlName(VobUniString(c.name), false), c.options);
    EXPECT_EQ(rc.getRc(), 20306) << c.name;
    EXPECT_EQ(std::string(rc.getMsg() ? rc.getMsg() : "").rfind(c.message, 0), 0u) << rc.getMsg();
    EXPECT_EQ(doc->getRoot(), nullptr);
  }
  VobRc rc;
  ZemDcRef<ZemDcXmlDocStandalone> doc = emptyDoc(rc, ZemDcXmlName(VobUniString("1r"), false));
  VobRc lookup;
  EXPECT_EQ(doc->getNumOfFields(0), 1u);
  EXPECT_FALSE(doc->getFieldAt(lookup, 0, 0));
  EXPECT_FALSE(doc->getField(lookup, parsed("r"), 0));
  EXPECT_EQ(lookup.getRc(), 20205);
}

TEST(ZemDcXmlDoc, EmptyRootIsMadeOnFirstWrite) {
  VobRc rc;
  ZemDcRef<ZemDcXmlDocStandalone> doc = emptyDoc(rc, ZemDcXmlName(VobUniString("r"), false));
  ASSERT_EQ(rc.getRc(), 0);
  EXPECT_FALSE(doc->hasActualValue());
  EXPECT_EQ(written(*doc), "<r/>");
  EXPECT_TRUE(doc->hasActualValue());
  // The same without namespace handling.
  ZemDcRef<ZemDcXmlDocStandalone> plain =
      emptyDoc(rc, ZemDcXmlName(VobUniString("p:r"), true), 0x200);
  ASSERT_EQ(rc.getRc(), 0);
  EXPECT_EQ(written(*plain), "<p:r/>");
}

TEST(ZemDcXmlDoc, PrefixedEmptyRootDeclaresItsNamespace) {
  VobRc rc;
  ZemDcRef<ZemDcXmlDocStandalone> doc = emptyDoc(
      rc, ZemDcXmlName(VobUniString("p"), VobUniString("r"), ZemDcUri(VobUniString("urn:a"))));
  ASSERT_EQ(rc.getRc(), 0);
  EXPECT_EQ(written(*doc), "<p:r xmlns:p=\"urn:a\"/>");
}

TEST(ZemDcXmlDoc, PiIsWrittenBeforeTheRoot) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r><c>1</c></r>");
  VobRc rc;
  zemauto_ptr<ZemDcXmlId> id(
      new ZemDcXmlId(ZemDcXmlId::ID_PI, ZemDcXmlName(VobUniString("t"), false)));
  ZemDcRef<ZemDcField> pi = doc->getXmlField(rc, id, 0);
  ASSERT_TRUE(pi);
  EXPECT_EQ(id.get(), nullptr);  // the field took it over
  pi->set(rc, str("one"), 0);
  ASSERT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_EQ(written(*doc), "<?t one?><r><c>1</c></r>");
}

TEST(ZemDcXmlDoc, ParsedDocumentWritesItselfAndItsElements) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r><a>1</a><b x='2'>3</b></r>");
  EXPECT_EQ(written(*doc), "<r><a>1</a><b x=\"2\">3</b></r>");
  EXPECT_EQ(written(*fieldAt(doc, "r")), "<r><a>1</a><b x=\"2\">3</b></r>");
  EXPECT_EQ(written(*fieldAt(doc, "r.b")), "<b x=\"2\">3</b>");
}

TEST(ZemDcXmlDoc, CloneCopiesTheDomAndMakesANewRoot) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r><a>1</a></r>");
  ZemDcRef<ZemDcXmlDocStandalone> copy(doc->clone(VobFastHeapRef(), 0));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->getDocument(), doc->getDocument());
  EXPECT_NE(copy->getRoot(), doc->getRoot());
  EXPECT_EQ(copy->getOptions(), doc->getOptions());
  VobRc rc;
  elemAt(copy, "r.a")->setFieldText(rc, VobUniString("2"));
  EXPECT_EQ(written(*copy), "<r><a>2</a></r>");
  EXPECT_EQ(written(*doc), "<r><a>1</a></r>");
}

TEST(ZemDcXmlDoc, SetNothingEmptiesTheDocument) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r><a/></r>");
  ZemDcXmlElem* root = doc->getRoot();
  EXPECT_TRUE(root->hasActualValue());
  doc->setNothing();
  EXPECT_FALSE(doc->hasActualValue());
  EXPECT_FALSE(root->hasActualValue());
}

TEST(ZemDcXmlDoc, ReleasedDomIsAnErrorNotACrash) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<?t d?><r><a>1</a></r>");
  ZemDcXmlElem* a = elemAt(doc, "r.a");
  ASSERT_TRUE(a && a->getElement());
  zemauto_ptr<ZemDcXmlId> id(
      new ZemDcXmlId(ZemDcXmlId::ID_PI, ZemDcXmlName(VobUniString("t"), false)));
  VobRc rc;
  ZemDcRef<ZemDcXmlPiSingle> pi(ZemDcObjectRef(doc->getXmlField(rc, id, 0)));
  ASSERT_TRUE(pi && pi->getPi());
  XERCES_CPP_NAMESPACE::DOMDocument* released = doc->releaseDomNode();
  released->release();
  EXPECT_EQ(raised([&] { pi->getPi(); }).getReturnCode(), 21020u);
  // The cached element went with the document: nothing reaches it.
  EXPECT_EQ(raised([&] { a->getElement(); }).getReturnCode(), 21020u);
  EXPECT_EQ(raised([&] { doc->setNothing(); }).getReturnCode(), 21020u);
  EXPECT_FALSE(doc->hasActualValue());
}

TEST(ZemDcXmlDoc, CanRedeclareFlagThroughAnyFieldAndForAScope) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r/>");
  EXPECT_TRUE(doc->getCanRedeclareMdrPfx());
  ZemDcXmlField::setCanRedeclareMdrPfx(fieldAt(doc, "r"), false);
  EXPECT_FALSE(doc->getCanRedeclareMdrPfx());
  ZemDcXmlField::setCanRedeclareMdrPfx(str("not a field"), true);  // ignored
  EXPECT_FALSE(doc->getCanRedeclareMdrPfx());
  {
    ZemDcXmlDocMode mode(ZemDcRef<ZemDcXmlDoc>(doc), true);
    EXPECT_TRUE(doc->getCanRedeclareMdrPfx());
  }
  EXPECT_FALSE(doc->getCanRedeclareMdrPfx());
}

TEST(ZemDcXmlDoc, SchemaPlaceholderAndGlobalDeclarations) {
  ZemDcRef<OpenDoc> doc = openDoc("r");
  EXPECT_EQ(doc->getSchema().getSchemaType(), VobXmlSchema::NO_SCHEMA);
  EXPECT_FALSE(doc->hasSchema());
  ZemXmlSchemaNone other;
  zemauto_ptr<ZemXmlSchema> notOwned(&other, false);
  doc->setSchema(notOwned);
  EXPECT_EQ(&doc->getSchema(), &other);
  EXPECT_FALSE(doc->hasSchema());
  EXPECT_EQ(raised([&] {
              doc->findGlobalDecl(false, ZemDcXmlName(VobUniString("r"), false));
            }).getReturnCode(),
            21020u);
}

TEST(ZemDcXmlDoc, WriterOptions) {
  ZemDcRef<OpenDoc> doc = openDoc("r");
  const struct {
    uint32_t options, writer;
  } cases[] = {{0, 3}, {0x1, 1}, {0x4, 2}, {0x5, 0}, {0x2, 3}};
  for (const auto& c : cases) {
    VobRc rc;
    EXPECT_EQ(doc->prepareWrite(rc, c.options), c.writer) << c.options;
    EXPECT_EQ(rc.getRc(), 0);
  }
}

TEST(ZemDcXmlDoc, DefinitionsOfTheDocumentAndItsRoot) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r/>");
  EXPECT_FALSE(doc->getXmlDocDef());
  EXPECT_EQ(doc->getCachedFmt(), nullptr);
  ZemRef<ZemDcDefinition> def = doc->getDef();
  ASSERT_TRUE(def);
  EXPECT_TRUE(def->isXmlDoc());
  ZemRef<ZemDcDefinition> rootDef = doc->getRoot()->getDef();
  ASSERT_TRUE(rootDef);
  EXPECT_FALSE(rootDef->isArray());
}

TEST(ZemDcXmlDoc, DocumentValueSetsTheRootElement) {
  ZemDcRef<ZemDcXmlDocStandalone> target = parseDoc("<r><a>1</a></r>");
  ZemDcRef<ZemDcXmlDocStandalone> source = parseDoc("<r><a>2</a></r>");
  VobRc rc;
  target->set(rc, ZemDcObjectRef(static_cast<ZemDcField*>(source.get())), 0);
  EXPECT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_EQ(written(*target), "<r><a>2</a></r>");
  // An element holds a document's content: its child of the root's name.
  ZemDcRef<ZemDcXmlDocStandalone> other = parseDoc("<w><r><a>3</a></r></w>");
  target->set(rc, ZemDcObjectRef(fieldAt(other, "w")), 0);
  EXPECT_EQ(rc.getRc(), 0) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_EQ(written(*target), "<r><a>3</a></r>");
}

TEST(ZemDcXmlDoc, OtherValuesAreRefusedBeforeTheyReachTheDocument) {
  ZemDcRef<ZemDcXmlDocStandalone> doc = parseDoc("<r>1</r>");
  const ZemDcComplexType& type = doc->getComplexType();
  EXPECT_EQ(type.getType(), ZEMDC_XMLDOC);
  EXPECT_TRUE(type.canSet(ZEMDC_XMLDOC));
  EXPECT_TRUE(type.canSet(ZEMDC_XMLELEM));
  EXPECT_FALSE(type.canSet(ZEMDC_STRING));
  VobRc rc;
  doc->set(rc, str("2"), 0);
  EXPECT_EQ(rc.getRc(), 20202);
  EXPECT_EQ(written(*doc), "<r>1</r>");
}

}  // namespace
