/*
 * Checks what a schema definition adds to namespace handling. The schema supplies a prefix map and
 * a set of grammar prefixes. While redeclaring is allowed, declarations on the fields win over the
 * map; once it is switched off, the map refuses its prefixes to new declarations and is consulted
 * first when names are resolved. Declaring the grammar prefixes on the root is a separate step
 * that a test calls itself.
 */
#include <gtest/gtest.h>

#include <xercesc/validators/schema/SchemaSymbols.hpp>

#include "namespaces/tests/ns_test_support.h"
#include "zemdom/xml_schema.h"
#include "zemutil/return_codes.h"

namespace {

// A definition's schema as the namespace operations see it: its prefix map
// and the prefixes of its grammars.
class PrefixSchema : public ZemXmlSchemaNone {
 public:
  PrefixSchema(PrefixMap prefixes, const std::map<const char*, const char*>& grammars)
      : prefixes_(std::move(prefixes)) {
    // The grammar table is keyed by URI with the prefix as value, the reverse of the prefix map,
    // which leads from prefix to URI.
    for (const auto& [uri, prefix] : grammars)
      grammars_[nsU(uri)] = new ZemGrammarValue(nsU(prefix));
  }
  SchemaType getSchemaType() const override { return DTD; }
  const PrefixMap& getSchemaPrefixMap() const override { return prefixes_; }
  const ZemGrammarInfo& getGrammarInfo() const override { return grammars_; }

 private:
  PrefixMap prefixes_;
  ZemGrammarInfo grammars_;
};

class DefinedDoc : public ZemDcXmlDocStandalone {
 public:
  DefinedDoc(VobRc& rc, const VobFastHeapRef& heap, const std::string& text)
      : ZemDcXmlDocStandalone(rc, heap, text.data(), static_cast<uint32_t>(text.size()), nullptr, 0,
                              nullptr) {
    // Two entries clash with prefixes that declarePrefixes binds itself: xsi in the map and xs
    // among the grammars both have another URI here.
    zemauto_ptr<ZemXmlSchema> schema(
        new PrefixSchema({{nsU("m"), nsU("urn:m")}, {nsU("xsi"), nsU("urn:not-xsi")}},
                         {{"urn:g", "g"}, {"urn:h", "h"}, {"urn:other-xs", "xs"}}));
    setSchema(schema);
  }
  using ZemDcXmlDoc::declarePrefixes;
};

using Defined = NsDocOf<DefinedDoc>;

// A failed construction is recorded by EXPECT and does not stop the test; the document is returned
// either way.
Defined definedDoc(const std::string& text) {
  VobRc rc;
  VobFastHeapRef heap = VobFastHeap::create(0);
  Defined made{ZemDcRef<DefinedDoc>(new (heap) DefinedDoc(rc, heap, text))};
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  return made;
}

TEST(NsDefinition, LockedPrefixesCannotBeRedeclared) {
  Defined doc = definedDoc("<r/>");
  VobRc open;
  doc.root().declareNs(open, nsPath(""), nsU("m"), nsU("urn:mine"), 0);
  EXPECT_TRUE(open.isOk()) << open.getMsg();

  // The same call on the same document now fails for m, which is in the map, while n, which is
  // not, can still be declared.
  doc.doc->setCanRedeclareMdrPfx(false);
  VobRc locked;
  doc.root().declareNs(locked, nsPath(""), nsU("m"), nsU("urn:mine"), 0);
  EXPECT_EQ(locked.getRc(), static_cast<int32_t>(ZEMRC_INVALID_PARAM));
  EXPECT_STREQ(locked.getMsg(),
               "Prefix 'm' can't be redeclared because it is defined by MDR definition or "
               "reserved.");
  VobRc other;
  doc.root().declareNs(other, nsPath(""), nsU("n"), nsU("urn:n"), 0);
  EXPECT_TRUE(other.isOk());
}

TEST(NsDefinition, TheLockedMapWinsOverDeclarations) {
  Defined doc = definedDoc("<r><a/></r>");
  ZemDcRef<ZemDcXmlElem> a = nsElem(doc.root(), "a");
  ASSERT_TRUE(a);
  a->declareNs(nsU("m"), nsU("urn:mine"));
  ZemDcXmlName open(nsU("m"), nsU("x"));
  EXPECT_EQ(a->resolveUriForName(open, false), 1);
  EXPECT_EQ(open.getUri().get(), nsU("urn:mine"));

  // Locks the map from here on. The same name that gave urn:mine at level 1 above gives urn:m
  // below.
  ZemDcXmlDocMode mode(ZemDcRef<ZemDcXmlDoc>(doc.doc.get()), false);
  ZemDcXmlName locked(nsU("m"), nsU("x"));
  // 0x7FFFFFFF is the level reported for a name found in the map. It exceeds the depth of any real
  // document, so a declaration placed by it ends up on the top element. With true as second
  // argument the map is skipped and a's own declaration answers at level 1 again.
  EXPECT_EQ(a->resolveUriForName(locked, false), 0x7FFFFFFF);
  EXPECT_EQ(locked.getUri().get(), nsU("urn:m"));
  ZemDcXmlName ignored(nsU("m"), nsU("x"));
  EXPECT_EQ(a->resolveUriForName(ignored, true), 1);

  ZemDcXmlName defined(nsU("m"), nsU("x"), ZemDcUri(nsU("urn:m")));
  // On the fields, m leads to urn:mine and nothing leads to urn:m. Only the map can supply the
  // prefix, and without it the URI form is left.
  EXPECT_EQ(a->getTranslPrefix(defined, false), nsU("m"));
  EXPECT_EQ(a->getTranslPrefix(defined, true), nsU("uri(urn:m)"));

  // A child named by the definition is declared on the top element.
  ZemDcRef<ZemDcXmlElem> x = nsElem(*a, "m:x");
  ASSERT_TRUE(x);
  // The level is kept with the name of x and decides where createElement writes: on r, although
  // the field declaration of m sits on a.
  EXPECT_EQ(x->getId().getNameDeclPos(), 0x7FFFFFFF);
  VobRc rc;
  EXPECT_NE(x->createElement(rc), nullptr);
  EXPECT_EQ(doc.xml(), "<r xmlns:m=\"urn:m\"><a><m:x/></a></r>");
  EXPECT_EQ(x->getTranslPrefix(rc), nsU("m"));
}

TEST(NsDefinition, DeclaresTheGrammarPrefixesAndTheSchemaNamespacesOnTheRoot) {
  Defined doc = definedDoc("<r/>");
  doc.doc->declarePrefixes();
  // The grammar prefixes g and h are taken over, but for xs and xsi the standard schema URIs win
  // over the schema's own entries. m, found only in the prefix map, is not declared.
  const ZemDcXmlElemBase::NsDeclMap expected{
      {nsU("g"), nsU("urn:g")},
      {nsU("h"), nsU("urn:h")},
      {nsU("xs"), VobUniString(xercesc::SchemaSymbols::fgURI_SCHEMAFORSCHEMA)},
      {nsU("xsi"), VobUniString(xercesc::SchemaSymbols::fgURI_XSI)},
  };
  ASSERT_NE(doc.root().getNsDecls(), nullptr);
  EXPECT_EQ(*doc.root().getNsDecls(), expected);
}

}  // namespace
