#include "core/text_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

namespace pyl {
namespace {

// One character at a time from the end, as the field's rule reads.
template <size_t N>
void cutByCharacter(char (&field)[N]) {
  for (size_t i = N; i > 0 && (field[i - 1] == ' ' || field[i - 1] == '\0'); --i)
    field[i - 1] = '\0';
}

template <size_t N>
void expectSameCut(const char (&field)[N]) {
  char expected[N];
  char got[N];
  std::memcpy(expected, field, N);
  std::memcpy(got, field, N);
  cutByCharacter(expected);
  cutTrailingBlanks(got);
  EXPECT_EQ(std::string(got, N), std::string(expected, N)) << std::string(field, N);
}

TEST(TextFields, CutTrailingBlanksMatchesTheRuleOnRandomFields) {
  // Blanks and NULs dominate, as in padded names; a text after a NUL stays.
  const char alphabet[] = {' ', ' ', ' ', '\0', '\0', '\0', 'A', 'z', '\t', '\x20' + 1};
  std::mt19937 random(17);
  std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 1);
  for (int round = 0; round < 2000; ++round) {
    char field132[132];
    char field133[133];
    char field7[7];
    for (char& c : field132) c = alphabet[pick(random)];
    for (char& c : field133) c = alphabet[pick(random)];
    for (char& c : field7) c = alphabet[pick(random)];
    // A random stretch of blanks and NULs at the end, up to the whole field.
    std::uniform_int_distribution<size_t> tail(0, sizeof field133);
    for (size_t i = sizeof field133 - tail(random); i < sizeof field133; ++i)
      field133[i] = (random() & 1) ? ' ' : '\0';
    expectSameCut(field132);
    expectSameCut(field133);
    expectSameCut(field7);
  }
}

// The last text character at every place of fields around the sizes the
// cut takes in pieces, with blanks and NULs behind it and text or padding
// before.
template <size_t N>
void expectSameCutAtEveryEnd() {
  const char afters[] = {' ', '\0'};
  const char lasts[] = {'A', '\t', '\x21', '\x1F', '\xA0', '\xE0', '\xDF'};
  for (size_t end = 0; end <= N; ++end)
    for (char last : lasts)
      for (size_t pattern = 0; pattern < 4; ++pattern) {
        char field[N];
        for (size_t i = 0; i < N; ++i) field[i] = (i % 3 == 0) ? ' ' : 'x';
        if (end > 0) field[end - 1] = last;
        for (size_t i = end; i < N; ++i) field[i] = afters[((i >> pattern) ^ pattern) & 1];
        expectSameCut(field);
      }
}

TEST(TextFields, CutTrailingBlanksMatchesTheRuleAtEveryEnd) {
  expectSameCutAtEveryEnd<1>();
  expectSameCutAtEveryEnd<15>();
  expectSameCutAtEveryEnd<16>();
  expectSameCutAtEveryEnd<17>();
  expectSameCutAtEveryEnd<31>();
  expectSameCutAtEveryEnd<32>();
  expectSameCutAtEveryEnd<33>();
  expectSameCutAtEveryEnd<48>();
  expectSameCutAtEveryEnd<49>();
  expectSameCutAtEveryEnd<132>();
  expectSameCutAtEveryEnd<133>();
}

TEST(TextFields, CutTrailingBlanksClearsAWholeBlankField) {
  char field[133];
  std::memset(field, ' ', sizeof field);
  cutTrailingBlanks(field);
  EXPECT_EQ(std::string(field, sizeof field), std::string(sizeof field, '\0'));
}

TEST(TextFields, CutTrailingBlanksKeepsTextAfterANul) {
  char field[40] = "NAME";
  std::memcpy(field + 20, "LEFT   ", 7);
  cutTrailingBlanks(field);
  EXPECT_STREQ(field, "NAME");
  EXPECT_EQ(std::string(field + 20, 5), std::string("LEFT\0", 5));
  EXPECT_EQ(field[24], '\0');
}

TEST(TextFields, CopyTrimmedFieldIsCopyFieldThenTheCut) {
  std::mt19937 random(29);
  const char alphabet[] = {' ', ' ', 'A', 'b', '\t'};
  std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 1);
  std::uniform_int_distribution<size_t> length(0, 140);
  for (int round = 0; round < 2000; ++round) {
    std::string text(length(random), ' ');
    for (char& c : text) c = alphabet[pick(random)];
    char expected[133];
    char got[133];
    std::memset(expected, 'x', sizeof expected);
    std::memset(got, 'y', sizeof got);
    copyField(expected, text.c_str());
    cutTrailingBlanks(expected);
    copyTrimmedField(got, text.c_str());
    EXPECT_EQ(std::string(got, sizeof got), std::string(expected, sizeof expected)) << text;

    // The same from a message's 132-byte name, with bytes behind its end.
    char source[132];
    std::memset(source, 'z', sizeof source);
    const size_t taken = std::min(text.size(), sizeof source);
    std::memcpy(source, text.data(), taken);
    if (taken < sizeof source) source[taken] = '\0';
    const std::string terminated(source, strnlen(source, sizeof source));
    copyField(expected, terminated.c_str());
    cutTrailingBlanks(expected);
    std::memset(got, 'y', sizeof got);
    copyTrimmedFieldOf(got, source);
    EXPECT_EQ(std::string(got, sizeof got), std::string(expected, sizeof expected)) << text;
  }
}

// From a field of the same size or one character shorter, short and long
// texts, with anything behind their end: the field copyField leaves.
template <size_t M>
void expectCopyFieldOfIsCopyField(std::mt19937& random) {
  std::uniform_int_distribution<int> byte(1, 255);
  for (size_t end = 0; end <= M; ++end) {
    char text[M];
    for (char& c : text) c = static_cast<char>(byte(random));
    if (end < M) text[end] = '\0';
    char expected[133], got[133];
    std::memset(expected, 'x', sizeof expected);
    std::memset(got, 'y', sizeof got);
    // The terminated copy copyField reads; at most 132 characters of it.
    const std::string terminated(text, end < M ? end : M);
    copyField(expected, terminated.c_str());
    copyFieldOf(got, text);
    ASSERT_EQ(std::string(got, sizeof got), std::string(expected, sizeof expected))
        << M << " " << end;
  }
}

// Every place of the first NUL, none at all, and every limit: strnlen's
// answer.
TEST(TextFields, FieldLengthIsStrnlen) {
  char field[133];
  for (size_t end = 0; end <= sizeof field; ++end) {
    std::memset(field, 'a', sizeof field);
    if (end < sizeof field) field[end] = '\0';
    for (size_t max : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{132},
                       size_t{133}, size_t{500}})
      ASSERT_EQ(fieldLength(field, max), strnlen(field, std::min(max, sizeof field)))
          << end << " " << max;
  }
}

TEST(TextFields, CopyFieldOfIsCopyField) {
  std::mt19937 random(31);
  for (int round = 0; round < 20; ++round) {
    expectCopyFieldOfIsCopyField<133>(random);
    expectCopyFieldOfIsCopyField<132>(random);
    expectCopyFieldOfIsCopyField<200>(random);
  }
}

}  // namespace
}  // namespace pyl
