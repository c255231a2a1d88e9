/*
 * Checks pointer and reference casts along a small class tree that carries its own type
 * information. A cast that doesn't fit gives null for pointers and throws for references.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "vobutil/rtti.h"

namespace rtti_test {

class Animal : public VobRttiBase {
  VOB_RTTI_DECLARE(Animal);
};
class Dog : public Animal {
  VOB_RTTI_DECLARE(Dog);
};
class Cat : public Animal {
  VOB_RTTI_DECLARE(Cat);
};
// The second name is the direct base, and casts climb these links.
VOB_RTTI_DEFINE(Animal, VobRttiBase)
VOB_RTTI_DEFINE(Dog, Animal)
VOB_RTTI_DEFINE(Cat, Animal)

}  // namespace rtti_test

namespace {
using rtti_test::Animal;
using rtti_test::Cat;
using rtti_test::Dog;

TEST(Rtti, CastsAlongTheChain) {
  Dog dog;
  VobRttiBase& base = dog;
  EXPECT_EQ(vobPtrCast<Dog>(&base), &dog);
  EXPECT_EQ(vobPtrCast<Animal>(&base), static_cast<Animal*>(&dog));
  EXPECT_EQ(vobPtrCast<Cat>(&base), nullptr);
  // Null in gives null out, with no exception.
  EXPECT_EQ(vobPtrCast<Cat>(nullptr), nullptr);
  try {
    vobRefCast<Cat>(base);
    FAIL();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "bad reference conversion from type: 'Dog' to type: 'Cat'");
  }
  // Separate arrays guarantee different addresses, so the equal text must not make the types
  // equal.
  static const char name1[] = "X";
  static const char name2[] = "X";
  const VobTypeInfo a(name1, nullptr), b(name2, nullptr);
  EXPECT_EQ(a == b, 0);
  EXPECT_EQ(a.before(b), 0);
}

}  // namespace
