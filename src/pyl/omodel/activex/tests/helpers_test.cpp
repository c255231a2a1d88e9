// The boundary helpers, linked in: bytes from and to VARIANTs, and how an
// object-API error becomes an HRESULT and an error object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/error_info.h"
#include "com/ptr.h"
#include "com/safearray.h"
#include "frame/expose_error.h"
#include "frame/variant_data.h"
#include "variant_arrays.h"
#include "velaxlib.h"

namespace {

using pylx_test::arrayOf;

struct BytesCase {
  const char* what;
  com::Variant value;
  HRESULT result;
  std::vector<uint8_t> bytes;
};

TEST(Helpers, BinaryDataFromVariants) {
  com::Variant nullText;
  nullText.vt = VT_BSTR;
  nullText.bstrVal = nullptr;
  com::Variant emptyText = com::Variant::ofText(u"");
  // A VARIANT whose type claims wider elements than its array holds.
  com::Variant lying = arrayOf<uint8_t>(VT_UI1, {1, 2, 3});
  lying.vt = VT_ARRAY | VT_I4;
  const std::vector<com::Variant> mixed{com::Variant::ofText(u"7"), com::Variant::ofI4(8)};
  const std::vector<BytesCase> cases = {
      {"text", com::Variant::ofText(u"AB"), S_OK, {0x41, 0x42}},
      {"variants", arrayOf<com::Variant>(VT_VARIANT, mixed), S_OK, {0x07, 0x08}},
      {"shorts", arrayOf<int16_t>(VT_I2, {1, 255}), S_OK, {0x01, 0xFF}},
      {"too big", arrayOf<int16_t>(VT_I2, {256}), E_INVALIDARG, {}},
      {"lower bound 1", arrayOf<uint8_t>(VT_UI1, {1, 2, 3}, 1), S_OK, {1, 2, 3}},
      {"null text", nullText, S_OK, {}},
      {"empty array", arrayOf<uint8_t>(VT_UI1, {}), S_OK, {}},
      {"number", com::Variant::ofI4(4), E_INVALIDARG, {}},
      {"empty text", emptyText, E_FAIL, {}},
      {"doubles", arrayOf<double>(VT_R8, {2.0, 3.0}), S_OK, {2, 3}},
      {"lying type", lying, E_INVALIDARG, {}},
  };
  for (const BytesCase& c : cases) {
    void* data = reinterpret_cast<void*>(1);
    unsigned long length = 99;
    EXPECT_EQ(getBinDataFromVariant(c.value, &data, &length), c.result) << c.what;
    ASSERT_EQ(length, c.bytes.size()) << c.what;
    if (c.bytes.empty()) {
      EXPECT_EQ(data, nullptr) << c.what;
    } else {
      ASSERT_NE(data, nullptr) << c.what;
      EXPECT_EQ(
          std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + length),
          c.bytes)
          << c.what;
    }
    delete[] static_cast<uint8_t*>(data);
  }
}

TEST(Helpers, BytesOutAreShortsOfByteValues) {
  com::Variant out;
  ASSERT_EQ(setBinDataToVariant("\x00\xFF", 2, &out), S_OK);
  ASSERT_EQ(out.vt, VT_ARRAY | VT_VARIANT);
  LONG index = 1;
  com::Variant second;
  ASSERT_EQ(SafeArrayGetElement(out.parray, &index, second.put()), S_OK);
  EXPECT_EQ(second.vt, VT_I2);
  EXPECT_EQ(second.iVal, 255);
  EXPECT_EQ(setBinDataToVariant(nullptr, 3, &out), E_FAIL);
  EXPECT_EQ(setBinDataToVariant(nullptr, 0, nullptr), E_POINTER);
  BSTR text = nullptr;
  ASSERT_EQ(makeBstrFromBinData("a\0b", 3, &text), S_OK);
  EXPECT_EQ(SysStringLen(text), 3u) << "zero bytes included";
  SysFreeString(text);
  EXPECT_EQ(makeBstrFromBinData(nullptr, 2, &text), E_POINTER);
  ASSERT_EQ(makeBstrFromBinData(nullptr, 0, &text), S_OK);
  EXPECT_EQ(SysStringLen(text), 0u);
  SysFreeString(text);
}

struct ExposeCase {
  pylx::ErrorReport report;
  HRESULT result;
  const char16_t* description;
};

TEST(Helpers, ErrorsBecomeHresultsAndErrorObjects) {
  const std::vector<ExposeCase> cases = {
      {{true, 7, false, "the primary text", ""},
       static_cast<HRESULT>(0x80040007),
       u"the primary text"},
      {{true, 12, false, "", ""}, static_cast<HRESULT>(0x8004000C), u"PYL error 12 occured."},
      {{true, 20, true, "first", "second"},
       static_cast<HRESULT>(0x80040014),
       u"Primary: first\r\nSecondary: second"},
      {{true, 20, true, "first", ""}, static_cast<HRESULT>(0x80040014), u"first"},
      {{true, 0, false, "no code", ""}, E_FAIL, nullptr},
      {{false, 5, false, "", ""}, E_FAIL, nullptr},
  };
  for (const ExposeCase& c : cases) {
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(pylx::exposeReport(c.report, CLSID_VelaRoute, IID_IVelaRoute), c.result);
    com::Ptr<IErrorInfo> info;
    const HRESULT got = GetErrorInfo(0, info.put());
    if (!c.description) {
      EXPECT_NE(got, S_OK);
      continue;
    }
    ASSERT_EQ(got, S_OK);
    com::Bstr description, source;
    GUID guid{};
    info->GetDescription(description.put());
    info->GetSource(source.put());
    info->GetGUID(&guid);
    EXPECT_EQ(description.view(), c.description);
    EXPECT_EQ(source.view(), u"Vela.VelaRoute.1");
    EXPECT_EQ(guid, IID_IVelaRoute);
  }
}

}  // namespace
