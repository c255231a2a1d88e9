// The secret scope of value traces: the innermost owner decides, is asked
// only when a value is shown, and is never asked again from inside its own
// answer; other threads are not in the scope.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>

#include "zemutil/secret_scope.h"

namespace {

struct Owner {
  bool secret;
  int asked = 0;
  bool nestedAnswer = true;  // what secret() gave while this owner was asked
};

bool ask(const void* owner) noexcept {
  auto* self = static_cast<Owner*>(const_cast<void*>(owner));
  ++self->asked;
  self->nestedAnswer = ZemSecretScope::secret();
  return self->secret;
}

template <typename T>
std::string shown(const T& value) {
  std::ostringstream os;
  os << zemShown(value);
  return os.str();
}

TEST(SecretScope, TheInnermostOwnerDecidesWhenAValueIsShown) {
  EXPECT_EQ(shown(48151623), "48151623");
  Owner secret{true}, plain{false};
  {
    const ZemSecretScope outer(&ask, &secret);
    EXPECT_EQ(secret.asked, 0);
    EXPECT_EQ(shown(48151623), "********");
    EXPECT_EQ(shown(std::string("pw")), "********");
    {
      const ZemSecretScope inner(&ask, &plain);
      EXPECT_EQ(shown(7), "7");
    }
    EXPECT_EQ(shown(8), "********");
    // The other thread traces its own values.
    std::string there;
    std::thread([&] { there = shown(9); }).join();
    EXPECT_EQ(there, "9");
  }
  EXPECT_EQ(shown(10), "10");
  EXPECT_EQ(secret.asked, 3);
  EXPECT_EQ(plain.asked, 1);
  EXPECT_FALSE(secret.nestedAnswer);
  EXPECT_FALSE(ZemSecretScope::secret());
}

}  // namespace
