#include <gtest/gtest.h>

#include "dns_answer_builder.h"
#include "dns_server_list.h"

namespace tevbkld {
namespace {

using testing_dns::AnswerShape;
using testing_dns::txtAnswer;

std::optional<std::string> parse(const std::vector<uint8_t>& answer) {
  return serverListFromTxtAnswer(std::span<const uint8_t>(answer.data(), answer.size()));
}

TEST(DnsTxtAnswer, GivesTheUpperCasedListOfTheFirstRecord) {
  EXPECT_EQ(parse(txtAnswer("servers.example", {"ldap://s1:389;ldap://s2"})),
            "LDAP://S1:389;LDAP://S2");
  EXPECT_EQ(parse(txtAnswer("servers.example", {"ldap://s1"}, {1, 1, false})), "LDAP://S1");
}

TEST(DnsTxtAnswer, JoinsTheCharacterStringsOfOneRecord) {
  std::string first(255, 'a');
  auto list = parse(txtAnswer("x", {first, ";ldap://b"}));
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, std::string(255, 'A') + ";LDAP://B");
}

TEST(DnsTxtAnswer, NeedsOneQuestionAndAnAnswer) {
  EXPECT_FALSE(parse(txtAnswer("x", {"ldap://s1"}, {1, 0})));
  EXPECT_FALSE(parse(txtAnswer("x", {"ldap://s1"}, {2, 1})));
  EXPECT_FALSE(parse(txtAnswer("x", {"ldap://s1"}, {0, 1})));
}

TEST(DnsTxtAnswer, CutAnswersGiveNoListAndNoOverRead) {
  auto full = txtAnswer("servers.example", {"ldap://s1:389;ldap://s2"});
  // Every prefix either fails or yields a prefix of the list: the parser
  // never reads past what it was given (the sanitizer would tell).
  for (size_t n = 0; n < full.size(); ++n) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + n);
    auto list = parse(cut);
    if (list) {
      EXPECT_EQ(std::string("LDAP://S1:389;LDAP://S2").rfind(*list, 0), 0u) << n;
    }
  }
  EXPECT_FALSE(parse({}));
}

TEST(DnsTxtAnswer, KeepsAtMost999Characters) {
  std::vector<std::string> strings(5, std::string(250, 'x'));
  auto list = parse(txtAnswer("x", strings));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 999u);
}

TEST(DnsTxtAnswer, EmptyRecordDataGivesNoList) { EXPECT_FALSE(parse(txtAnswer("x", {}))); }

}  // namespace
}  // namespace tevbkld
