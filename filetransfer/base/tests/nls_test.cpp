#include "wub_nls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cwo/nls1.h"

namespace {

TEST(WubNls, TranslatesThroughTheCodePageService) {
  auto nls = std::make_unique<WUB_NLS>();
  EXPECT_EQ(nls->defaultCodePage(), NLS1_CP_UTF8);
  const uint8_t* out = nullptr;
  uint32_t consumed = 0, length = 0;
  const uint8_t text[] = {0xC1, 0xC2, 0x40, 0xF1};  // "AB 1" in EBCDIC 037
  ASSERT_EQ(nls->translateData(37, text, 4, 37, &out, &consumed, &length), WUB_Success);
  EXPECT_EQ(out, text);  // equal pages: the caller's own bytes
  ASSERT_EQ(nls->translateData(37, text, 4, NLS1_CP_UTF8, &out, &consumed, &length), WUB_Success);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), length), "AB 1");
  EXPECT_GE(nls->capacity(), 8u);
  // A longer translation grows the buffer to at least twice its length.
  std::string latin(100, '\xE9');  // e acute in windows-1252: two bytes in UTF-8
  ASSERT_EQ(nls->translateData(1252, reinterpret_cast<const uint8_t*>(latin.data()), 100,
                               NLS1_CP_UTF8, &out, &consumed, &length),
            WUB_Success);
  EXPECT_EQ(length, 200u);
  EXPECT_GE(nls->capacity(), 200u);
  EXPECT_EQ(nls->translateData(999999, text, 4, NLS1_CP_UTF8, &out, &consumed, &length),
            WUB_InvalidCodepage);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
