// Bytes from and to client VARIANTs, and DECIMAL and CURRENCY as text.
#include <gtest/gtest.h>

#include "forged_state.h"
#include "frame/exact_numbers.h"
#include "frame/variant_bytes.h"
#include "vobutil/error.h"

namespace zemxhf_test {
namespace {

using namespace zemxhf;

// Gives back data() after an expected failure too, so a caller can check that nothing was kept.
std::vector<uint8_t> bytesOf(const VARIANT& source, HRESULT expected = S_OK) {
  ZemxVariantByteIn in(source);
  EXPECT_EQ(in.extractData(), expected);
  return in.data();
}

// The elements are bare VT_UI1 values, not VARIANTs, so reading them goes through byteOfElement.
com::Variant arrayOfBytes(const std::vector<uint8_t>& bytes) {
  com::Variant v;
  v.vt = VT_ARRAY | VT_UI1;
  v.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) {
    const LONG index = static_cast<LONG>(i);
    SafeArrayPutElement(v.parray, &index, &bytes[i]);
  }
  return v;
}

TEST(ByteIn, CompiledAndScriptArraysGiveTheSameBytes) {
  const std::vector<uint8_t> expected{1, 2, 3};
  EXPECT_EQ(bytesOf(arrayOfBytes(expected)), expected);
  // The same bytes as a script might hold them, in mixed types: a number, the text "2" and the
  // double 3.0 each convert to one byte.
  EXPECT_EQ(bytesOf(vectorOf(
                {com::Variant::ofI4(1), com::Variant::ofText(u"2"), com::Variant::ofR8(3.0)})),
            expected);
  com::Variant byReference;
  const com::Variant inner =
      vectorOf({com::Variant::ofI4(1), com::Variant::ofI4(2), com::Variant::ofI4(3)});
  byReference.vt = VT_BYREF | VT_VARIANT;
  byReference.pvarVal = const_cast<com::Variant*>(&inner);
  EXPECT_EQ(bytesOf(byReference), expected);
  byReference.vt = VT_EMPTY;  // not ours to clear
}

TEST(ByteIn, RefusedValuesKeepNoBytes) {
  // The 1 converts before 256 fails, so an empty result shows that the bytes gathered so far are
  // dropped.
  EXPECT_TRUE(
      bytesOf(vectorOf({com::Variant::ofI4(1), com::Variant::ofI4(256)}), DISP_E_OVERFLOW).empty());
  EXPECT_TRUE(bytesOf(vectorOf({com::Variant::ofI4(-1)}), DISP_E_OVERFLOW).empty());
  EXPECT_TRUE(bytesOf(com::Variant::ofText(u"01"), E_INVALIDARG).empty());
  // A date is 8 bytes wide, like a double, so it is the list of element types that refuses it, not
  // the size check.
  com::Variant dates;
  dates.vt = VT_ARRAY | VT_DATE;
  dates.parray = SafeArrayCreateVector(VT_DATE, 0, 2);
  EXPECT_TRUE(bytesOf(dates, E_INVALIDARG).empty());
  // From here on the sources succeed with no bytes: a lone number, an empty variant and an array
  // of no elements.
  EXPECT_TRUE(bytesOf(com::Variant::ofI4(7)).empty());
  EXPECT_TRUE(bytesOf(com::Variant()).empty());
  EXPECT_TRUE(bytesOf(vectorOf({})).empty());
}

TEST(ByteIn, TypedArraysConvertEachElement) {
  com::Variant doubles;
  doubles.vt = VT_ARRAY | VT_R8;
  // The bounds 1 and 2 still mean two elements. The reader walks the data from its start, so the
  // lower bound matters only for the count.
  doubles.parray = SafeArrayCreateVector(VT_R8, 1, 2);  // lower bound 1
  const double values[] = {65.0, 255.0};
  for (LONG i = 0; i < 2; ++i) {
    const LONG index = i + 1;
    SafeArrayPutElement(doubles.parray, &index, &values[i]);
  }
  EXPECT_EQ(bytesOf(doubles), (std::vector<uint8_t>{65, 255}));
}

// Bytes come from a vector only: a matrix would give its first column and
// drop the rest.
TEST(ByteIn, AMatrixIsRefused) {
  // Both element types are accepted in a vector, so the refusal comes from the number of
  // dimensions alone.
  for (const VARTYPE vt : {VT_UI1, VT_VARIANT}) {
    com::Variant matrix;
    matrix.vt = VT_ARRAY | vt;
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 0}};
    matrix.parray = SafeArrayCreate(vt, 2, bounds);
    ASSERT_NE(matrix.parray, nullptr);
    EXPECT_TRUE(bytesOf(matrix, E_INVALIDARG).empty()) << vt;
  }
}

// An object whose one type description declares its bytes as variables
// (the layer's own type information reports no variables, so it is written
// here by hand): properties "0", "1", ... hold the bytes.
class ByteProperties final : public IDispatch, public ITypeInfo {
 public:
  // `infos` is what GetTypeInfoCount reports, which lets a test present an object that the reader
  // has to refuse.
  ByteProperties(std::vector<int32_t> values, UINT infos) : values_(values), infos_(infos) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  // Nothing is deleted at zero; the count is there for the test to check that references balance.
  ULONG Release() override { return --refs_; }  // on the test's stack
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = infos_;
    return S_OK;
  }
  // The object is its own type information. The reference added here is the one the caller
  // releases through ITypeInfo, and both interfaces count in refs_.
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    *info = this;
    ++refs_;
    return S_OK;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    // The ids start at 100, so a reader that passed the index as the id, without asking for the
    // name's id, would get DISP_E_MEMBERNOTFOUND.
    if (id < 100 || id >= 100 + static_cast<DISPID>(values_.size())) return DISP_E_MEMBERNOTFOUND;
    result->vt = VT_I4;
    result->lVal = values_[id - 100];
    return S_OK;
  }
  // The caller reads through the pointer after this returns, so the attributes live in a member;
  // ReleaseTypeAttr then has nothing to free.
  HRESULT GetTypeAttr(TYPEATTR** attributes) override {
    attributes_ = TYPEATTR{};
    attributes_.cVars = static_cast<WORD>(values_.size());
    *attributes = &attributes_;
    return S_OK;
  }
  HRESULT GetNames(MEMBERID, BSTR*, UINT, UINT*) override { return E_NOTIMPL; }
  HRESULT GetDocumentation(MEMBERID, BSTR*, BSTR*, DWORD*, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT, MEMBERID* ids) override {
    // Turns the name back into its index and adds 100, so "2" gives 102, which Invoke maps to
    // values_[2].
    ids[0] = 100 + std::stoi(std::string(names[0],
                                         names[0] + std::char_traits<char16_t>::length(names[0])));
    return S_OK;
  }
  HRESULT Invoke(void*, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  void ReleaseTypeAttr(TYPEATTR*) override {}
  ULONG refs() const { return refs_; }

 private:
  std::vector<int32_t> values_;
  UINT infos_;
  TYPEATTR attributes_{};
  ULONG refs_ = 0;
};

TEST(ByteIn, ObjectPropertiesNamedByIndex) {
  ByteProperties three({7, 8, 255}, 1);
  EXPECT_EQ(bytesOf(com::Variant::ofDispatch(&three)), (std::vector<uint8_t>{7, 8, 255}));
  // With two type descriptions the object is refused before a property is read, though its value 7
  // would convert.
  ByteProperties twoInfos({7}, 2);
  EXPECT_TRUE(bytesOf(com::Variant::ofDispatch(&twoInfos), E_INVALIDARG).empty());
  ByteProperties tooBig({7, 300}, 1);
  EXPECT_TRUE(bytesOf(com::Variant::ofDispatch(&tooBig), DISP_E_OVERFLOW).empty());
  // The variants were temporaries and are gone by now, so 0 means that each reference taken while
  // reading was given back.
  EXPECT_EQ(three.refs(), 0u);
}

TEST(ByteOut, GivesI2Elements) {
  // 127 and 128 lie on either side of the signed byte's limit: read as signed bytes, 128 and 255
  // would come out as -128 and -1.
  const uint8_t bytes[] = {0, 127, 128, 255};
  com::Variant out;
  ASSERT_EQ(ZemxVariantByteOut::extractData(bytes, 4, &out), S_OK);
  ASSERT_EQ(out.vt, VT_ARRAY | VT_VARIANT);
  for (LONG i = 0; i < 4; ++i) {
    com::Variant element;
    ASSERT_EQ(SafeArrayGetElement(out.parray, &i, &element), S_OK);
    EXPECT_EQ(element.vt, VT_I2);
    EXPECT_EQ(element.iVal, bytes[i]);
  }
  EXPECT_EQ(bytesOf(out), std::vector<uint8_t>(bytes, bytes + 4));
  com::Variant empty;
  ASSERT_EQ(ZemxVariantByteOut::extractData(nullptr, 0, &empty), S_OK);
  LONG upper = 0;
  ASSERT_EQ(SafeArrayGetUBound(empty.parray, 1, &upper), S_OK);
  // An empty vector has the lower bound 0 and the upper bound -1, so the client still gets an
  // array.
  EXPECT_EQ(upper, -1);
  // A null buffer with a count above 0 comes out as an exception, not as a failed HRESULT.
  EXPECT_THROW(ZemxVariantByteOut::extractData(nullptr, 2, &empty), VobError);
}

// The value is (high * 2^64 + low) / 10^scale, with the sign held apart, so a negative zero can be
// built.
DECIMAL decimal(uint64_t low, BYTE scale, bool negative = false, uint32_t high = 0) {
  DECIMAL d{};
  d.Lo64 = low;
  d.Hi32 = high;
  d.scale = scale;
  d.sign = negative ? DECIMAL_NEG : 0;
  return d;
}

TEST(ExactNumbers, DecimalText) {
  struct Case {
    DECIMAL value;
    const char* text;
  };
  // 150 at scale 2 is 1.50 and loses its trailing zero; 5 at scale 2 needs zeros put in front of
  // it; a negative zero loses its sign. The last case sets all 96 bits, the largest DECIMAL.
  const Case cases[] = {
      {decimal(150, 2), "1.5"},
      {decimal(5, 2), "0.05"},
      {decimal(100, 2), "1"},
      {decimal(0, 2, true), "0"},
      {decimal(125, 1, true), "-12.5"},
      {decimal(UINT64_MAX, 0, false, UINT32_MAX), "79228162514264337593543950335"},
  };
  for (const Case& c : cases) EXPECT_EQ(zemVariantDecToString(c.value), c.text);
}

TEST(ExactNumbers, CurrencyText) {
  struct Case {
    int64_t value;
    const char* text;
  };
  // A CY counts ten-thousandths, so 15000 is 1.5. -5000 has the whole part 0 and must still show
  // its sign, and INT64_MIN has no positive counterpart in 64 bits, so plain negation would
  // overflow.
  const Case cases[] = {
      {15000, "1.5"},
      {-15000, "-1.5"},
      {-5000, "-0.5"},
      {10000, "1"},
      {12345, "1.2345"},
      {0, "0"},
      {INT64_MIN, "-922337203685477.5808"},
  };
  for (const Case& c : cases) {
    CY cy;
    cy.int64 = c.value;
    EXPECT_EQ(zemCurrencyToString(cy), c.text) << c.value;
  }
}

}  // namespace
}  // namespace zemxhf_test
