/*
 * Tests the boolean value: which texts it reads, how it prints and orders, and what it traces.
 * Several tests compare object addresses, because true and false are each one shared object that
 * negation and cloning must hand back instead of a new one.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/tests/test_support.h"
#include "zemdata/bool_value.h"

namespace {

// Surrounding white space is accepted, but "01" is not read as a number. Letter case matters with
// options 0 and is ignored with 0x10.
TEST(ZemDcBool, FromString) {
  const struct {
    const char* text;
    uint32_t options;
    int result;  // -1 fails
  } cases[] = {{" true ", 0, 1}, {"TRUE", 0, -1},    {"TRUE", 0x10, 1}, {"FaLsE", 0x10, 0},
               {"1", 0, 1},      {"0", 0x10, 0},     {"01", 0, -1},     {"yes", 0, -1},
               {"", 0, -1},      {"\tfalse\n", 0, 0}};
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcRef<ZemDcBool> value =
        ZemDcBool::fromString(rc, VobFastHeapRef(), VobUniString(c.text), c.options);
    if (c.result < 0) {
      EXPECT_FALSE(value) << c.text;
      EXPECT_EQ(rc.getRc(), 20202);
      // The message quotes the text as given, before any trimming or change of case.
      EXPECT_EQ(std::string(rc.getMsg()),
                std::string("String contains an invalid boolean value: ") + c.text + ".");
    } else {
      ASSERT_TRUE(value) << c.text;
      EXPECT_EQ(value->getBool(), c.result == 1) << c.text;
    }
  }
  // This kind of return code keeps the number but no message text.
  VobNullRc null;
  EXPECT_FALSE(ZemDcBool::fromString(null, VobFastHeapRef(), VobUniString("TRUE"), 0));
  EXPECT_EQ(null.getRc(), 20202);
  EXPECT_STREQ(null.getMsg(), "");
}

TEST(ZemDcBool, SharedObjectsLiveOn) {
  // The raw pointer holds no reference, so reading it further down relies on the shared object
  // staying alive.
  ZemDcBool* object = ZemDcBool::get(true).get();
  EXPECT_EQ(ZemDcBool::get(true).get(), object);
  EXPECT_TRUE(object->getBool());
  EXPECT_EQ(ZemDcBool::get(true)->unaryNot().get(), ZemDcBool::get(false).get());
  VobFastHeapRef heap = VobFastHeap::create(0);
  EXPECT_EQ(ZemDcBool::get(false)->clone(heap, 0).get(),
            static_cast<ZemDcObject*>(ZemDcBool::get(false).get()));
}

TEST(ZemDcBool, TextAndOrder) {
  EXPECT_EQ(textOf(ZemDcBool::get(true)), "true");
  EXPECT_EQ(textOf(ZemDcBool::get(true), 0x10), "1");
  EXPECT_EQ(textOf(ZemDcBool::get(false)), "false");
  EXPECT_EQ(textOf(ZemDcBool::get(false), 0x10), "0");
  using C = ZemDcComparable;
  EXPECT_EQ(ZemDcBool::get(false)->compare(ZemDcBool::get(true), nullptr), C::CMP_LESS);
  EXPECT_EQ(ZemDcBool::get(true)->compare(ZemDcBool::get(false), nullptr), C::CMP_GREATER);
  EXPECT_EQ(ZemDcBool::get(true)->compare(ZemDcBool::get(true), nullptr), C::CMP_EQUAL);
  // A string is not converted for the comparison, even when its text would parse as the same
  // boolean.
  EXPECT_EQ(ZemDcBool::get(true)->compare(str("true"), nullptr), C::CMP_NOT_COMPARABLE);
  EXPECT_EQ(ZemDcBool::get(true)->equal(str("true"), nullptr), C::EQ_NOT_COMPARABLE);
}

}  // namespace

namespace {

TEST(ZemDcBool, TracesItsArguments) {
  const std::string all = tracedBy([] {
    // 0xD800 is a high surrogate with no partner, so the text is not valid UTF-16; the trace then
    // shows an empty str().
    const char16_t lone[] = {u'x', 0xD800, 0};
    VobNullRc rc;
    ZemDcBool::fromString(rc, VobFastHeapRef(), VobUniString(lone), 1);
    ZemDcBool::fromString(rc, VobFastHeapRef(), VobUniString("true"), 0);
  });
  EXPECT_NE(all.find("Args - str() opt(MH_API)"), std::string::npos) << all;
  EXPECT_NE(all.find("Args - str(true) opt(NONE)"), std::string::npos) << all;
}

}  // namespace
