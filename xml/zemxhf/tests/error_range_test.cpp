// Objects clients cannot create (range, error) and the state codecs of the
// value classes over forged vectors, inside the server's own pieces.
#include <gtest/gtest.h>

#include "forged_state.h"
#include "frame/helper.h"
#include "values/error.h"
#include "values/option_codecs.h"
#include "values/range.h"
#include "values/state_codecs.h"
#include "vela_test/trace_capture.h"

namespace zemxhf_test {
namespace {

using namespace zemxhf;

TEST(Range, UnlimitedMaximumReadsMinusOne) {
  com::Ptr<IZemRange> range;
  // The maximum is unsigned inside and signed at the interface. 0xFFFFFFFF, which stands for no
  // limit, has the same bits as -1, the value a client reads.
  ASSERT_EQ(CZemRange::create(2, 0xFFFFFFFFu, range.put()), S_OK);
  int32_t value = 0;
  ASSERT_EQ(range->get_Min(&value), S_OK);
  EXPECT_EQ(value, 2);
  ASSERT_EQ(range->get_Max(&value), S_OK);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(range->get_Max(nullptr), E_POINTER);
}

TEST(Range, ANewObjectRefusingTheInterfaceIsUnexpectedAndTraced) {
  com::Ptr<IZemDate> refused;
  // The creation runs inside the capture, so lines holds just what was traced while it ran.
  const std::string lines = vela_test::tracedBy([&] {
    // The range is built and then asked for an interface it does not have. The caller gets
    // E_UNEXPECTED, and the real reason, E_NOINTERFACE, is left only in the trace. The out pointer
    // must stay null, or the caller would release an object it does not own.
    EXPECT_EQ(ZemAxHelper::create<CZemRange>(IID_IZemDate, refused.put(), [](CZemRange&) {}),
              E_UNEXPECTED);
  });
  EXPECT_EQ(refused.get(), nullptr);
  EXPECT_NE(lines.find("!!! Error - QueryInterface() failed: " + std::to_string(E_NOINTERFACE)),
            std::string::npos)
      << lines;
}

TEST(Error, ReturnCodesAndSecondaryChain) {
  // The cause is declared before the error that points to it, so it is still alive when the error
  // object is created from the pair.
  const VobError cause(20005, 3, 2, 7, VobError::TRANSIENT, "where", "cause text", nullptr);
  const VobError error(20001, 1, 2, 3, VobError::ERROR, "here", "map text", &cause);
  com::Ptr<IZemError> object;
  ASSERT_EQ(CZemError::create(error, object.put()), S_OK);
  int32_t value = 0;
  ASSERT_EQ(object->get_ReturnCode(&value), S_OK);
  // The codes are compared unsigned because the interface returns a signed number: 0x80040000 +
  // 20001 is 0x80044E21, which is negative as an int32_t.
  EXPECT_EQ(static_cast<uint32_t>(value), 0x80040000u + 20001);
  BSTR text = nullptr;
  ASSERT_EQ(object->get_ErrorMessage(&text), S_OK);
  EXPECT_EQ(std::u16string(com::bstrView(text)), u"map text");
  // A returned BSTR belongs to the caller.
  SysFreeString(text);
  com::Ptr<IZemError> secondary;
  ASSERT_EQ(object->get_Secondary(secondary.put()), S_OK);
  ASSERT_TRUE(secondary);
  ASSERT_EQ(secondary->get_ErrorType(&value), S_OK);
  EXPECT_EQ(value, 4);
  com::Ptr<IZemError> none;
  // The end of the chain is a success with a null pointer. Callers walking the chain must test the
  // pointer, since the HRESULT does not tell them to stop.
  ASSERT_EQ(secondary->get_Secondary(none.put()), S_OK);
  EXPECT_FALSE(none);

  // Return code 0 is left as 0 and does not get the 0x80040000 base, so a client can read it as no
  // error. A report of the same code through the last-error holder does return 0x80040000.
  const VobError ok(0, 0, 0, 0, VobError::API, nullptr, nullptr, nullptr);
  com::Ptr<IZemError> okObject;
  ASSERT_EQ(CZemError::create(ok, okObject.put()), S_OK);
  ASSERT_EQ(okObject->get_ReturnCode(&value), S_OK);
  EXPECT_EQ(value, 0);
}

// A well-formed vector of each codec loads; each element retyped, and a
// vector one short, is refused and leaves the value as it was.
template <class Codec>
void expectOnlyExactLayoutsLoad(const typename Codec::Value& start) {
  com::Variant stored;
  ASSERT_EQ(storeData<Codec>(start, &stored), S_OK);
  typename Codec::Value value(start);
  EXPECT_EQ(loadFromAnswer<Codec>(stored, value), S_OK);
  const size_t count = std::size(Codec::kTypes);
  // One pass per element plus a final one: while i is below count, element i gets a wrong type; at
  // i == count all types are right but the last element is missing. For the nine elements of a
  // duration that makes ten refused vectors, cases 0 to 9.
  for (size_t i = 0; i <= count; ++i) {
    std::vector<com::Variant> elements;
    for (size_t j = 0; j < count; ++j) {
      if (i == count && j + 1 == count) break;  // one short
      const VARTYPE vt = Codec::kTypes[j];
      com::Variant e;
      // The wrong type is a near one where possible: VT_I4 in place of VT_UINT, with the value 1
      // in both. The loader must therefore compare types exactly and not convert. The other
      // elements keep their declared types, so only element i can cause the refusal.
      if (j == i)
        e = ofType(vt == VT_UINT ? VT_I4 : VT_UINT, 1);
      else
        e = vt == VT_BSTR ? com::Variant::ofText(u"x") : ofType(vt, 1);
      elements.push_back(e);
    }
    // The case number in the message is the index of the retyped element, or count for the short
    // vector.
    EXPECT_EQ(loadFromAnswer<Codec>(vectorOf(elements), value), E_UNEXPECTED) << "case " << i;
  }
}

TEST(StateCodecs, OnlyExactLayoutsLoad) {
  ZemDateEx date(2004, 5, 15);
  expectOnlyExactLayoutsLoad<DateState>(date);
  expectOnlyExactLayoutsLoad<TimeZoneState>(ZemTimeZone(ZemTimeZone::POS, 2, 0));
  expectOnlyExactLayoutsLoad<EncodingState>(ZemEncoding("native"));
  expectOnlyExactLayoutsLoad<QNameState>(ZemQName());
  expectOnlyExactLayoutsLoad<DurationState>(ZemDuration());
  expectOnlyExactLayoutsLoad<CreateOptState>(ZemMsgCreateOptions(2));
  expectOnlyExactLayoutsLoad<WriteOptState>(ZemMsgWriteOptions(2));
  expectOnlyExactLayoutsLoad<ConvertOptState>(ZemMsgConvertOptions(2));
}

TEST(StateCodecs, DurationNegativeOnlyForVariantTrue) {
  std::vector<com::Variant> elements;
  // Each of the first eight elements holds its own index, so a getter that reads a wrong position
  // shows it by its number: the days are element 2 and must read 2.
  for (int i = 0; i < 8; ++i) elements.push_back(ofType(VT_UINT, i));
  // A VT_BOOL of 1 has the right type and loads, but VARIANT_TRUE is -1. A loader that tested for
  // non-zero would turn this duration negative.
  elements.push_back(ofType(VT_BOOL, 1));
  ZemDuration duration;
  ASSERT_EQ(loadFromAnswer<DurationState>(vectorOf(elements), duration), S_OK);
  EXPECT_FALSE(duration.isNegative());
  EXPECT_EQ(duration.getDays(), 2u);
  elements[8] = ofType(VT_BOOL, -1);
  ASSERT_EQ(loadFromAnswer<DurationState>(vectorOf(elements), duration), S_OK);
  EXPECT_TRUE(duration.isNegative());
}

TEST(StateCodecs, DateVectorRoundTrips) {
  // The last argument is in milliseconds, while the getter below reads microseconds: 250 comes
  // back as 250000.
  ZemDateEx date(2004, 5, 15, 10, 20, 30, 250);
  // The zone travels inside the date's own vector. Minutes other than zero and a negative type
  // show that each zone part has its place there.
  date.setTimeZone(ZemTimeZone(ZemTimeZone::NEG, 3, 30));
  com::Variant stored;
  ASSERT_EQ(storeData<DateState>(date, &stored), S_OK);
  // The target starts as an empty date, so the values checked below can only have come from the
  // vector.
  ZemDateEx loaded;
  ASSERT_EQ(loadFromAnswer<DateState>(stored, loaded), S_OK);
  EXPECT_EQ(loaded.getStatus(), ZemDateEx::DATETIME);
  EXPECT_EQ(loaded.getMicroseconds(), 250000);
  EXPECT_EQ(loaded.getTimeZone().getType(), ZemTimeZone::NEG);
  EXPECT_EQ(loaded.getTimeZone().getMinutes(), 30u);
}

}  // namespace
}  // namespace zemxhf_test
