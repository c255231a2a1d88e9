/*
 * Checks the holder that pairs a value with a state: default, value or error. The state decides
 * what print() shows and whether value() may be read, and it travels with the value when a holder
 * is copied or assigned.
 */
#include "vobcore/holder.h"

#include <gtest/gtest.h>

#include "tests/core_test_support.h"

namespace {

using core_test::raised;
using TextHolder = VobTypeHolder<std::u16string>;

TEST(Holder, FreshHoldersAreAtTheirDefault) {
  const VobTypeHolder<int> number;
  EXPECT_TRUE(number.hasDefault());
  EXPECT_FALSE(number.hasValue());
  EXPECT_EQ(number.print(), "?");
  EXPECT_EQ(number.value(), 0);
  // A default can be read through value() although it prints as "?".
  const VobTypeHolder<int> withDefault(7, VOBHOLDER_DEFAULT);
  EXPECT_EQ(withDefault.print(), "?");
  EXPECT_EQ(withDefault.value(), 7);
}

TEST(Holder, SetValuesPrint) {
  TextHolder text;
  text = u"Grüße";
  EXPECT_TRUE(text.hasValue());
  EXPECT_EQ(text.print(), "Grüße");
  const TextHolder copy = text;
  EXPECT_EQ(copy.state(), VOBHOLDER_VALUE);
  EXPECT_EQ(copy.value(), u"Grüße");
}

TEST(Holder, ErrorsAreKeptAndRefuseTheValue) {
  VobTypeHolder<int> number(42);
  // The error hides 42 from value() without erasing it, so setting the state back below makes it
  // readable again.
  number.setError("bad length");
  EXPECT_TRUE(number.hasError());
  EXPECT_EQ(number.errorInfo(), "bad length");
  EXPECT_EQ(number.print(), "42");
  EXPECT_EQ(raised([&] { number.value(); }), "21020: Internal error: state() != VOBHOLDER_ERROR");

  VobTypeHolder<int> other;
  other = number;
  EXPECT_TRUE(other.hasError());
  EXPECT_EQ(other.errorInfo(), "bad length");
  other.setState(VOBHOLDER_VALUE);
  EXPECT_EQ(other.value(), 42);
}

}  // namespace
