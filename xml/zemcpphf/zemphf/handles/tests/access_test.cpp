/*
 * Exercises the access functions on a typed message: which names count as secret, numbers
 * exchanged as text, and a bare data object wrapped as a message.
 */
#include "zemphf/zem_access.h"

#include <gtest/gtest.h>

#include <string>

#include "handles/secret_name.h"
#include "testing/typed_message.h"
#include "zemdata/string_value.h"

namespace {

using zemphf_test::text;
using zemphf_test::u8;

using zemphf_test::codeOf;

// Covers both sides of the rule: the word must come last, apart from one complete index.
// "Password[3]" matches, while "PasswordHint" and the unclosed "Password[" do not.
TEST(AccessTest, SecretNames) {
  const struct {
    const char* name;
    bool secret;
  } cases[] = {
      {"Password", true},     {"password", true},
      {"PASSWORD", true},     {"TargetPassword", true},
      {"a.b.Password", true}, {"ns:Password", true},
      {"Password[3]", true},  {"list/PASSWORD[0]", true},
      {"Passwords", false},   {"PasswordHint", false},
      {"Passwor", false},     {"", false},
      {"Password[", false},   {"user", false},
      {"Pass]word", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zemphf::isSecretName(std::string_view(c.name)), c.secret) << c.name;
    // Widening character by character is enough because the names are ASCII; both overloads must
    // agree.
    const std::u16string wide(c.name, c.name + std::char_traits<char>::length(c.name));
    EXPECT_EQ(zemphf::isSecretName(std::u16string_view(wide)), c.secret) << c.name;
  }
  // A field's own name decides; the schema's fields hold no secret.
  const zemphf_test::Handle msg = zemphf_test::typedMessage();
  EXPECT_FALSE(ZemFieldAccess::holdsSecret(msg.getField(u8("str"))));
}

TEST(AccessTest, NumbersAsText) {
  const zemphf_test::Handle msg = zemphf_test::typedMessage();
  const ZemField i32 = msg.getField(u8("i32"));
  ZemFieldAccess::setNumber(i32, u8("42"));
  EXPECT_EQ(text(ZemFieldAccess::getNumber(i32)), "42");
  // The refused text must leave the earlier 42 in place, which the next read confirms.
  EXPECT_EQ(codeOf([&] { ZemFieldAccess::setNumber(i32, u8("42x")); }), 20202u);
  EXPECT_EQ(text(ZemFieldAccess::getNumber(i32)), "42");
  const ZemField str = msg.getField(u8("str"));
  ZemFieldAccess::setNumber(str, u8("42"));
  EXPECT_EQ(text(ZemFieldAccess::getNumber(str)), "42");
  str.set(u8("word"));
  // Only the fact of an error is checked here, not its code.
  EXPECT_NE(codeOf([&] { ZemFieldAccess::getNumber(str); }), 0u);
}

TEST(AccessTest, DataObjectsAsMessages) {
  const ZemMessage msg = ZemMessageAccess::fromObject(
      zemDcCreate<ZemDcString>(VobFastHeapRef(), VobUniString(u"value")));
  ZemStr value;
  msg.get(value);
  EXPECT_EQ(text(value), "value");
  // The value is readable, but an object made this way has no format name to give, hence 21020.
  EXPECT_EQ(codeOf([&] { msg.getFormatName(); }), 21020u);
}

}  // namespace
