/*
 * Runs the field members against a small parsed document and checks the outcome in the tree or in
 * the written XML. The fixture parses the document anew for each test, finds fields by path from
 * the root and serialises the tree for comparison. Calls go through the member lookup of the base
 * fixture, and the last test binds a member without running it.
 */
#include <gtest/gtest.h>

#include <string>

#include "builtins/tests/builtin_test_support.h"
#include "zemdata/field_path.h"
#include "zemdata/interfaces.h"
#include "zemdata/xml_doc_standalone.h"
#include "zemdata/xml_elem.h"
#include "zemdata/xml_elem_base.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace {

class FieldMembers : public BuiltinCall {
 protected:
  void SetUp() override {
    const std::string text = "<r><c>1</c><e/></r>";
    VobFastHeapRef heap = VobFastHeap::create(0);
    doc = ZemDcRef<ZemDcXmlDocStandalone>(new (heap) ZemDcXmlDocStandalone(
        rc, heap, text.data(), static_cast<uint32_t>(text.size()), "UTF-8", 0, nullptr));
    doc->setFastHeap(heap);
    ASSERT_TRUE(rc.isOk()) << failure();
  }
  // Paths start at the root element, so "c" means the c inside r. EXPECT is used because a gtest
  // ASSERT can't stand in a function that returns a value.
  ZemDcObjectRef field(const char16_t* path, uint32_t options = 0) {
    ZemDcPath parsed;
    parsed.parse(rc, VobUniString(path));
    ZemDcObjectRef found = doc->getRoot()->getField(rc, parsed, options);
    EXPECT_TRUE(found) << failure();
    return found;
  }
  // Line ends after the document are cut off, so comparisons don't depend on how the writer
  // finishes its output.
  std::string written() {
    ZemDataBuffer out;
    doc->write(rc, out, ZemEncoding("UTF-8"), 0x1 | 0x4);
    std::string text(out.getBuffer(), out.getDataLen());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
  static ZemDcObjectRef s(const char16_t* text) { return zemTestString(text); }

  ZemDcRef<ZemDcXmlDocStandalone> doc;
};

TEST_F(FieldMembers, SetAndCharacterData) {
  // The same reference is read before and after set, which also shows that a held field sees the
  // changes made through it.
  const ZemDcObjectRef c = field(u"c");
  EXPECT_EQ(zemTestText(callMember("getCharacterData", {c})), "1");
  callMember("set", {c, s(u"2")});
  callMember("setCharacterData", {field(u"e"), s(u"new")});
  ASSERT_TRUE(rc.isOk()) << failure();
  EXPECT_EQ(written(), "<r><c>2</c><e>new</e></r>");
  // A value argument without a value leaves the target as it is.
  callMember("set", {c, ZemDcObjectRef()});
  EXPECT_TRUE(rc.isOk()) << failure();
  EXPECT_EQ(zemTestText(callMember("getCharacterData", {c})), "2");
}

TEST_F(FieldMembers, NilDocumentAndProcessingInstruction) {
  const ZemDcObjectRef e = field(u"e");
  EXPECT_EQ(zemTestText(callMember("isNil", {e})), "false");
  callMember("setNil", {e});
  ASSERT_TRUE(rc.isOk()) << failure();
  EXPECT_EQ(zemTestText(callMember("isNil", {e})), "true");
  // Starting from the nested c, doc must give the very document of the fixture, so addresses are
  // compared and not contents.
  const ZemDcObjectRef document = callMember("doc", {field(u"c")});
  EXPECT_EQ(document.get(), static_cast<ZemDcObject*>(doc.get()));
  // A new instruction has only its target; the set that follows gives it the data.
  const ZemDcObjectRef pi = callMember("pi", {document, s(u"target")});
  ASSERT_TRUE(pi) << failure();
  callMember("set", {pi, s(u"data")});
  // rfind with position 0 matches only at the start, so this checks that the instruction is
  // written ahead of the root element.
  EXPECT_EQ(written().rfind("<?target data?>", 0), 0u) << written();
  EXPECT_FALSE(callMember("pi", {document, s(u"1bad")}));
  EXPECT_EQ(rc.getRc(), 20303) << failure();
}

TEST_F(FieldMembers, DeclareNamespace) {
  // Declarations live with the element fields, which the tree keeps while
  // held; the declaration finds the element as the single view unless it
  // repeats.
  const ZemDcObjectRef held = field(u"c", ZemDcOptions::SINGLE_UNLESS_REPEATING);
  // This plain pointer owns nothing and is good only while held keeps the field alive.
  const auto* c = static_cast<ZemDcXmlElemBase*>(held->cast(ZEMDC_XMLELEMBASE));
  callMember("declareNs", {ZemDcObjectRef(doc->getRoot()), s(u"c"), s(u"p"), s(u"urn:p")});
  ASSERT_TRUE(rc.isOk()) << failure();
  ASSERT_TRUE(c && c->getNsDecls()) << failure();
  EXPECT_EQ(c->getNsDecls()->at(VobUniString(u"p")), VobUniString(u"urn:p"));
  // The bracket is never closed, so parsing the path fails before an element is looked for.
  callMember("declareNs", {ZemDcObjectRef(doc->getRoot()), s(u"c[1"), s(u"p"), s(u"urn:p")});
  EXPECT_TRUE(rc.isError());
}

TEST_F(FieldMembers, MembersWithoutResultBindToNoType) {
  ZemMpFunction* set = registry().findFunction(rc, VobUniString(u"set"), true, false);
  ASSERT_NE(set, nullptr);
  static int compiler = 0;
  ZemMpCallInfo info;
  // Binding needs a compiler pointer that is not null to act as at compile time. This one is the
  // address of an int, so code that dereferenced it would break the test.
  info.compiler = reinterpret_cast<ZemMpCompiler*>(&compiler);
  info.count = 2;
  info.defs = {ZemDcDefinition::get(ZEMDC_STRING), ZemDcDefinition::get(ZEMDC_STRING)};
  // Two empty references mean that the types are known but the values are not. The vector must
  // outlive bind, since info points into it.
  std::vector<ZemDcObjectRef> literals(2);
  info.values = literals.data();
  // A string can't be set, so the receiver's declared type alone makes the binding fail.
  EXPECT_FALSE(set->bind(rc, info));
  EXPECT_EQ(failure(), "20001 Expects Settable for 1 parameter.");
}

}  // namespace
