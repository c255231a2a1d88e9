/*
 * Checks the conversion functions called with one argument, on single values and on arrays, and
 * how the version of the running map changes the text they give. Simple cases go through the
 * fixture's call. The version case needs a map around the call, so it assembles the code of one
 * assignment by hand, runs it with a small map context and compares the XML written from the
 * target.
 */
#include <gtest/gtest.h>

#include "builtins/tests/builtin_test_support.h"
#include "machine/operations.h"
#include "zemdata/array.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_doc_standalone.h"
#include "zemdata/xml_elem.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace {

class Conversions : public BuiltinCall {};

TEST_F(Conversions, OneArgumentConvertsTheValue) {
  EXPECT_EQ(zemTestText(call("string", {zemTestInt32(42)})), "42");
  EXPECT_EQ(zemTestText(call("number", {zemTestString(u"12.5")})), "12.5");
  const ZemDcObjectRef dateTime = call("datetime", {zemTestString(u"2004-10-07T03:00:00")});
  ASSERT_TRUE(dateTime) << failure();
  EXPECT_EQ(dateTime->getClassId(), ZEMDC_DATETIME);
  EXPECT_EQ(call("date", {zemTestString(u"2004-10-07")})->getClassId(), ZEMDC_DATE);
  EXPECT_EQ(call("time", {zemTestString(u"10:30:00")})->getClassId(), ZEMDC_TIME);
  // With no format argument the text is read as hexadecimal digits, two to a byte.
  EXPECT_EQ(zemTestBytes(call("binary", {zemTestString(u"01ab")})),
            (std::vector<uint8_t>{0x01, 0xab}));
}

TEST_F(Conversions, AFailedConversionGivesNothingWithTheDataCoreError) {
  EXPECT_FALSE(call("number", {zemTestString(u"twelve")}));
  EXPECT_TRUE(rc.isError());
  // The code of the conversion itself must come through, not the 20002 that other built-ins report
  // for bad data.
  EXPECT_NE(rc.getRc(), 20002);
}

TEST_F(Conversions, AnArrayConvertsElementByElementKeepingHoles) {
  ZemDcRef<ZemDcObjectArray> source = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  // Index 1 is never set, so the array has length 3 with a hole in the middle. The result must
  // keep that length and have null there, not an empty string.
  source->setAt(rc, 0, zemTestInt32(1), 0);
  source->setAt(rc, 2, zemTestInt32(3), 0);
  const ZemDcObjectRef result = call("string", {source});
  ASSERT_TRUE(result) << failure();
  ZemDcRef<ZemDcArray> array(rc, result);
  ASSERT_TRUE(array);
  ASSERT_EQ(array->getLen(), 3u);
  const ZemDcObjectRef first = array->getAt(rc, 0, 0);
  EXPECT_EQ(first->getClassId(), ZEMDC_STRING);
  EXPECT_EQ(zemTestText(first), "1");
  EXPECT_FALSE(array->getAt(rc, 1, 0));
  EXPECT_EQ(zemTestText(array->getAt(rc, 2, 0)), "3");
}

// The first element converts and the second does not; the call must then give null rather than a
// partly converted array.
TEST_F(Conversions, AnArrayElementThatFailsEndsTheCall) {
  ZemDcRef<ZemDcObjectArray> source = zemDcCreate<ZemDcObjectArray>(VobFastHeapRef());
  source->setAt(rc, 0, zemTestString(u"1"), 0);
  source->setAt(rc, 1, zemTestString(u"x"), 0);
  EXPECT_FALSE(call("number", {source}));
  EXPECT_TRUE(rc.isError());
}

// A map of a given version whose target is a new document <out/>.
class VersionedMap : public ZemMpMapContext {
 public:
  explicit VersionedMap(int32_t version) : version_(version) {}
  std::string getMapName() const override { return "VERSIONED.MAP"; }
  VobId getScope() const override { return VobId(); }
  int32_t getVersion() const override { return version_; }
  VobUniString getActionText(int32_t) const override { return VobUniString(u"#target.v = x"); }
  // The document is built in a heap of its own, not in the one passed in, and setFastHeap hands
  // that heap to the document. What is returned is the root element, since the assignment sets a
  // field of it.
  ZemDcObjectRef createTarget(VobRc& rc, const VobFastHeapRef&) override {
    VobFastHeapRef heap = VobFastHeap::create(0);
    ZemDcRef<ZemDcXmlDocStandalone> doc(
        new (heap) ZemDcXmlDocStandalone(rc, heap, ZemDcXmlName(VobUniString(u"out"), false), 0));
    doc->setFastHeap(heap);
    return ZemDcObjectRef(doc->getRoot());
  }

 private:
  int32_t version_;
};

class ConversionInAMap : public BuiltinCall {
 protected:
  // #target.v = string(<dateTime>) run as a map of the version; the
  // target written.
  std::string run(int32_t version) {
    ZemMpFunction* string = registry().findFunction(rc, VobUniString(u"string"), false, false);
    ZemMpCode code;
    // The order of the declarations counts: #source takes index 0 and #target index 1, and the
    // code below fetches the target by that index.
    code.getVarTable().declare(VobUniString(u"#source"), false);
    code.getVarTable().declare(VobUniString(u"#target"), false);
    // The value is computed first and its destination after it: literal, call with one argument,
    // target variable, field v, assignment.
    code.append(
        std::make_unique<ZemMpOpLiteral>(zemTestParse(ZEMDC_DATETIME, u"2004-10-07T03:00:00")));
    // The empty callable means that nothing was bound while the code was put together.
    code.append(std::make_unique<ZemMpOpFuncCall>(*string, ZemMpCallableRef(), 1));
    code.append(std::make_unique<ZemMpOpGetVar>(1));
    code.append(std::make_unique<ZemMpOpGetField>(VobUniString(u"v"), 0));
    code.append(std::make_unique<ZemMpOpSetField>(ZemDcAssignment::getAnyAssignment()));
    VersionedMap map(version);
    const ZemDcObjectRef target = vm.eval(rc, code, ZemDcObjectRef(), &map, nullptr, nullptr);
    // The failure text is returned in place of the XML, so the search in the test misses and the
    // reason is printed.
    if (!target) return failure();
    ZemDataBuffer out;
    static_cast<ZemDcField*>(target->cast(ZEMDC_FIELD))->write(rc, out, ZemEncoding("UTF-8"), 0x5);
    return std::string(out.getBuffer(), out.getDataLen());
  }
};

// The versions lie on either side of the change: 310 writes a space between date and time, 320
// writes a T.
TEST_F(ConversionInAMap, MapsBefore32KeepTheOlderTextForms) {
  EXPECT_NE(run(310).find("<v>2004-10-07 03:00:00.000</v>"), std::string::npos) << run(310);
  EXPECT_NE(run(320).find("<v>2004-10-07T03:00:00.000</v>"), std::string::npos) << run(320);
}

}  // namespace
