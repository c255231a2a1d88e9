// Texts as a user's script passes them: characters outside the BMP come
// back whole, and text XML cannot hold (a NUL, a surrogate without its
// pair, a control character) is refused through either property with the
// error object's reason, the field keeping its text.
#include <string>

#include "script_env.h"

namespace zemxhf_test {
namespace {

class UserTexts : public RegisteredServer {};

constexpr HRESULT kConversionFailed = static_cast<HRESULT>(0x80044EEA);

TEST_F(UserTexts, OutsideTheBmpKeptAndWhatXmlCannotHoldRefused) {
  com::ComScript message = parsedXml(u"<a><b>x</b></a>");
  com::Variant field;
  ASSERT_EQ(message.call(u"GetField", {com::Variant::ofText(u"b")}, &field), S_OK);
  com::ComScript b = object(field);
  const std::u16string astral = u"p\xD83D\xDE00q";
  const std::u16string refused[] = {std::u16string(u"a\0b", 3), u"x\xD800y", u"x\xDC00", u"\x01"};
  for (const char16_t* property : {u"Value", u"CharacterData"}) {
    const std::string name(property, property + std::char_traits<char16_t>::length(property));
    ASSERT_EQ(b.put(property, com::Variant::ofText(astral)), S_OK) << name;
    EXPECT_EQ(getText(b, property), astral) << name;
    for (const std::u16string& text : refused) {
      EXPECT_EQ(b.put(property, com::Variant::ofText(text)), kConversionFailed) << name;
      EXPECT_TRUE(b.error().hasInfo) << name;
      EXPECT_NE(b.error().description.find(
                    u"\nCannot store text to XML, text contains not-allowed characters: "),
                std::u16string::npos)
          << name;
      EXPECT_EQ(getText(b, property), astral) << name;
    }
    com::Variant written;
    ASSERT_EQ(message.call(u"WriteToString", {}, &written), S_OK);
    EXPECT_NE(std::u16string(com::bstrView(written.bstrVal)).find(u"<b>" + astral + u"</b>"),
              std::u16string::npos)
        << name;
  }
}

}  // namespace
}  // namespace zemxhf_test
