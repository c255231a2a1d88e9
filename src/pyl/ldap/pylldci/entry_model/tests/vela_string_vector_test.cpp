/*
 * Exercises velaString_Vela_Vector, a growable array of velaString elements. The tests follow its
 * capacity through growth and copying, insert elements taken from the vector itself, and check
 * iterators, ordering and swapping. Copied elements share their text, so pointer equality is
 * expected between a vector and its copy.
 */
#include "pylldci/entry_model/vela_string_vector.h"

#include <gtest/gtest.h>

namespace {

TEST(VelaStringVector, GrowthDoubles) {
  velaString_Vela_Vector v;
  // Capacity goes 1, 2, 4: the third element finds two places taken and doubles them.
  v.push_back("a");
  EXPECT_EQ(v.capacity(), 1u);
  v.push_back("b");
  EXPECT_EQ(v.capacity(), 2u);
  v.push_back("c");
  EXPECT_EQ(v.capacity(), 4u);
  EXPECT_STREQ(v[2].c_str(), "c");
}

TEST(VelaStringVector, CopyHasCapacityOfSizeAndSharesText) {
  velaString_Vela_Vector v;
  for (const char* s : {"a", "b", "c"}) v.push_back(s);
  velaString_Vela_Vector copy(v);
  EXPECT_EQ(copy.capacity(), 3u);
  EXPECT_EQ(copy[0].c_str(), v[0].c_str());
  EXPECT_TRUE(copy == v);
}

TEST(VelaStringVector, InsertEraseAndAliasing) {
  velaString_Vela_Vector v(2, velaString("x"));
  v.insert(v.begin() + 1, velaString("mid"));
  EXPECT_STREQ(v[1].c_str(), "mid");
  v.push_back(v[0]);  // an element of the vector itself, across a growth
  EXPECT_EQ(v.size(), 4u);
  EXPECT_STREQ(v[3].c_str(), "x");
  // The range comes from the vector being changed. [x, mid, x, x] gets its elements 1 and 2 put in
  // front and becomes [mid, x, x, mid, x, x].
  v.insert(v.begin(), v.begin() + 1, v.begin() + 3);
  EXPECT_STREQ(v[0].c_str(), "mid");
  EXPECT_STREQ(v[1].c_str(), "x");
  auto it = v.erase(v.begin());
  EXPECT_EQ(it, v.begin());
  EXPECT_STREQ(it->c_str(), "x");
  v.resize(1);
  EXPECT_EQ(v.size(), 1u);
  v.pop_back();
  EXPECT_TRUE(v.empty());
  // Reading past the end of the now empty vector yields an empty string.
  EXPECT_STREQ(v.at(5).c_str(), "");
}

TEST(VelaStringVector, EqualityIsCaseSensitiveAndOrderIsLexicographic) {
  velaString_Vela_Vector a(1, velaString("abc")), b(1, velaString("ABC"));
  EXPECT_TRUE(a != b);
  // Upper-case letters have lower character codes, so "ABC" comes before "abc".
  EXPECT_TRUE(b < a);
  EXPECT_FALSE(a < a);
  EXPECT_TRUE(a <= a);
}

TEST(VelaStringVector, AssignmentReverseIteratorsAndSwap) {
  velaString_Vela_Vector a, b;
  for (const char* s : {"1", "2", "3"}) a.push_back(s);
  b = a;
  EXPECT_TRUE(a == b);
  std::string reversed;
  for (auto it = a.rbegin(); it != a.rend(); ++it) reversed += it->c_str();
  EXPECT_EQ(reversed, "321");
  EXPECT_EQ(a.rend() - a.rbegin(), 3);
  velaString_Vela_Vector c;
  c.swap(a);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(c.size(), 3u);
  c.assign(2, velaString("z"));
  EXPECT_EQ(c.size(), 2u);
  velaString_Vela_Vector::size_type n = 0;
  // The distance is delivered through the third argument, which starts at 0.
  velaString_Vela_Vector::Vector_Distance(c.begin(), c.end(), n);
  EXPECT_EQ(n, 2u);
}

}  // namespace
