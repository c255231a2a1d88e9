/*
 * Runs small hand-built programs on a ZemMpVm to pin down how eval treats XML sources and targets.
 * parseDoc makes the source, a ZemMpCode gets its variables declared and its operations appended
 * in execution order, eval runs it, and written turns the outcome into text to compare.
 * gReadSwitch lets a program report the source document's switch from inside a run; it reads the
 * global gDoc, which must be set before that run.
 */
#include <gtest/gtest.h>

#include <string>

#include "functions/builtin_func.h"
#include "machine/operations.h"
#include "machine/vm.h"
#include "vobutil/rc.h"
#include "zemdata/field_path.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_doc_standalone.h"
#include "zemdata/xml_elem.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace {

ZemDcRef<ZemDcXmlDocStandalone> parseDoc(const std::string& text) {
  VobRc rc;
  VobFastHeapRef heap = VobFastHeap::create(0);
  ZemDcRef<ZemDcXmlDocStandalone> doc(new (heap) ZemDcXmlDocStandalone(
      rc, heap, text.data(), static_cast<uint32_t>(text.size()), "UTF-8", 0, nullptr));
  doc->setFastHeap(heap);
  // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function with a
  // result cannot do.
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  return doc;
}

// The value must not be null, so the tests assert that first. A failed write comes back as "error
// ..." text, which makes the comparison fail with the reason in view. Trailing line ends are cut
// so that expectations can be plain literals.
std::string written(const ZemDcObjectRef& value) {
  auto* field = static_cast<ZemDcField*>(value->cast(ZEMDC_FIELD));
  VobRc rc;
  ZemDataBuffer buffer;
  field->write(rc, buffer, ZemEncoding("UTF-8"), 0x1 | 0x4);
  std::string text(buffer.getBuffer(), buffer.getDataLen());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return rc.isOk() ? text : std::string("error ") + rc.getMsg();
}

ZemDcObjectRef sourceText(const char16_t* value) {
  return zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(value));
}

// The source document's can-redeclare switch as a running program sees it.
ZemDcXmlDoc* gDoc = nullptr;
void readSwitch(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef*) {
  result = sourceText(gDoc->getCanRedeclareMdrPfx() ? u"on" : u"off");
}
constexpr ZemMpFuncSignature kNoStringArgs{0, 0, ZEMDC_STRING, {}, 0};
ZemMpBuiltinFunc gReadSwitch("readSwitch", kNoStringArgs, &readSwitch);

// Writes into an empty document whose root element is the target.
class XmlTargetMap : public ZemMpMapContext {
 public:
  std::string getMapName() const override { return "XML.MAP"; }
  VobId getScope() const override { return VobId(); }
  // 320 is the lowest version for which is31Compatible answers false.
  int32_t getVersion() const override { return 320; }
  VobUniString getActionText(int32_t) const override { return VobUniString(u"#target.name = x"); }
  ZemDcObjectRef createTarget(VobRc& rc, const VobFastHeapRef&) override {
    VobFastHeapRef heap = VobFastHeap::create(0);
    doc = ZemDcRef<ZemDcXmlDocStandalone>(
        new (heap) ZemDcXmlDocStandalone(rc, heap, ZemDcXmlName(VobUniString(u"out"), false), 0));
    doc->setFastHeap(heap);
    // Handing out the root element instead of the document makes eval go through its
    // element-to-document step at the end.
    return ZemDcObjectRef(doc->getRoot());
  }
  ZemDcRef<ZemDcXmlDocStandalone> doc;
};

class XmlSource : public testing::Test {
 protected:
  VobRc rc;
  ZemMpVm vm{VobFastHeapRef(), rc};
};

TEST_F(XmlSource, DocumentIsSeenAsItsRootElementWithRedeclaringOff) {
  const auto doc = parseDoc("<order><item>1</item></order>");
  gDoc = doc.get();
  ZemMpCode code;
  // The first local declared gets index 0, the slot where eval puts the source.
  code.getVarTable().declare(VobUniString(u"#source"), false);
  code.append(std::make_unique<ZemMpOpFuncCall>(gReadSwitch, ZemMpCallableRef(&gReadSwitch), 0));
  // Drops the switch text, so that the item is the one value left for eval to pop.
  code.append(std::make_unique<ZemMpPop>());
  code.append(std::make_unique<ZemMpOpGetVar>(0));
  code.append(std::make_unique<ZemMpOpGetField>(VobUniString(u"item"), 0));

  ASSERT_TRUE(doc->getCanRedeclareMdrPfx());
  const ZemDcObjectRef item = vm.eval(rc, code, doc, nullptr, nullptr, u"#source.item");
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ASSERT_TRUE(item);
  EXPECT_EQ(written(item), "<item>1</item>");
  // The switch comes back when the run's frame ends.
  EXPECT_TRUE(doc->getCanRedeclareMdrPfx());

  // This program leaves the switch text itself as its result, which shows the state during the run
  // and not after it.
  ZemMpCode read;
  read.getVarTable().declare(VobUniString(u"#source"), false);
  read.append(std::make_unique<ZemMpOpFuncCall>(gReadSwitch, ZemMpCallableRef(&gReadSwitch), 0));
  const ZemDcObjectRef seen = vm.eval(rc, read, doc, nullptr, nullptr, u"readSwitch()");
  EXPECT_EQ(static_cast<ZemDcString*>(seen->cast(ZEMDC_STRING))->getString().toString(), "off");
}

TEST_F(XmlSource, ChildOfANothingParentIsNothing) {
  ZemMpCode code;
  code.getVarTable().declare(VobUniString(u"#source"), false);
  code.append(std::make_unique<ZemMpOpGetVar>(0));
  code.append(std::make_unique<ZemMpOpGetField>(VobUniString(u"item"), 0));
  // A null source skips both XML branches of eval and stays null in slot 0; the field access then
  // has to yield NOTHING without setting an error.
  EXPECT_TRUE(vm.eval(rc, code, ZemDcObjectRef(), nullptr, nullptr, u"#source.item").isNull());
  EXPECT_TRUE(rc.isOk());
}

TEST_F(XmlSource, XmlIdentifierLookupAndElementTargetGivesItsDocument) {
  const auto source = parseDoc("<order><item>first</item></order>");
  XmlTargetMap map;
  ZemMpCode code;
  code.getVarTable().declare(VobUniString(u"#source"), false);
  // Declared second, so its index is 1, the slot that eval fills from createTarget.
  code.getVarTable().declare(VobUniString(u"#target"), false);
  // #target.name = #source.item
  code.append(std::make_unique<ZemMpOpGetVar>(0));
  zemauto_ptr<ZemDcXmlId> id(
      new ZemDcXmlId(ZemDcXmlId::ID_ELEM, ZemDcXmlName(VobUniString(u"item"), false)));
  code.append(std::make_unique<ZemMpOpGetXmlField>(id, 0));
  // The right-hand side is already on the stack when the destination is pushed.
  code.append(std::make_unique<ZemMpOpGetVar>(1));
  code.append(std::make_unique<ZemMpOpGetField>(VobUniString(u"name"), 0));
  code.append(std::make_unique<ZemMpOpSetField>(ZemDcAssignment::getAnyAssignment()));

  const ZemDcObjectRef result = vm.eval(rc, code, source, &map, nullptr, nullptr);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->canCast(ZEMDC_XMLDOC));
  EXPECT_EQ(written(result), "<out><name>first</name></out>");
  // eval turned the switch off right after createTarget and must have turned it on again for the
  // finished result.
  EXPECT_TRUE(map.doc->getCanRedeclareMdrPfx());
}

}  // namespace
