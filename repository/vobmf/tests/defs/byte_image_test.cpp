// Defaults given as bytes: what counts as one, and its bytes.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "vobmf/byte_image.h"

namespace {

TEST(ByteImageTest, OnlyTextsOfByteEscapesAreBytes) {
  const struct {
    std::u16string text;
    bool bytes;
    std::string value;
  } cases[] = {
      {u"\\hFF\\hFF\\hFF", true, "\xFF\xFF\xFF"},
      {u"\\h00", true, std::string(1, '\0')},
      {u"\\h00\\hff", true, std::string("\0\xFF", 2)},
      {u"\\hC1\\h80", true, "\xC1\x80"},
      // Characters, other escapes and broken ones stay characters.
      {u"", false, ""},
      {u"A", false, ""},
      {u"\\\\hFF", false, ""},
      {u"\\HFF", false, ""},
      {u"\\xFF", false, ""},
      {u"\\hF", false, ""},
      {u"\\hFG", false, ""},
      {u"\\hFF ", false, ""},
      {u"A\\hFF", false, ""},
      {u"\\hFFA\\hF", false, ""},
      {u"\\hFF\\h", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(core_test::utf8(c.text));
    const std::optional<std::string> bytes = vobByteImage(c.text);
    EXPECT_EQ(bytes.has_value(), c.bytes);
    EXPECT_EQ(bytes.value_or(""), c.value);
  }
}

}  // namespace
